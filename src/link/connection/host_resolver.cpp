#include "link/connection/host_resolver.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zelvar {

// What the worker and the owner share; it lives until both have let go, so an abandoned
// look-up can still finish safely.
struct HostResolver::Shared {
    Shared() {
        if (pipe2(signal, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~Shared() {
        ::close(signal[0]);
        ::close(signal[1]);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    int signal[2] = {-1, -1};
    mutable std::mutex guard;
    std::optional<ResolvedHost> answer;
};

namespace {

ResolvedHost lookUp(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        return {std::nullopt, std::string("host not found: ") +
                                  (status != 0 ? gai_strerror(status) : "no IPv4 address")};
    }
    std::array<uint8_t, 4> address{};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address.data(), &ipv4->sin_addr, address.size());
    freeaddrinfo(found);
    return {address, ""};
}

} // namespace

HostResolver::HostResolver(const std::string& host) : shared(std::make_shared<Shared>()) {
    std::thread([host, shared = shared] {
        ResolvedHost answer = lookUp(host);
        {
            const std::lock_guard lock(shared->guard);
            shared->answer = std::move(answer);
        }
        const char done = 1;
        [[maybe_unused]] const ssize_t written = ::write(shared->signal[1], &done, 1);
    }).detach();
}

HostResolver::~HostResolver() = default;

int HostResolver::readyHandle() const {
    return shared->signal[0];
}

std::optional<ResolvedHost> HostResolver::answer() const {
    const std::lock_guard lock(shared->guard);
    return shared->answer;
}

} // namespace zelvar
