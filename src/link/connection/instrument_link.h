// The connection to the instrument as a state machine that never waits: it resolves the host on
// a worker, connects and sends without blocking, queues what the peer has not taken yet up to a
// bound, and says in plain lines what happens (connected, refused, timed out, lost, the peer not
// reading). Whoever owns it watches watch() and deadline() in its event loop and calls pump()
// when either comes due.
#pragma once

#include "platform/socket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvar {

class HostResolver;

struct LinkTarget {
    std::string host; // a dotted IPv4 address or a host name
    uint16_t port = 0;
    Transport transport = Transport::tcp;
};

// "HOST:PORT over TCP" (or UDP): how the lines name the peer.
std::string describe(const LinkTarget& target);

// Why the link cannot connect to the target (its host is neither an IPv4 address nor a host
// name), or nothing.
std::optional<std::string> targetFault(const LinkTarget& target);

struct LinkLimits {
    // What may wait for a peer that does not read; a send beyond it is refused.
    std::size_t queueBytes = 64 * 1024;
    // How long resolving and connecting may take together.
    std::chrono::milliseconds connectTime{10000};
    // How long queued bytes may wait without any of them being taken before the user is told.
    std::chrono::milliseconds stallTime{5000};
};

enum class LinkState { closed, resolving, connecting, connected };

enum class SendOutcome { queued, notConnected, queueFull };

class InstrumentLink {
  public:
    using Clock = std::chrono::steady_clock;

    explicit InstrumentLink(LinkLimits limits = {});
    ~InstrumentLink();
    InstrumentLink(const InstrumentLink&) = delete;
    InstrumentLink& operator=(const InstrumentLink&) = delete;

    // Receives every line the link has to tell the user, at once, on the caller's thread.
    std::function<void(const std::string&)> onStatus;

    // Starts connecting to the target; what was open before is closed. A target that cannot be
    // used (a host that is neither an address nor a host name) is refused with a line.
    void open(const LinkTarget& target, Clock::time_point now = Clock::now());
    // Gives up resolving or connecting, or closes the connection.
    void cancel();

    LinkState state() const { return current; }
    const LinkTarget& target() const { return peer; }

    // The handle to watch and for what; handle -1 when there is nothing to watch.
    struct Watch {
        int handle = -1;
        bool read = false;
        bool write = false;
    };
    Watch watch() const;
    // When pump() must run even if the handle stays quiet.
    std::optional<Clock::time_point> deadline() const;

    // Does whatever is ready now: takes the resolver's answer, finishes the connect, sends
    // queued bytes, notices a lost connection or a time limit that has passed. Never waits.
    void pump(Clock::time_point now = Clock::now());

    // Queues the bytes (over UDP: one datagram) and sends what the system takes at once.
    SendOutcome send(std::span<const uint8_t> bytes, Clock::time_point now = Clock::now());
    std::size_t queuedBytes() const { return queued; }

  private:
    void say(const std::string& line) const;
    void startConnect(const std::array<uint8_t, 4>& address);
    void fail(const std::string& why);
    void lose(const std::string& why);
    void finishResolving();
    void finishConnecting(Clock::time_point now);
    void serviceConnection(Clock::time_point now);
    bool flush(Clock::time_point now);
    void reset();

    LinkLimits limits;
    LinkTarget peer;
    LinkState current = LinkState::closed;
    std::unique_ptr<HostResolver> resolver;
    Socket socket;
    Clock::time_point connectDeadline{};
    std::deque<std::vector<uint8_t>> pending; // messages, the first maybe partly sent
    std::size_t sentOfFirst = 0;
    std::size_t queued = 0;
    Clock::time_point lastProgress{};
    bool stallTold = false;
};

} // namespace zelvar
