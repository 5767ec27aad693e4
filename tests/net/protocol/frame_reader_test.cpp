// The frame reader over byte streams cut in every way, with the server frames built by the peer's
// own wire code: partial frames wait, bodies are unscrambled, bad handler bytes and key positions fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeerWire.hpp"
#include "net/protocol/FrameReader.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::net {
namespace {

using game_peer::Bytes;

// Records what the frames did, one text per effect.
class RecordingSink final : public FrameSink {
public:
    void onPingReply() override { seen.push_back("ping"); }
    void onInitKey(uint16_t key) override { seen.push_back("key " + std::to_string(key)); }
    void onServerNotReady() override { seen.push_back("status"); }
    // Script packets are wanted in every case; only raw ones can be turned off, through wantRaw.
    bool wantsPacket(bool raw) override { return raw ? wantRaw : true; }
    // The text is cut at len and not at the array's own end, so an array longer than its body
    // would not show up in the entry.
    void onPacket(bool raw, resources::ByteArrayRef body, int32_t len) override {
        seen.push_back(std::string(raw ? "raw " : "lua ") + std::string(body->begin(), body->begin() + len));
    }
    bool disconnectRequested() override { return stop; }

    std::vector<std::string> seen;
    bool wantRaw = true;
    bool stop = false;
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Tests feed bytes into one reader and then compare the sink's log and the count of unread bytes.
// The reader keeps its unread bytes between calls, so a test that feeds unrelated streams has to
// clear it in between.
class FrameReaderTest : public ::testing::Test {
protected:
    // Feeds the stream in pieces of the given sizes (the rest in one last piece); false on a bad frame.
    bool feed(const Bytes& stream, std::vector<size_t> pieces = {}) {
        // The piece sizes must not add up to more than the stream, as nothing here checks them
        // against its length.
        size_t at = 0;
        for (size_t piece : pieces) {
            if (!reader._dispatchPackets(stream.data() + at, static_cast<int32_t>(piece))) return false;
            at += piece;
        }
        // When the pieces already cover the stream there is no last call, so an empty stream never
        // reaches the reader.
        return at == stream.size() ||
               reader._dispatchPackets(stream.data() + at, static_cast<int32_t>(stream.size() - at));
    }

    // The sink and the pool have to stay above the reader: members are constructed in the order
    // they are declared, and the reader is built from both.
    RecordingSink sink;
    resources::ByteArrayPool pool;
    FrameReader reader{sink, pool};
};

TEST_F(FrameReaderTest, StreamsCutAnywhereGiveTheSameFrames) {
    uint16_t key = 0;
    // The status frame stands in the middle because one at the very end would stay unread until
    // another byte came. The closing packet has an empty body and still has to be reported, as
    // "lua " with nothing after the space.
    const Bytes stream = concat(
        {game_peer::PacketFrame(false, 0x11, text("hello")), game_peer::ServerStatusFrame(),
         game_peer::PingReplyFrame(77), game_peer::InitKeyFrame(5, 9, 3, key),
         game_peer::PacketFrame(true, 0xF0, text("raw body")), game_peer::PacketFrame(false, 0, Bytes{})});
    const std::vector<std::string> expected = {"lua hello",    "status", "ping", "key " + std::to_string(key),
                                               "raw raw body", "lua "};
    for (size_t piece : {1u, 2u, 3u, 7u, 64u, 1000u}) {
        SCOPED_TRACE(piece);
        sink.seen.clear();
        std::vector<size_t> pieces;
        // The strict comparison leaves the last 1 to piece bytes to feed's closing call. A piece
        // size not below the stream's length gives an empty list, so the stream then goes in
        // whole.
        for (size_t at = 0; at + piece < stream.size(); at += piece) pieces.push_back(piece);
        ASSERT_TRUE(feed(stream, pieces));
        // A ping reply cut after its handler byte counts once more, as soon as the byte is seen.
        std::vector<std::string> seen;
        // Keeps only the last of a run of pings: ping, ping, key becomes ping, key. Nothing real
        // is lost, since the stream holds a single ping reply and a run can come only from that
        // one frame.
        for (size_t i = 0; i < sink.seen.size(); ++i)
            if (!(sink.seen[i] == "ping" && i + 1 < sink.seen.size() && sink.seen[i + 1] == "ping"))
                seen.push_back(sink.seen[i]);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(reader.pendingBytes(), 0);
    }
}

TEST_F(FrameReaderTest, ThreeAndAHalfFramesLeaveTheHalfUnread) {
    const Bytes fourth = game_peer::PacketFrame(true, 1, text("abcdef"));
    // Only the first five bytes of the last packet go in. They have to stay pending without any
    // report, and the second feed passes just the remainder, so the body comes out right only if
    // the reader joins both parts.
    const Bytes stream = concat({game_peer::ServerStatusFrame(), game_peer::PacketFrame(false, 2, text("x")),
                                 game_peer::ServerStatusFrame(), Bytes(fourth.begin(), fourth.begin() + 5)});
    ASSERT_TRUE(feed(stream));
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"status", "lua x", "status"}));
    EXPECT_EQ(reader.pendingBytes(), 5);
    ASSERT_TRUE(feed(Bytes(fourth.begin() + 5, fourth.end())));
    EXPECT_EQ(sink.seen.back(), "raw abcdef");
}

