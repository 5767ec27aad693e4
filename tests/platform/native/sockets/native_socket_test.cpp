// Socket entries against a real listener on 127.0.0.1: connect, non-blocking reads and writes, the
// result codes, reuse of a handle after close, and refusals.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/native/sockets/NativeSocket.hpp"

namespace {

// A loopback listener on an ephemeral port.
class Listener {
public:
    // The zeroed address leaves the port at 0, so bind picks a free one. getsockname then reads
    // back the chosen port, and ntohs turns it into host byte order for SOCK_Connect.
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // The kernel completes up to the backlog of connections by itself, so a test can connect
        // first and accept afterwards on the same thread.
        listen(fd, 4);
        socklen_t size = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    // The connected peer (the kernel has completed the handshake by the time connect returned).
    int accept() { return ::accept(fd, nullptr, nullptr); }

    int fd;
    int port;
};

class NativeSocket : public testing::Test {
protected:
    void TearDown() override { SOCK_Free(handle); }
    SOCK_Handle handle = SOCK_Create();
};

TEST_F(NativeSocket, ExchangesBytesBothWays) {
    Listener listener;
    ASSERT_EQ(SOCK_Connect(handle, "127.0.0.1", listener.port), 0);
    SOCK_SetNonBlocking(handle, true);
    EXPECT_NE(SOCK_GetConnected(handle), 0);
    const int peer = listener.accept();

    uint8_t buffer[16] = {};
    // Nothing has been sent yet: an open but idle connection reports SOCK_ERROR_AGAIN, which
    // differs from the 0 returned after the peer closes.
    EXPECT_EQ(SOCK_Receive(handle, buffer, 0, 16, 0), SOCK_ERROR_AGAIN);

    const uint8_t out[] = {9, 1, 2, 3};
    // Offset 1 skips the 9, so the peer must get 1, 2, 3.
    EXPECT_EQ(SOCK_Send(handle, out, 1, 3, 0), 3);
    uint8_t got[3] = {};
    ASSERT_EQ(recv(peer, got, 3, MSG_WAITALL), 3);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 3), (std::vector<uint8_t>{1, 2, 3}));

    ASSERT_EQ(send(peer, out, 4, 0), 4);
    SOCK_SetNonBlocking(handle, false);  // block until the bytes are there
    // Offset 5 and length 4 fill buffer[5] to buffer[8], so the first byte sent, 9, lands at 5 and
    // the last, 3, at 8.
    EXPECT_EQ(SOCK_Receive(handle, buffer, 5, 4, MSG_WAITALL), 4);
    EXPECT_EQ(buffer[5], 9);
    EXPECT_EQ(buffer[8], 3);

    close(peer);
    EXPECT_EQ(SOCK_Receive(handle, buffer, 0, 16, 0), 0);
}

TEST_F(NativeSocket, AHandleConnectsAgainAfterClose) {
    Listener listener;
    // Closing must reset the connected state without using up the handle, so the same one goes
    // through three rounds. "localhost" also covers connecting by host name.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(SOCK_Connect(handle, "localhost", listener.port), 0) << round;
        EXPECT_NE(SOCK_GetConnected(handle), 0);
        close(listener.accept());
        SOCK_Close(handle);
        EXPECT_EQ(SOCK_GetConnected(handle), 0);
    }
}

TEST_F(NativeSocket, RefusalsAreFailuresNotCrashes) {
    int closedPort;
    {
        // The listener closes at the end of this block, which leaves a port number that was just
        // valid but has nobody listening.
        Listener gone;
        closedPort = gone.port;
    }
    struct Case {
        const char* host;
        int port;
    };
    // Ports 0 and 70000 lie outside the usable range 1 to 65535. Each refusal must leave the
    // handle unconnected and fit for the next attempt.
    for (const Case& c : {Case{"127.0.0.1", closedPort}, Case{"no such host.invalid", 80},
                          Case{"127.0.0.1", 0}, Case{"127.0.0.1", 70000}, Case{nullptr, 80}}) {
        EXPECT_EQ(SOCK_Connect(handle, c.host, c.port), SOCK_ERROR) << (c.host ? c.host : "null") << c.port;
        EXPECT_EQ(SOCK_GetConnected(handle), 0);
    }
    uint8_t buffer[4];
    EXPECT_EQ(SOCK_Receive(handle, buffer, 0, 4, 0), SOCK_ERROR);
    EXPECT_EQ(SOCK_Send(handle, buffer, 0, 4, 0), SOCK_ERROR);
    for (SOCK_Handle bad : {SOCK_Handle{0}, SOCK_INVALID}) {
        EXPECT_EQ(SOCK_Connect(bad, "127.0.0.1", 80), SOCK_ERROR);
        EXPECT_EQ(SOCK_Receive(bad, buffer, 0, 4, 0), SOCK_ERROR);
        EXPECT_EQ(SOCK_GetConnected(bad), 0);
        SOCK_Close(bad);
        SOCK_Free(bad);
    }
}

TEST_F(NativeSocket, SendingToAClosedPeerFailsWithoutASignal) {
    Listener listener;
    ASSERT_EQ(SOCK_Connect(handle, "127.0.0.1", listener.port), 0);
    close(listener.accept());
    std::vector<uint8_t> bytes(65536, 1);
    int result = 1;
    // The first sends may succeed, because the kernel buffers bytes before it learns that the peer
    // is gone. The loop repeats until one fails, at most 100 times. A SIGPIPE would end the test
    // process by default.
    for (int i = 0; i < 100 && result > 0; ++i) result = SOCK_Send(handle, bytes.data(), 0, 65536, 0);
    EXPECT_EQ(result, SOCK_ERROR);
}

}  // namespace
