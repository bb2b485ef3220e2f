#include "platform/socket.h"
#include "tests/support/loopback_listener.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::loopbackAddress;
using testsupport::LoopbackListener;
using zelvar::Socket;
using zelvar::Transport;
using Bytes = std::vector<uint8_t>;

// Waits, in the test only, until the connect has ended one way or the other.
std::string finishConnect(const Socket& socket) {
    pollfd watch{socket.handle(), POLLOUT, 0};
    EXPECT_EQ(poll(&watch, 1, 20000), 1);
    return socket.connectError();
}

Socket connected(const LoopbackListener& listener, Transport transport) {
    std::string error;
    Socket socket = Socket::startConnect(loopbackAddress, listener.port(), transport, error);
    EXPECT_TRUE(socket.isOpen()) << error;
    EXPECT_EQ(finishConnect(socket), "");
    return socket;
}

void sendWhole(Socket& socket, const Bytes& bytes) {
    std::string error;
    EXPECT_EQ(socket.sendSome(bytes, error), bytes.size()) << error;
}

TEST(Socket, DeliversEverySendInOrderOverBothTransports) {
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        LoopbackListener listener(transport);
        Socket socket = connected(listener, transport);
        if (transport == Transport::tcp) {
            listener.accept();
        }
        const Bytes first{0xC0, 0x00, 0x01, 0xC0};
        const Bytes second(3000, 0xDB);
        sendWhole(socket, first);
        sendWhole(socket, second);
        EXPECT_EQ(listener.receive(first.size()), first);
        EXPECT_EQ(listener.receive(second.size()), second);
        EXPECT_FALSE(listener.pending());
        std::string error;
        EXPECT_TRUE(socket.discardIncoming(error)) << error;
    }
}

// A peer that has gone fails the next read or send instead of ending the process with SIGPIPE.
TEST(Socket, APeerThatHasGoneFailsTheReadOrSend) {
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        LoopbackListener listener(transport);
        Socket socket = connected(listener, transport);
        if (transport == Transport::tcp) {
            listener.accept();
        }
        listener.closeAll();
        std::string error;
        bool failed = false;
        // TCP sees the close as the end of the stream; UDP sees the refusal of a datagram.
        for (int attempt = 0; attempt < 1000 && !failed; ++attempt) {
            pollfd watch{socket.handle(), POLLIN, 0};
            poll(&watch, 1, transport == Transport::tcp ? 20000 : 0);
            failed = !socket.discardIncoming(error) || !socket.sendSome(Bytes{1, 2, 3}, error);
        }
        EXPECT_TRUE(failed);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Socket, StartingAConnectNeverWaitsAndARefusalShowsWhenItEnds) {
    uint16_t port = 0;
    {
        LoopbackListener listener(Transport::tcp);
        port = listener.port();
    }
    std::string error;
    Socket refused = Socket::startConnect(loopbackAddress, port, Transport::tcp, error);
    // The refusal comes either from the start at once or when the connect ends.
    const std::string why = refused.isOpen() ? finishConnect(refused) : error;
    EXPECT_EQ(why, "connect: Connection refused");

    Socket closed;
    EXPECT_FALSE(closed.sendSome(Bytes{1}, error));
    EXPECT_EQ(error, "send: the socket is closed");
    EXPECT_FALSE(closed.discardIncoming(error));
}

TEST(Socket, ASendToAPeerThatNeverReadsTakesWhatFitsAndThenNothing) {
    LoopbackListener listener(Transport::tcp); // accepts nothing and reads nothing
    Socket socket = connected(listener, Transport::tcp);
    const Bytes block(1 << 16, 0x55);
    std::string error;
    std::optional<std::size_t> taken = 1;
    for (int attempt = 0; attempt < 100000 && taken && *taken > 0; ++attempt) {
        taken = socket.sendSome(block, error);
    }
    ASSERT_TRUE(taken.has_value()) << error;
    EXPECT_EQ(*taken, 0U);
}

TEST(Socket, MovingHandsOverTheConnection) {
    LoopbackListener listener(Transport::tcp);
    Socket socket = connected(listener, Transport::tcp);
    listener.accept();
    Socket moved = std::move(socket);
    EXPECT_FALSE(socket.isOpen()); // NOLINT(bugprone-use-after-move): the move empties it
    sendWhole(moved, Bytes{9, 8});
    EXPECT_EQ(listener.receive(2), (Bytes{9, 8}));
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    // The listener sees the close as the end of the stream.
    EXPECT_TRUE(listener.receive(1).empty());
}

} // namespace
