/*
 * Drives one connection to the instrument through closed, resolving, connecting and connected
 * without ever blocking. open() starts either a host look-up or a connect, and each later pump()
 * looks at what the resolver's signal and the socket say now and moves the state on. Every way out
 * of an attempt or a connection goes through reset(), which drops the resolver, the socket and the
 * queue together. Outgoing messages wait in a bounded queue that flush() drains as far as the
 * socket takes them.
 */
#include "link/connection/instrument_link.h"

#include "link/connection/host_resolver.h"
#include "link/framing/link_address.h"

#include <poll.h>

#include <exception>

namespace zelvar {

namespace {

// The events of the handle now, without waiting.
short readyEvents(int handle, short wanted) {
    pollfd watch{handle, wanted, 0};
    return poll(&watch, 1, 0) == 1 ? watch.revents : 0;
}

} // namespace

std::string describe(const LinkTarget& target) {
    return target.host + ":" + std::to_string(target.port) +
           (target.transport == Transport::tcp ? " over TCP" : " over UDP");
}

std::optional<std::string> targetFault(const LinkTarget& target) {
    if (parseIpAddress(target.host) || isHostName(target.host)) {
        return std::nullopt;
    }
    return "Hostname must be an IPv4 address such as 127.0.0.1 or a host name such as "
           "localhost.";
}

InstrumentLink::InstrumentLink(LinkLimits chosen) : limits(chosen) {}

InstrumentLink::~InstrumentLink() = default;

void InstrumentLink::say(const std::string& line) const {
    if (onStatus) {
        onStatus(line);
    }
}

void InstrumentLink::reset() {
    resolver.reset();
    socket.close();
    pending.clear();
    sentOfFirst = 0;
    queued = 0;
    stallTold = false;
    current = LinkState::closed;
}

void InstrumentLink::open(const LinkTarget& target, Clock::time_point now) {
    reset();
    peer = target;
    if (const auto fault = targetFault(target)) {
        say(*fault);
        return;
    }
    const auto address = parseIpAddress(target.host);
    say("Connecting...");
    // The deadline is set before either path, so a host look-up and the connect after it share the
    // one connectTime.
    connectDeadline = now + limits.connectTime;
    if (address) {
        startConnect(addressOctets(*address));
        return;
    }
    try {
        resolver = std::make_unique<HostResolver>(target.host);
        current = LinkState::resolving;
    } catch (const std::exception& error) {
        // No worker or signal could be made: the attempt ends here, the program goes on.
        fail(std::string("host look-up: ") + error.what());
    }
}

void InstrumentLink::cancel() {
    const LinkState was = current;
    reset();
    if (was == LinkState::resolving || was == LinkState::connecting) {
        say("Gave up connecting to " + describe(peer) + ".");
    } else if (was == LinkState::connected) {
        say("Closed the connection to " + describe(peer) + ".");
    }
}

void InstrumentLink::startConnect(const std::array<uint8_t, 4>& address) {
    std::string error;
    socket = Socket::startConnect(address, peer.port, peer.transport, error);
    if (!socket.isOpen()) {
        fail(error);
        return;
    }
    current = LinkState::connecting;
    // A UDP socket has nothing to wait for; a TCP one says when it is writable.
    if (peer.transport == Transport::udp) {
        current = LinkState::connected;
        say("Connected to " + describe(peer) + ".");
    }
}

void InstrumentLink::fail(const std::string& why) {
    reset();
    say("Could not connect to " + describe(peer) + " (" + why + ").");
}

void InstrumentLink::lose(const std::string& why) {
    reset();
    say("Lost the connection to " + describe(peer) + " (" + why + ").");
}

InstrumentLink::Watch InstrumentLink::watch() const {
    switch (current) {
    case LinkState::resolving:
        // The resolver's signal turns readable when its answer is there; a connecting socket is
        // watched for writability, which is how a TCP connect tells that it has ended.
        return {resolver->readyHandle(), true, false};
    case LinkState::connecting:
        return {socket.handle(), false, true};
    case LinkState::connected:
        // Writability is asked for only while bytes wait, else an idle socket, which stays
        // writable, would wake the loop without pause.
        return {socket.handle(), true, queued > 0};
    case LinkState::closed:
        break;
    }
    return {};
}

std::optional<InstrumentLink::Clock::time_point> InstrumentLink::deadline() const {
    if (current == LinkState::resolving || current == LinkState::connecting) {
        return connectDeadline;
    }
    // Once the stall has been told no deadline is given for it, so the loop is not woken again and
    // again. With the default 5000 ms, a queue without progress since t is due at t plus 5 s.
    if (current == LinkState::connected && queued > 0 && !stallTold) {
        return lastProgress + limits.stallTime;
    }
    return std::nullopt;
}

void InstrumentLink::pump(Clock::time_point now) {
    // Each check sees the state the one before left, so one call can take the answer, connect over
    // UDP and already service the connection.
    if (current == LinkState::resolving) {
        finishResolving();
    }
    if (current == LinkState::connecting) {
        finishConnecting(now);
    }
    if (current == LinkState::connected) {
        serviceConnection(now);
    }
    // Resolving and connecting share one time limit.
    if ((current == LinkState::resolving || current == LinkState::connecting) &&
        now >= connectDeadline) {
        fail("connect: timed out");
    }
}

void InstrumentLink::finishResolving() {
    const auto answer = resolver->answer();
    if (!answer) {
        return;
    }
    resolver.reset();
    if (!answer->address) {
        fail(answer->error);
        return;
    }
    startConnect(*answer->address);
}

void InstrumentLink::finishConnecting(Clock::time_point now) {
    // An error or hang-up ends the wait as well as writability does, so a refused connect is
    // noticed here; an empty connectError() means the connect went through.
    if ((readyEvents(socket.handle(), POLLOUT) & (POLLOUT | POLLERR | POLLHUP)) == 0) {
        return;
    }
    const std::string error = socket.connectError();
    if (!error.empty()) {
        fail(error);
        return;
    }
    current = LinkState::connected;
    lastProgress = now;
    say("Connected to " + describe(peer) + ".");
}

void InstrumentLink::serviceConnection(Clock::time_point now) {
    // Whatever the peer sends is read and dropped; a failed read ends the connection with the
    // reason discardIncoming gives.
    if ((readyEvents(socket.handle(), POLLIN) & (POLLIN | POLLERR | POLLHUP)) != 0) {
        std::string error;
        if (!socket.discardIncoming(error)) {
            lose(error);
            return;
        }
    }
    // A false flush has already lost and reset the link, so nothing more may be done here.
    if (!flush(now)) {
        return;
    }
    if (queued > 0 && !stallTold && now >= lastProgress + limits.stallTime) {
        stallTold = true;
        say(describe(peer) + " is not reading what is sent (" + std::to_string(queued) +
            " bytes wait).");
    }
}

bool InstrumentLink::flush(Clock::time_point now) {
    while (!pending.empty()) {
        const std::span<const uint8_t> rest = std::span(pending.front()).subspan(sentOfFirst);
        std::string error;
        const auto sent = socket.sendSome(rest, error);
        if (!sent) {
            lose(error);
            return false;
        }
        // Zero means the socket takes nothing more now; the rest waits for the next writable
        // event.
        if (*sent == 0) {
            break;
        }
        lastProgress = now;
        stallTold = false;
        // Example: messages of 10 and 5 bytes wait, queued 15; a send of 4 leaves sentOfFirst 4
        // and queued 11, and a later send of 6 pops the first and sets sentOfFirst back to 0.
        queued -= *sent;
        sentOfFirst += *sent;
        if (sentOfFirst == pending.front().size()) {
            pending.pop_front();
            sentOfFirst = 0;
        }
    }
    return true;
}

SendOutcome InstrumentLink::send(std::span<const uint8_t> bytes, Clock::time_point now) {
    if (current != LinkState::connected) {
        return SendOutcome::notConnected;
    }
    // With the default 64 KiB, 60000 bytes waiting and a message of 6000 make 66000, above 65536,
    // so the message is refused whole and nothing of it is queued.
    if (queued + bytes.size() > limits.queueBytes) {
        say(describe(peer) + " is not reading: the message was not sent (" +
            std::to_string(queued) + " bytes wait).");
        return SendOutcome::queueFull;
    }
    if (queued == 0) {
        lastProgress = now; // the wait for the peer starts with the first byte queued
    }
    pending.emplace_back(bytes.begin(), bytes.end());
    queued += bytes.size();
    return flush(now) ? SendOutcome::queued : SendOutcome::notConnected;
}

} // namespace zelvar
