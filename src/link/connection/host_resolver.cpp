#include "link/connection/host_resolver.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zelvar {

// One name's look-up, shared by the resolvers that want it and, while it runs, by the worker.
struct HostResolver::Lookup {
    explicit Lookup(std::string name) : host(std::move(name)) {
        if (pipe2(signal, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~Lookup() {
        ::close(signal[0]);
        ::close(signal[1]);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    const std::string host;
    int signal[2] = {-1, -1};
    std::optional<ResolvedHost> answer; // guarded by the lane's lock
};

namespace {

using Lookup = HostResolver::Lookup;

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

// The look-ups of the program, in turn: the one running and those still wanted after it.
class Lane {
  public:
    // The look-up of `host`: the one running or waiting for it, else a new one that waits.
    std::shared_ptr<Lookup> lookupOf(const std::string& host) {
        const std::lock_guard lock(guard);
        if (running && running->host == host) {
            return running;
        }
        for (const std::weak_ptr<Lookup>& queued : waiting) {
            if (auto wanted = queued.lock(); wanted && wanted->host == host) {
                return wanted;
            }
        }
        auto lookup = std::make_shared<Lookup>(host);
        waiting.push_back(lookup);
        if (!working) {
            // Detached: a look-up that hangs must not hold the program's exit. When no thread
            // can be made the look-up stays queued for the next worker, and the caller is told.
            std::thread([this] { work(); }).detach();
            working = true;
        }
        return lookup;
    }

    std::optional<ResolvedHost> answerOf(const Lookup& lookup) {
        const std::lock_guard lock(guard);
        return lookup.answer;
    }

  private:
    void work() {
        std::unique_lock lock(guard);
        while (true) {
            // Look-ups that every resolver has let go of are not started.
            while (!waiting.empty() && !(running = waiting.front().lock())) {
                waiting.pop_front();
            }
            if (!running) {
                working = false;
                return;
            }
            waiting.pop_front();
            lock.unlock();
            ResolvedHost answer = lookUp(running->host);
            lock.lock();
            running->answer = std::move(answer);
            const char done = 1;
            [[maybe_unused]] const ssize_t written = ::write(running->signal[1], &done, 1);
            running.reset();
        }
    }

    std::mutex guard;
    std::shared_ptr<Lookup> running;
    std::deque<std::weak_ptr<Lookup>> waiting;
    bool working = false;
};

// Never destroyed: a worker may still be waiting for a name service when the program ends.
Lane& lane() {
    static Lane* const shared = new Lane;
    return *shared;
}

} // namespace

HostResolver::HostResolver(const std::string& host) : lookup(lane().lookupOf(host)) {}

HostResolver::~HostResolver() = default;

int HostResolver::readyHandle() const {
    return lookup->signal[0];
}

std::optional<ResolvedHost> HostResolver::answer() const {
    return lane().answerOf(*lookup);
}

} // namespace zelvar
