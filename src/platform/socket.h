// A non-blocking socket connected to one IPv4 peer over TCP or UDP. No call waits for the peer:
// a connect is started and finished later, a send takes what the system buffers take now. Sends
// never raise SIGPIPE: a peer that has gone away makes a send fail instead of ending the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

    // Starts connecting to the address (its four parts in written order) and port, without
    // waiting. A UDP socket is connected at once; a TCP one once handle() turns writable and
    // connectError() is empty. On failure the socket is closed and `error` says why.
    static Socket startConnect(std::array<uint8_t, 4> address, uint16_t port, Transport transport,
                               std::string& error);

    bool isOpen() const { return fd >= 0; }
    int handle() const { return fd; }

    // After handle() has turned writable: empty when the connect succeeded, else why not.
    std::string connectError() const;

    // Sends what the system takes now: the count of bytes taken (0 when its buffers are full),
    // or nothing on failure, with `error` saying why. Over UDP the bytes are one datagram, taken
    // whole or not at all.
    std::optional<std::size_t> sendSome(std::span<const uint8_t> bytes, std::string& error);

    // Reads and drops whatever the peer sent (nothing of the instrument's is read). False once
    // the peer has closed the connection or refused it, with `error` saying why.
    bool discardIncoming(std::string& error);

    void close();

  private:
    explicit Socket(int handle) : fd(handle) {}
    int fd = -1;
};

} // namespace zelvar
