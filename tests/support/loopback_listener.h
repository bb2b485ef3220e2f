// The far end of the instrument link in tests: a socket on the loopback address that receives
// what the program sends, over TCP or UDP.
#pragma once

#include "platform/socket.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline constexpr std::array<uint8_t, 4> loopbackAddress{127, 0, 0, 1};

class LoopbackListener {
  public:
    // Bound to a free port of 127.0.0.1; a TCP listener listens at once.
    explicit LoopbackListener(zelvar::Transport transport);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return boundPort; }

    // Waits for connections and bytes without a limit: for a peer that runs as a process of its
    // own, which whoever started it ends.
    void waitWithoutLimit() { patienceMs = -1; }

    // TCP: takes the connection a client has made.
    void accept();

    // Waits for exactly `count` bytes of the accepted TCP connection, or for the next datagram
    // over UDP (then `count` is its expected size). A test failure and what arrived, when
    // nothing more comes within a generous safety limit or the peer closes first.
    std::vector<uint8_t> receive(std::size_t count);

    // Waits for what arrives next on the accepted TCP connection (or the next datagram) and
    // returns it; empty once the peer has closed, or when nothing comes within the safety limit.
    std::vector<uint8_t> receiveSome();

    // Whether bytes or a datagram are waiting to be read, without waiting.
    bool pending() const;

    // Goes away as a peer does: TCP closes the accepted connection and the listening socket,
    // UDP closes its socket, so further datagrams are refused.
    void closeAll();

  private:
    zelvar::Transport kind;
    int listening = -1; // the bound socket: a TCP listener, or the UDP receiver
    int connection = -1;
    uint16_t boundPort = 0;
    int patienceMs;
    int readable() const { return kind == zelvar::Transport::tcp ? connection : listening; }
};

// Connections to a TCP listener that accepts none of them, enough to fill its queue of
// unaccepted connections: a further connect then hangs until they close.
std::vector<zelvar::Socket> fillAcceptQueue(const LoopbackListener& listener);

} // namespace testsupport
