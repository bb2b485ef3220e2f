/*
 * Tests a socket wrapper against a loopback listener over both TCP and UDP. Each test connects
 * through connectTo; for TCP it accepts on the listener first, then sends and checks what the
 * listener receives. The error tests check that a gone peer turns a send into an error text
 * beginning "send: " and sets peerGone. They also cover a refused connect, a default socket that
 * was never opened, and a move that hands the connection to a new socket.
 */
#include "platform/socket.h"
#include "tests/support/loopback_listener.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::loopbackAddress;
using testsupport::LoopbackListener;
using zelvar::Socket;
using zelvar::Transport;
using Bytes = std::vector<uint8_t>;

// A failed connect is only a non-fatal expectation carrying the error text, so the socket is still
// returned and the test goes on to fail at its own checks.
Socket connectTo(const LoopbackListener& listener, Transport transport) {
    std::string error;
    Socket socket = Socket::connectTo(loopbackAddress, listener.port(), transport, error);
    EXPECT_TRUE(socket.isOpen()) << error;
    return socket;
}

// Sends until a send fails; a peer that has gone makes one fail within a few sends. Without
// MSG_NOSIGNAL the failing send would end the test process with SIGPIPE.
std::string sendUntilRefused(Socket& socket) {
    std::string error;
    const Bytes bytes{1, 2, 3};
    // Stops at the first error or after 1000 sends; if no send is ever refused the returned text
    // is empty and the caller's find fails.
    for (int attempt = 0; attempt < 1000 && error.empty(); ++attempt) {
        socket.sendAll(bytes, error);
    }
    return error;
}

TEST(Socket, DeliversEverySendInOrderOverBothTransports) {
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        LoopbackListener listener(transport);
        Socket socket = connectTo(listener, transport);
        // Only a TCP listener has a connection to accept; a UDP one receives datagrams without it.
        if (transport == Transport::tcp) {
            listener.accept();
        }
        const Bytes first{0xC0, 0x00, 0x01, 0xC0};
        // A 3000-byte send after the small one checks that a larger payload arrives whole and
        // after the first.
        const Bytes second(3000, 0xDB);
        std::string error;
        ASSERT_TRUE(socket.sendAll(first, error)) << error;
        ASSERT_TRUE(socket.sendAll(second, error)) << error;
        EXPECT_EQ(listener.receive(first.size()), first);
        EXPECT_EQ(listener.receive(second.size()), second);
        // Nothing pending means exactly the bytes sent arrived, with none left over.
        EXPECT_FALSE(listener.pending());
        EXPECT_FALSE(socket.peerGone());
    }
}

TEST(Socket, APeerThatHasGoneFailsTheSendInsteadOfEndingTheProcess) {
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        LoopbackListener listener(transport);
        Socket socket = connectTo(listener, transport);
        if (transport == Transport::tcp) {
            listener.accept();
            listener.closeAll();
            // TCP waits until the socket itself sees the close; for UDP the repeated sends in
            // sendUntilRefused stand in for that wait.
            testsupport::waitUntilPeerGone(socket);
        } else {
            listener.closeAll();
        }
        const std::string error = sendUntilRefused(socket);
        EXPECT_NE(error.find("send: "), std::string::npos) << error;
        EXPECT_TRUE(socket.peerGone());
    }
}

TEST(Socket, RefusedConnectionAndClosedSocket) {
    uint16_t port = 0;
    {
        LoopbackListener listener(Transport::tcp);
        port = listener.port();
    }
    std::string error;
    Socket refused = Socket::connectTo(loopbackAddress, port, Transport::tcp, error);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_EQ(error, "connect: Connection refused");

    // A default-constructed socket counts as having lost its peer and refuses sends with its own
    // message.
    Socket closed;
    EXPECT_TRUE(closed.peerGone());
    EXPECT_FALSE(closed.sendAll(Bytes{1}, error));
    EXPECT_EQ(error, "send: the socket is closed");
}

TEST(Socket, MovingHandsOverTheConnection) {
    LoopbackListener listener(Transport::tcp);
    Socket socket = connectTo(listener, Transport::tcp);
    listener.accept();
    // The move leaves the source not open; only the moved-to socket owns the connection.
    Socket moved = std::move(socket);
    EXPECT_FALSE(socket.isOpen()); // NOLINT(bugprone-use-after-move): the move empties it
    std::string error;
    ASSERT_TRUE(moved.sendAll(Bytes{9, 8}, error)) << error;
    EXPECT_EQ(listener.receive(2), (Bytes{9, 8}));
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    // The listener sees the close as the end of the stream.
    EXPECT_TRUE(listener.receive(1).empty());
}

} // namespace
