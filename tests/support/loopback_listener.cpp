#include "tests/support/loopback_listener.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

// Only a guard against a test hanging for ever when the program under test sends nothing.
constexpr int safetyLimitMs = 20000;

// Gives true only when poll reports the descriptor ready within limitMs. A time-out (0) and an
// error (-1) both give false, and a limit of -1 waits without end.
bool waitReadable(int fd, int limitMs) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, limitMs) == 1;
}

// Reads errno when it throws, so it must be called straight after the call it checks, before
// anything else can change errno.
void require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

} // namespace

LoopbackListener::LoopbackListener(zelvar::Transport transport)
    : kind(transport), patienceMs(safetyLimitMs) {
    const bool tcp = kind == zelvar::Transport::tcp;
    listening = ::socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    require(listening >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    std::memcpy(&address.sin_addr, loopbackAddress.data(), loopbackAddress.size());
    // The port field is left 0, so bind picks a free port, and getsockname then reports which one
    // it picked.
    require(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
            "bind");
    socklen_t length = sizeof address;
    require(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "getsockname");
    boundPort = ntohs(address.sin_port);
    if (tcp) {
        require(listen(listening, 4) == 0, "listen");
    }
}

LoopbackListener::~LoopbackListener() {
    closeAll();
}

void LoopbackListener::accept() {
    require(waitReadable(listening, patienceMs), "no connection came");
    connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    require(connection >= 0, "accept");
}

std::vector<uint8_t> LoopbackListener::receive(std::size_t count) {
    // TCP reads into exactly count bytes. UDP needs room for a whole datagram, because recv drops
    // whatever does not fit, so it takes 65536 bytes whatever count is.
    std::vector<uint8_t> bytes(kind == zelvar::Transport::tcp ? count : 65536);
    std::size_t received = 0;
    while (received < count) {
        if (!waitReadable(readable(), patienceMs)) {
            break;
        }
        const ssize_t got = recv(readable(), bytes.data() + received, bytes.size() - received, 0);
        // A result of 0 means the peer closed and a negative one is an error. Either ends the
        // loop, and the bytes read so far are returned, e.g. 6 of an expected 10.
        if (got <= 0) {
            break;
        }
        received += static_cast<std::size_t>(got);
        if (kind == zelvar::Transport::udp) {
            break; // one datagram
        }
    }
    bytes.resize(received);
    return bytes;
}

std::vector<uint8_t> LoopbackListener::receiveSome() {
    std::vector<uint8_t> bytes(65536);
    ssize_t got = 0;
    if (waitReadable(readable(), patienceMs)) {
        got = recv(readable(), bytes.data(), bytes.size(), 0);
    }
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

bool LoopbackListener::pending() const {
    pollfd watch{readable(), POLLIN, 0};
    return poll(&watch, 1, 0) == 1 && (watch.revents & POLLIN) != 0;
}

void LoopbackListener::closeAll() {
    // Each closed descriptor is set to -1, so a later call, such as the destructor's after an
    // explicit closeAll, closes nothing twice.
    for (int* fd : {&connection, &listening}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

std::vector<zelvar::Socket> fillAcceptQueue(const LoopbackListener& listener) {
    std::vector<zelvar::Socket> connections;
    // The queue holds one more than the listener's backlog of 4.
    for (int count = 0; count < 8; ++count) {
        std::string error;
        connections.push_back(zelvar::Socket::startConnect(loopbackAddress, listener.port(),
                                                           zelvar::Transport::tcp, error));
        // Each Socket stays in the returned vector and keeps its connection pending until the
        // caller drops it.
        require(connections.back().isOpen(), "connect");
    }
    return connections;
}

} // namespace testsupport
