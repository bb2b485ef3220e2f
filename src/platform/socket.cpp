/*
 * Wraps one non-blocking IPv4 socket descriptor, owned by a single Socket and handed over on move,
 * so exactly one object ever closes it. startConnect makes the descriptor and only starts the
 * connect; connectError later reads the outcome the system kept for it. sendSome and
 * discardIncoming each make non-blocking calls, retry on EINTR, and treat "would block" as
 * "nothing to do now", not as a failure. close() sets the descriptor to -1, which makes every
 * later call report a closed socket.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace zelvar {

namespace {

// Gives text such as "connect: Connection refused", the call's name followed by the system's
// wording for the code.
std::string errorText(const char* what, int code) {
    return std::string(what) + ": " + std::strerror(code);
}

// The two codes may or may not be equal on a given system, so both are checked.
bool wouldBlock(int code) {
    return code == EAGAIN || code == EWOULDBLOCK;
}

} // namespace

Socket::~Socket() {
    close();
}

// The moved-from object keeps -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this check, a self-move would close the descriptor and then keep the closed number.
    if (this != &other) {
        close();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

Socket Socket::startConnect(std::array<uint8_t, 4> address, uint16_t port, Transport transport,
                            std::string& error) {
    const int type = transport == Transport::tcp ? SOCK_STREAM : SOCK_DGRAM;
    // SOCK_NONBLOCK makes connect return EINPROGRESS at once instead of waiting, and SOCK_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    Socket socket(::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isOpen()) {
        error = errorText("socket", errno);
        // The local socket's destructor closes the new descriptor, and the caller gets a closed
        // Socket.
        return {};
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    // Bytes in written order are already in network order, so {192, 168, 1, 10} is copied
    // unchanged; only the port needs htons.
    std::memcpy(&peer.sin_addr, address.data(), address.size());
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
        errno != EINPROGRESS) {
        error = errorText("connect", errno);
        return {};
    }
    return socket;
}

std::string Socket::connectError() const {
    if (!isOpen()) {
        return "connect: the socket is closed";
    }
    int code = 0;
    socklen_t length = sizeof code;
    // SO_ERROR yields the connect's pending error (0 on success) and clears it.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &length) != 0) {
        return errorText("getsockopt", errno);
    }
    return code == 0 ? std::string() : errorText("connect", code);
}

std::optional<std::size_t> Socket::sendSome(std::span<const uint8_t> bytes, std::string& error) {
    if (!isOpen()) {
        error = "send: the socket is closed";
        return std::nullopt;
    }
    while (true) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            return static_cast<std::size_t>(sent);
        }
        // Full buffers are not a failure: 0 tells the caller to try again later.
        if (wouldBlock(errno)) {
            return 0;
        }
        if (errno != EINTR) {
            error = errorText("send", errno);
            return std::nullopt;
        }
    }
}

bool Socket::discardIncoming(std::string& error) {
    if (!isOpen()) {
        error = "receive: the socket is closed";
        return false;
    }
    int type = 0;
    socklen_t length = sizeof type;
    // If getsockopt fails, type stays 0 and the socket is treated as a stream.
    getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length);
    std::array<uint8_t, 4096> bytes{};
    // A bounded number of reads: a peer that floods the link must not hold the caller; what is
    // left is read at the next call.
    for (int read = 0; read < 64; ++read) {
        const ssize_t got = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
        // A return of 0 means an empty datagram over UDP but an orderly close over TCP.
        if (got > 0 || (got == 0 && type == SOCK_DGRAM)) {
            continue; // bytes, or an empty datagram
        }
        if (got == 0) {
            error = "the peer closed the connection";
            return false;
        }
        if (wouldBlock(errno)) {
            return true;
        }
        if (errno != EINTR) {
            error = errorText("receive", errno);
            return false;
        }
    }
    // At most 64 reads of 4096 bytes, which is 256 KiB per call.
    return true;
}

void Socket::close() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace zelvar
