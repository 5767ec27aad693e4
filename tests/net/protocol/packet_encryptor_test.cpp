// The scrambler: fixed vectors of the checksum and scrambles, the packet-index steps, and a round
// trip through the peer's independent unscrambling for every body length around the word size.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PeerWire.hpp"
#include "net/protocol/ClientFrames.hpp"
#include "net/protocol/PacketEncryptor.hpp"
#include "net/protocol/ScramblerConstants.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::net {
namespace {

using Bytes = std::vector<uint8_t>;

// With size 0 the data pointer is not needed, so null is passed. Of the 32-bit key only the low
// half enters the result: 0x12345678 contributes 0x5678.
TEST(PacketEncryptor, ChecksumOfAnEmptyBodyIsTheSeedsComplement) {
    const uint16_t seeds =
        static_cast<uint16_t>((scrambler::checksumSeedHigh << 8) | scrambler::checksumSeedLow);
    EXPECT_EQ(PacketEncryptor::CalcPacketDataVerify(nullptr, 0, 0), static_cast<uint16_t>(~seeds));
    EXPECT_EQ(PacketEncryptor::CalcPacketDataVerify(nullptr, 0, 0x12345678),
              static_cast<uint16_t>(~(seeds ^ 0x5678)));
    const uint8_t one[] = {0x0F};
    // The body byte goes into the low half first, and the high half then takes the new low value,
    // not the seed. The complement comes last, over both halves.
    const uint8_t low = scrambler::checksumSeedLow ^ 0x0F;
    const uint8_t high = scrambler::checksumSeedHigh ^ low;
    EXPECT_EQ(PacketEncryptor::CalcPacketDataVerify(one, 1, 0), static_cast<uint16_t>(~((high << 8) | low)));
}

TEST(PacketEncryptor, BodiesSplitIntoChainedWordsAndTailBytes) {
    const uint32_t key = 0x01020304;
    // Tail bytes are masked with the lowest byte of the key, here 0x04, combined with a constant.
    const uint8_t tail = 0x04 ^ scrambler::clientTailMask;
    struct Case {
        int size, words;
    };
    // For a body that is not empty the number of words is (size - 1) / 4, rounded down. A multiple
    // of four therefore still ends in four tail bytes: size 8 gives one word and four tail bytes,
    // size 4 gives no word at all.
    for (const Case& c :
         {Case{0, 0}, Case{3, 0}, Case{4, 0}, Case{5, 1}, Case{8, 1}, Case{9, 2}, Case{12, 2}}) {
        SCOPED_TRACE(c.size);
        Bytes body(c.size);
        for (int i = 0; i < c.size; ++i) body[i] = static_cast<uint8_t>(i * 7 + 1);
        Bytes scrambled = body;
        PacketEncryptor::EncryptClientPacket(scrambled.data(), c.size, key);
        // The length is part of the starting value, so equal first words in bodies of different
        // lengths scramble differently.
        uint32_t chain = static_cast<uint32_t>(c.size) ^ key ^ scrambler::chainSeed;
        for (int w = 0; w < c.words; ++w) {
            // The chain takes in the plain word, read from the untouched copy, and its new value
            // is itself the scrambled word. Each word thus depends on the ones before it.
            chain ^= key ^ PacketEncryptor::ToUInt32(body.data(), 4 * w);
            EXPECT_EQ(PacketEncryptor::ToUInt32(scrambled.data(), 4 * w), chain);
        }
        for (int i = 4 * c.words; i < c.size; ++i) EXPECT_EQ(scrambled[i], body[i] ^ tail);
    }
}

TEST(PacketEncryptor, IndexAndServerKeySpreadTheirLowByte) {
    // Only the low 16 bits of the second argument count, so the 0xAB of 0xAB1234 disappears; the
    // third argument fills the upper half.
    const uint32_t v = 7u ^ ((5u << 16) | 0x1234u) ^ scrambler::frameMask;
    const uint32_t b0 = v & 0xFF;
    // The lowest byte is folded into the three bytes above it and itself stays as it was.
    EXPECT_EQ(PacketEncryptor::EncrpytPacketIndex(7, 0xAB1234, 5), v ^ (b0 << 8) ^ (b0 << 16) ^ (b0 << 24));
    // The one-byte argument is repeated over all four bytes and the 16-bit key over both halves
    // before they are combined.
    EXPECT_EQ(PacketEncryptor::DecrpytGateKey(0x3C, 0x0102),
              0x3C3C3C3Cu ^ 0x01020102u ^ scrambler::frameMask);
    uint8_t body[] = {1, 2, 3};
    // Unscrambling works in place and uses just the lowest byte of the key, 0x10 here.
    PacketEncryptor::DecryptGatePacket(body, 3, 0xFFFFFF10);
    const uint8_t mask = 0x10 ^ scrambler::serverBodyMask;
    EXPECT_EQ(Bytes(body, body + 3), (Bytes{uint8_t(1 ^ mask), uint8_t(2 ^ mask), uint8_t(3 ^ mask)}));
}

TEST(PacketEncryptor, PacketIndexesStepByOneToThree) {
    PacketEncryptor encryptor;
    std::set<uint32_t> steps;
    uint32_t last = encryptor.LastPacketIndex();
    for (int i = 0; i < 1000; ++i) {
        const uint32_t next = encryptor.GetPacketIndex();
        // The unsigned difference gives the right step even if the index wraps past its 32-bit
        // maximum.
        steps.insert(next - last);
        last = next;
    }
    // Equal sets mean that no other step occurs and that each of the three turns up within the
    // 1000 calls.
    EXPECT_EQ(steps, (std::set<uint32_t>{1, 2, 3}));
}

TEST(ClientFrames, ThePeerUndoesEveryMessage) {
    PacketEncryptor encryptor;
    resources::ByteBuffer frame;
    for (uint16_t key : {uint16_t{0}, uint16_t{0xBEEF}}) {
        // 65535 is the largest body that the 16-bit length field can hold.
        for (int size : {0, 1, 4, 5, 8, 9, 100, 65535}) {
            SCOPED_TRACE(testing::Message() << key << "/" << size);
            Bytes body(size);
            for (int i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(i * 13 + size);
            Bytes scrambled = body;
            // The body is scrambled in place, so a copy goes in and the original is kept for the
            // comparison. The frame buffer is reused, so each build has to start it afresh for the
            // consumed size to match.
            BuildMessageFrame(frame, Clt2GateProtocol::eLuaPacket, scrambled.data(), size, encryptor, key);
            game_peer::ClientFrame parsed;
            EXPECT_EQ(game_peer::ReadClientFrame(frame.data(), frame.WritePosition(), key, parsed),
                      static_cast<size_t>(frame.WritePosition()));
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.type, 2);
            EXPECT_EQ(parsed.index, encryptor.LastPacketIndex());
            EXPECT_EQ(parsed.body, body);
        }
    }
}

TEST(ClientFrames, ABodyOverTheLengthFieldIsRefused) {
    PacketEncryptor encryptor;
    resources::ByteBuffer frame;
    Bytes body(65536, 1);
    // The size is one more than the length field can hold. It has to be refused before the
    // scrambling starts, or the caller would be left with a damaged body.
    EXPECT_THROW(BuildMessageFrame(frame, Clt2GateProtocol::eLuaPacket, body.data(), 65536, encryptor, 0),
                 core::Exception);
    EXPECT_EQ(body, Bytes(65536, 1));  // untouched
    BuildPingFrame(frame, 0x0102030405060708ull);
    // The ping is the byte 0 followed by the 64-bit value, lowest byte first. It also shows that
    // the buffer is usable after the refused message.
    EXPECT_EQ(Bytes(frame.data(), frame.data() + frame.WritePosition()), (Bytes{0, 8, 7, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace tarvix::net
