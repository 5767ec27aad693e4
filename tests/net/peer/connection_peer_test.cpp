// The game connection against a real peer: connect and init key, calls checked by the peer, frames
// cut and coalesced, every peer fault ending in one Disconnect and a working reconnect, the ping
// time-out on a stepped clock, the bounded send queue and refused connects.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/peer/peer_fixture.hpp"
#include "net/protocol/FrameLayout.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::net::testing {
namespace {

using game_peer::Bytes;
using game_peer::WireList;
using game_peer::WireValue;

TEST_F(PeerFixture, TheInitKeyGivesThePacketKey) {
    const struct { uint8_t position0, position1; } cases[] = {{5, 9}, {0, 1}, {127, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.position0) << "," << int(c.position1));
        auto options = peer.Options();
        options.keyPosition0 = c.position0;
        options.keyPosition1 = c.position1;
        peer.SetOptions(options);
        connect();
        peer.AddClientProtocol(1, "Ping", "I");
        send({1, 0, 42, 0, 0, 0});  // the peer checks the checksum and index with its key
        ASSERT_TRUE(peer.WaitFor([&] { return !peer.Calls().empty(); }));
        EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
        if (c.position0 == 0) {
            EXPECT_EQ(connection.PacketKey(), 0x0100);
        }
        const size_t before = recordCount();
        connection.Disconnect();
        ASSERT_TRUE(waitRecords(before + 1));
        EXPECT_EQ(record(before).ev, 103);
    }
}

TEST_F(PeerFixture, MessagesPassThePeersChecksInOrder) {
    peer.AddClientProtocol(3, "Move", "hhs");
    connect();
    for (int i = 0; i < 50; ++i) send({3, 0, uint8_t(i), 0, 0xFF, 0xFF, 2, 'o', 'k'});
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Calls().size() == 50; }));
    EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
    const auto calls = peer.Calls();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(calls[i].values, (WireList{{double(i)}, {-1.0}, {std::string("ok")}}));
}

TEST_F(PeerFixture, ALargeBacklogIsSentWholeAndInOrder) {
    peer.AddClientProtocol(4, "Bulk", "HS");
    connect();
    // 7 MB queued at once: far more than the socket takes in one pass, below the queue's bound.
    for (int i = 0; i < 120; ++i) {
        Bytes payload{4, 0, uint8_t(i), 0, 0x60, 0xEA};  // H = i, then a string of 60000 bytes
        payload.resize(6 + 60000, uint8_t('a' + i % 26));
        send(payload);
    }
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Calls().size() == 120; }, std::chrono::seconds(60)));
    EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
    const auto calls = peer.Calls();
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(calls[i].values.front(), WireValue{double(i)});
        EXPECT_EQ(std::get<std::string>(calls[i].values.back().value),
                  std::string(60000, char('a' + i % 26)));
    }
    EXPECT_EQ(connection.Status(), ConnectionStatus::eConnected);
}

TEST_F(PeerFixture, SplitAndCoalescedFramesArriveWhole) {
    peer.AddClientProtocol(1, "Echo", "S");
    peer.AddServerProtocol("Echo", "S");
    for (bool split : {true, false}) {
        SCOPED_TRACE(split ? "split" : "coalesced");
        auto options = peer.Options();
        options.splitBytes = split;
        options.coalesce = !split;
        peer.SetOptions(options);
        const size_t before = recordCount();
        const int accepted = peer.Connections();
        connection.Connect("127.0.0.1", peer.port());
        ASSERT_TRUE(waitRecords(before + 1));
        ASSERT_TRUE(peer.WaitFor([&] { return peer.Connections() > accepted; }));  // the init key is held
        peer.SendServerStatus();
        peer.SendRaw({9, 8, 7});
        if (!split) peer.Flush();
        ASSERT_TRUE(waitRecords(before + 4));
        // Connected, then the init key, the status and the raw packet in one coalesced write or
        // byte by byte.
        EXPECT_EQ(record(before + 1).ev, 104);
        EXPECT_EQ(record(before + 2).ev, 105);
        EXPECT_EQ(record(before + 3).body, (Bytes{9, 8, 7}));
        connection.Disconnect();
        ASSERT_TRUE(waitRecords(before + 5));
    }
}

