#include "platform/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zelvar {

namespace {

// Bounds a TCP connect and each blocking send; on Linux the send timeout applies to connect.
constexpr timeval blockingLimit{5, 0};

std::string lastError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

Socket::~Socket() {
    close();
}

Socket::Socket(Socket&& other) noexcept
    : fd(std::exchange(other.fd, -1)), peerRefused(std::exchange(other.peerRefused, false)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        fd = std::exchange(other.fd, -1);
        peerRefused = std::exchange(other.peerRefused, false);
    }
    return *this;
}

Socket Socket::connectTo(std::array<uint8_t, 4> address, uint16_t port, Transport transport,
                         std::string& error) {
    const int type = transport == Transport::tcp ? SOCK_STREAM : SOCK_DGRAM;
    Socket socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) {
        error = lastError("socket");
        return {};
    }
    if (setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &blockingLimit, sizeof blockingLimit) != 0) {
        error = lastError("setsockopt");
        return {};
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    std::memcpy(&peer.sin_addr, address.data(), address.size());
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        error = errno == EINPROGRESS ? std::string("connect: timed out") : lastError("connect");
        return {};
    }
    return socket;
}

bool Socket::sendAll(std::span<const uint8_t> bytes, std::string& error) {
    if (!isOpen()) {
        error = "send: the socket is closed";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = lastError("send");
            peerRefused = peerRefused || errno == EPIPE || errno == ECONNRESET ||
                          errno == ECONNREFUSED || errno == ENOTCONN;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

bool Socket::peerGone() const {
    if (!isOpen() || peerRefused) {
        return true;
    }
    pollfd watch{fd, POLLRDHUP, 0};
    if (poll(&watch, 1, 0) < 0) {
        return false; // interrupted: nothing is known
    }
    return (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void Socket::close() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
        peerRefused = false;
    }
}

} // namespace zelvar
