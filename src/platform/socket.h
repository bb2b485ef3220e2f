// A socket connected to one IPv4 peer over TCP or UDP. Sends never raise SIGPIPE: a peer that
// has gone away makes a send fail instead of ending the process.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zelvar {

enum class Transport { tcp, udp };

class Socket {
  public:
    Socket() = default;
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects to the address (its four parts in written order) and port. A TCP connect, and
    // every later send, gives up after a few seconds rather than hold the caller for minutes.
    // On failure the socket is closed and `error` says why.
    static Socket connectTo(std::array<uint8_t, 4> address, uint16_t port, Transport transport,
                            std::string& error);

    bool isOpen() const { return fd >= 0; }
    int handle() const { return fd; }

    // Sends all the bytes (one datagram over UDP). On failure `error` says why.
    bool sendAll(std::span<const uint8_t> bytes, std::string& error);

    // Whether the peer is known to be gone: it closed or reset the connection, or (UDP) a send
    // failed because of it. Does not wait. Bytes the peer sent and nobody read do not count.
    bool peerGone() const;

    void close();

  private:
    explicit Socket(int handle) : fd(handle) {}
    int fd = -1;
    // A send failed because the peer is gone. A UDP socket reports a refusal only once, to the
    // send it fails, so it is remembered here.
    bool peerRefused = false;
};

} // namespace zelvar