TEST_F(PeerFixture, EveryPeerFaultEndsInOneDisconnectAndAReconnectWorks) {
    enum Fault { BadHandler, BadKeyPosition, CloseAbruptly, SendsTooMuch, Flood };
    for (Fault fault : {BadHandler, BadKeyPosition, CloseAbruptly, SendsTooMuch, Flood}) {
        SCOPED_TRACE(fault);
        connect();
        const uint32_t id = connection.GetConnId();
        const size_t before = recordCount();
        switch (fault) {
            case BadHandler:
                peer.SendBytes({5, 0, 0});
                break;
            case BadKeyPosition:
                peer.SendInitKey(128, 3);
                break;
            case CloseAbruptly:
                peer.CloseAbruptly();
                break;
            case SendsTooMuch: {
                // The peer stops reading: the send queue fills up to its bound and the link closes.
                peer.StopReading();
                for (int i = 0; i < 400 && recordCount() == before; ++i) send(Bytes(60000, 1));
                break;
            }
            case Flood:
                peer.Flood(3000, 200);
                ASSERT_TRUE(waitRecords(before + 3000));
                peer.CloseAbruptly();
                break;
        }
        const size_t faultRecords = fault == Flood ? 3000 : 0;
        ASSERT_TRUE(waitRecords(before + faultRecords + 1));
        EXPECT_EQ(record(before + faultRecords).ev, 103);
        EXPECT_EQ(record(before + faultRecords).connId, id);
        EXPECT_EQ(connection.Status(), ConnectionStatus::eDisconnected);
        EXPECT_EQ(recordCount(), before + faultRecords + 1);
    }
    connect();  // after all of them the same thread still connects
    EXPECT_EQ(peer.Connections(), 6);
}

TEST_F(PeerFixture, ASilentPeerIsDroppedAfterThePingTimeOut) {
    auto options = peer.Options();
    options.replyPings = false;
    peer.SetOptions(options);
    connect();
    clock.steady += 29;
    clock.unix -= 86400;  // a wall-clock step changes nothing
    clock.steady += 1;
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Pings().size() == 1; }));
    EXPECT_EQ(peer.Pings()[0], clock.unix.load());  // the ping carries Unix seconds
    const size_t before = recordCount();
    clock.steady += 10;
    ASSERT_TRUE(waitRecords(before + 1));
    EXPECT_EQ(record(before).ev, 103);
}

TEST_F(PeerFixture, AnsweredPingsKeepTheLink) {
    connect();
    auto statusEvents = [&] {
        const auto codes = events();
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), 105));
    };
    for (size_t round = 1; round <= 3; ++round) {
        clock.steady += 30;
        ASSERT_TRUE(peer.WaitFor([&] { return peer.Pings().size() == round; }));
        // Status frames behind the reply: once they are seen, the reply has been handled.
        peer.SendServerStatus();
        peer.SendServerStatus();
        ASSERT_TRUE(peer.WaitFor([&] { return statusEvents() >= round; }));
    }
    EXPECT_EQ(connection.Status(), ConnectionStatus::eConnected);
    const auto codes = events();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 103), 0);
}

TEST_F(PeerFixture, ABodyOverTheLengthFieldIsRefusedAndTheLinkStays) {
    peer.AddClientProtocol(1, "Big", "S");
    connect();
    resources::ByteBuffer big;
    big.WriteBytes(Bytes(65536, 1));
    EXPECT_THROW(connection.SendMessage(big, Clt2GateProtocol::eLuaPacket), core::Exception);
    Bytes largest{1, 0, 0xFB, 0xFF};  // a string of 65531 bytes: a body of exactly 65535
    largest.resize(65535, 'z');
    send(largest);
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Calls().size() == 1; }));
    EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
}

TEST_F(PeerFixture, ConnectRulesAndRefusals) {
    connect();
    const uint32_t id = connection.GetConnId();
    connection.Connect("127.0.0.1", peer.port());  // refused: still connected
    EXPECT_EQ(connection.GetConnId(), id);
    connection.Disconnect();
    ASSERT_TRUE(waitRecords(3));
    connection.Disconnect();  // while disconnected: nothing more is posted
    int closedPort;
    {
        game_peer::GamePeer gone;
        closedPort = gone.port();
    }
    connection.Connect("127.0.0.1", closedPort);
    ASSERT_TRUE(waitRecords(4));
    EXPECT_EQ(events(), (std::vector<int>{101, 104, 103, 102}));
    EXPECT_EQ(record(3).connId, id + 1);
    send({1, 0});  // not connected: dropped
    connect();
    EXPECT_EQ(connection.GetConnId(), id + 2);
}

}  // namespace
}  // namespace tarvix::net::testing