// A status frame is a single byte. The reader acts on it only when something follows it, so after
// two of them one is reported and the second is pending.
TEST_F(FrameReaderTest, ALoneHandlerByteWaitsForAnotherByte) {
    ASSERT_TRUE(feed(game_peer::ServerStatusFrame()));
    EXPECT_TRUE(sink.seen.empty());
    ASSERT_TRUE(feed(game_peer::ServerStatusFrame()));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"status"});
    EXPECT_EQ(reader.pendingBytes(), 1);
}

// The report and the consumption are separate steps: the ping is reported with three bytes
// present, but those bytes stay pending until the frame is complete. How often the second feed
// reports it is not checked.
TEST_F(FrameReaderTest, ASplitPingReplyClearsAtOnceAndIsConsumedWhenWhole) {
    const Bytes ping = game_peer::PingReplyFrame(5);
    ASSERT_TRUE(feed(Bytes(ping.begin(), ping.begin() + 3)));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"ping"});
    EXPECT_EQ(reader.pendingBytes(), 3);
    ASSERT_TRUE(feed(Bytes(ping.begin() + 3, ping.end())));
    EXPECT_EQ(reader.pendingBytes(), 0);
}

TEST_F(FrameReaderTest, BadHandlerBytesAndKeyPositionsFail) {
    // A bad handler byte makes the call return false, while a bad key position below throws. The 0
    // after the handler gives it the following byte that the reader waits for.
    for (uint8_t handler : {5, 7, 255}) {
        reader.clear();
        EXPECT_FALSE(feed(concat({game_peer::ServerStatusFrame(), Bytes{handler, 0}}))) << int(handler);
    }
    // Positions run from 0 to 127, so 128 is the first one refused. The pair 3 and 200 shows that
    // the second position is checked too, and 127 twice shows that both may be equal.
    const struct {
        uint8_t position0, position1;
        bool fails;
    } keys[] = {{0, 1, false}, {127, 127, false}, {128, 0, true}, {3, 200, true}, {255, 255, true}};
    for (const auto& c : keys) {
        reader.clear();
        sink.seen.clear();
        uint16_t key = 0;
        // The peer writes the key it chose into the last argument, which gives the value that the
        // reader must arrive at by itself.
        const Bytes frame = game_peer::InitKeyFrame(c.position0, c.position1, 9, key);
        if (c.fails) {
            EXPECT_THROW(feed(frame), core::Exception) << int(c.position0) << "," << int(c.position1);
        } else {
            ASSERT_TRUE(feed(frame));
            EXPECT_EQ(sink.seen, std::vector<std::string>{"key " + std::to_string(key)});
        }
    }
}

TEST_F(FrameReaderTest, KeyPositionsZeroAndOneUseTheStoredPositions) {
    uint16_t key = 0;
    ASSERT_TRUE(feed(game_peer::InitKeyFrame(0, 1, 1, key)));
    // The literal pins the peer's result as well: 0x0100 is 256, so an error shared by peer and
    // reader would still be seen.
    EXPECT_EQ(key, 0x0100);
    EXPECT_EQ(sink.seen, std::vector<std::string>{"key 256"});
}

TEST_F(FrameReaderTest, UnwantedBodiesAreSkippedAndADisconnectStopsTheLoop) {
    // The refused body must still be stepped over in full, or the packet after it would be read
    // from the wrong byte.
    sink.wantRaw = false;
    ASSERT_TRUE(feed(concat(
        {game_peer::PacketFrame(true, 1, text("skip")), game_peer::PacketFrame(false, 1, text("keep"))})));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"lua keep"});
    sink.seen.clear();
    // A requested disconnect ends the loop after the frame in hand, and the call still returns
    // true. Without the stop two statuses would be reported, the third waiting for a following
    // byte.
    sink.stop = true;
    ASSERT_TRUE(feed(concat(
        {game_peer::ServerStatusFrame(), game_peer::ServerStatusFrame(), game_peer::ServerStatusFrame()})));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"status"});
}

}  // namespace
}  // namespace tarvix::net
