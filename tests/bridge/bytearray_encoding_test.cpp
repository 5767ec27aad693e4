// ByteArray encodings: the exact bytes of every write kind, read back by the matching read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bridge/server/ByteArray.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {
namespace {

using Bytes = std::vector<uint8_t>;

// Pins the byte format of ByteArray in both directions. Each golden row writes into a fresh
// buffer, has the written prefix compared with literal bytes, then rewinds the same buffer and
// reads the values back; the end positions must agree, so a read that takes too few or too many
// bytes fails even when its value is right. The other tests go the opposite way: over() copies
// hand-made bytes into an array of exactly their size, so reads can meet cut-off, overlong or
// malformed input that the write methods would not produce.
core::Ref<ByteArray> over(const Bytes& bytes) {
    auto data = core::MakeRef<ByteArray::Bytes>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data->begin());
    return core::MakeRef<ByteArray>(data);
}

// Cuts the backing array at Position(), so capacity that has not been written yet stays out of the
// comparison. It has to run before Clear(), which moves the position back to the start.
Bytes written(const ByteArray& buffer) {
    const auto& data = *buffer.GetData();
    return Bytes(data.begin(), data.begin() + buffer.Position());
}

// One row of the golden table. `write` and `readBack` must handle the same values in the same
// order, because the reads run over the bytes the writes left and must end at the same position.
struct GoldenCase {
    const char* name;
    std::function<void(ByteArray&)> write;
    Bytes bytes;
    std::function<void(ByteArray&)> readBack;  // expects the written value
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failing row would be shown as a dump of the object's raw bytes instead
// of its name.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class ByteArrayGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ByteArrayGolden, WritesExactBytesAndReadsThemBack) {
    const GoldenCase& c = GetParam();
    ByteArray buffer;
    c.write(buffer);
    EXPECT_EQ(written(buffer), c.bytes);
    // Taken before the rewind, since it is the only record of how far the writes went. For the
    // "int" row it is 8, and two four-byte reads must arrive there again.
    const int32_t end = buffer.Position();
    // Clear() must rewind without wiping the contents: the reads that follow depend on the bytes
    // still being there.
    buffer.Clear();
    c.readBack(buffer);
    EXPECT_EQ(buffer.Position(), end);
}

INSTANTIATE_TEST_SUITE_P(
    WriteKinds, ByteArrayGolden,
    ::testing::Values(GoldenCase{"bool",
                                 [](ByteArray& b) {
                                     b.WriteBool(true);
                                     b.WriteBool(false);
                                 },
                                 {0x01, 0x00},
                                 [](ByteArray& b) {
                                     EXPECT_TRUE(b.ReadBool());
                                     EXPECT_FALSE(b.ReadBool());
                                 }},
                      GoldenCase{"byte",
                                 [](ByteArray& b) {
                                     // 0xAB lies above 127, so a read that treated the byte as
                                     // signed would give -85 and fail the row.
                                     b.WriteByte(0xAB);
                                     b.WriteUChar(0x01);
                                 },
                                 {0xAB, 0x01},
                                 [](ByteArray& b) {
                                     EXPECT_EQ(b.ReadByte(), 0xAB);
                                     EXPECT_EQ(b.ReadUChar(), 0x01);
                                 }},
                      GoldenCase{"sbyte",
                                 [](ByteArray& b) {
                                     // Two's complement in one byte: -2 is 256 - 2 = 254 = 0xFE,
                                     // and -128, the lowest value that fits, is 0x80.
                                     b.WriteSByte(-2);
                                     b.WriteChar(-128);
                                 },
                                 {0xFE, 0x80},
                                 [](ByteArray& b) {
                                     EXPECT_EQ(b.ReadSByte(), -2);
                                     EXPECT_EQ(b.ReadChar(), -128);
                                 }},
                      GoldenCase{"short",
                                 [](ByteArray& b) { b.WriteShort(-2); },
                                 {0xFE, 0xFF},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadInt16(), -2); }},
                      GoldenCase{"ushort",
                                 [](ByteArray& b) { b.WriteUShort(0xBEEF); },
                                 {0xEF, 0xBE},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadUInt16(), 0xBEEF); }},
                      GoldenCase{"int",
                                 [](ByteArray& b) {
                                     // Four different bytes make the order visible: the low byte
                                     // 0x78 comes first and 0x12 last. The -2 that follows checks
                                     // that the upper bytes are filled with the sign.
                                     b.WriteInt(0x12345678);
                                     b.WriteInt(-2);
                                 },
                                 {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF},
                                 [](ByteArray& b) {
                                     EXPECT_EQ(b.ReadInt(), 0x12345678);
                                     EXPECT_EQ(b.ReadInt(), -2);
                                 }},
                      GoldenCase{"uint",
                                 [](ByteArray& b) { b.WriteUInt(0xDEADBEEF); },
                                 {0xEF, 0xBE, 0xAD, 0xDE},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadUInt(), 0xDEADBEEFu); }},
                      GoldenCase{"int64",
                                 [](ByteArray& b) { b.WriteInt64(0x0102030405060708); },
                                 {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadInt64(), 0x0102030405060708); }},
                      GoldenCase{"uint64 of a negative int64",
                                 [](ByteArray& b) { b.WriteInt64(-1); },
                                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadUInt64(), UINT64_MAX); }},
                      GoldenCase{"float",
                                 [](ByteArray& b) { b.WriteFloat(1.0f); },
                                 {0x00, 0x00, 0x80, 0x3F},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadFloat(), 1.0f); }},
                      GoldenCase{"double",
                                 [](ByteArray& b) { b.WriteNum(-2.5); },
                                 {0, 0, 0, 0, 0, 0, 0x04, 0xC0},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadDouble(), -2.5); }},
                      GoldenCase{"int48 negative",
                                 [](ByteArray& b) { b.WriteInt48(-2); },
                                 {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadInt48(), -2); }},
                      GoldenCase{"int48 of 2^40",
                                 [](ByteArray& b) { b.WriteInt48(int64_t{1} << 40); },
                                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x01},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadInt48L(), int64_t{1} << 40); }},
                      GoldenCase{"int48 limits",
                                 [](ByteArray& b) {
                                     // The two ends of the signed 48-bit range. 2^47 - 1 is five
                                     // 0xFF bytes and a final 0x7F; -2^47 is five zero bytes and a
                                     // final 0x80.
                                     b.WriteInt48((int64_t{1} << 47) - 1);
                                     b.WriteInt48(-(int64_t{1} << 47));
                                 },
                                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
                                 [](ByteArray& b) {
                                     EXPECT_EQ(b.ReadInt48(), (int64_t{1} << 47) - 1);
                                     // Bit 47 has to be extended through the upper 16 bits of the
                                     // int64_t. Without that step these six bytes would read as
                                     // +2^47.
                                     EXPECT_EQ(b.ReadInt48(), -(int64_t{1} << 47));
                                 }},
                      GoldenCase{"varint 0",
                                 [](ByteArray& b) { b.WriteVarInt(0); },
                                 {0x00},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadVarInt(), 0); }},
                      GoldenCase{"varint 127 and 128",
                                 [](ByteArray& b) {
                                     // The step from one byte to two. 127 fills the seven payload
                                     // bits exactly; 128 leaves them zero, sets the high bit to
                                     // announce another byte (0x80), and puts the remaining 1 in
                                     // the second byte.
                                     b.WriteVarInt(127);
                                     b.WriteVarInt(128);
                                 },
                                 {0x7F, 0x80, 0x01},
                                 [](ByteArray& b) {
                                     // The clear high bit of 0x7F must end this read after one
                                     // byte, or it would swallow the start of 128.
                                     EXPECT_EQ(b.ReadVarInt(), 127);
                                     EXPECT_EQ(b.ReadVarInt(), 128);
                                 }},
                      GoldenCase{"varint 300",
                                 [](ByteArray& b) { b.WriteVarInt(300); },
                                 {0xAC, 0x02},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadVarInt(), 300); }},
                      GoldenCase{"varint -1",
                                 [](ByteArray& b) { b.WriteVarInt(-1); },
                                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadVarInt(), -1); }},
                      GoldenCase{"string",
                                 [](ByteArray& b) { b.WriteString("abc"); },
                                 {0x03, 0x61, 0x62, 0x63},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadString(), "abc"); }},
                      GoldenCase{"empty string",
                                 [](ByteArray& b) { b.WriteString(""); },
                                 {0x00},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadString(), ""); }},
                      GoldenCase{
                          "string with a zero and a two-byte character",
                          [](ByteArray& b) {
                              // The explicit length is needed because the text starts with a zero,
                              // where a plain C string would already end. The prefix counts bytes
                              // and not characters: two characters, three bytes.
                              b.WriteString({"\0\xC3\xA9", 3});
                          },
                          {0x03, 0x00, 0xC3, 0xA9},
                          [](ByteArray& b) { EXPECT_EQ(b.ReadString(), std::string("\0\xC3\xA9", 3)); }},
                      GoldenCase{"bytes",
                                 [](ByteArray& b) {
                                     core::Array<uint8_t> block{1, 2, 3};
                                     // A byte block carries a two-byte length, low byte first
                                     // (0x03, 0x00), unlike a string, whose length here takes a
                                     // single varint byte.
                                     b.WriteBytes(&block);
                                 },
                                 {0x03, 0x00, 0x01, 0x02, 0x03},
                                 [](ByteArray& b) {
                                     auto block = b.ReadBytes();
                                     // The parentheses around Bytes{1, 2, 3} are required: the
                                     // preprocessor does not treat braces as grouping and would
                                     // split the macro arguments at the commas.
                                     EXPECT_EQ(Bytes(block->begin(), block->end()), (Bytes{1, 2, 3}));
                                 }},
                      GoldenCase{"buffer: its written part only",
                                 [](ByteArray& b) {
                                     ByteArray other;
                                     other.WriteInt(-2);
                                     // Copies the four bytes up to the other buffer's position and
                                     // puts no length in front, so the reader must know from
                                     // elsewhere how much follows.
                                     b.WriteByteArray(&other);
                                     // A null buffer adds nothing, not even a marker; the expected
                                     // bytes are still the four of the int.
                                     b.WriteByteArray(nullptr);
                                 },
                                 {0xFE, 0xFF, 0xFF, 0xFF},
                                 [](ByteArray& b) { EXPECT_EQ(b.ReadInt(), -2); }}));

TEST(ByteArrayVarInt, ReadsFromABufferOverExactlyItsBytes) {
    // 0xAC gives 0x2C = 44 and asks for more; 0x02 adds 2 << 7 = 256, which makes 300. The array
    // ends right there, so the read must not need spare bytes behind the value.
    EXPECT_EQ(over({0xAC, 0x02})->ReadVarInt(), 300);
}

// 0xAC promises another byte that does not exist. The read ends without an exception and returns
// the seven bits it has, 0x2C = 44, so a caller can't tell this from a complete value by the
// result alone.
TEST(ByteArrayVarInt, CutOffByTheEndGivesTheValueSoFar) {
    auto buffer = over({0xAC});
    EXPECT_EQ(buffer->ReadVarInt(), 0x2C);
    EXPECT_EQ(buffer->Position(), 1);
}

// Nine groups of seven bits cover 63 bits and a tenth completes 64, so the read must stop there
// although the tenth byte still has its high bit set. The last two of the twelve bytes stay
// unread.
TEST(ByteArrayVarInt, StopsAfterTenBytes) {
    Bytes bytes(12, 0xFF);
    auto buffer = over(bytes);
    EXPECT_EQ(buffer->ReadVarInt(), -1);
    EXPECT_EQ(buffer->Position(), 10);
}

// `utf8` is the payload without its length prefix, which the test adds; `text` is the expected
// result after replacement.
struct DecodeCase {
    Bytes utf8;
    std::string text;
};

class ByteArrayReadString : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ByteArrayReadString, ReplacesInvalidSequences) {
    Bytes bytes = GetParam().utf8;
    // The size is evaluated before the insertion, so it counts the payload alone. One byte is a
    // complete varint prefix only up to 127, which limits how long a row may be.
    bytes.insert(bytes.begin(), static_cast<uint8_t>(bytes.size()));
    EXPECT_EQ(over(bytes)->ReadString(), GetParam().text);
}

// The UTF-8 form of U+FFFD, the replacement character. As a macro it joins neighbouring literals,
// and the literal boundary also ends the hex escape: written in one literal, "\xBDa" would take
// the 'a' as another hex digit.
#define FFFD "\xEF\xBF\xBD"
// The number of replacements matters as much as their presence. C0 80 gives two and ED A0 80
// three, one for each byte, because no valid character starts that way. E2 82 is a valid beginning
// that was cut short and gives one. In E2 'b' 82 the 'b' survives, and the bytes on both sides are
// replaced separately.
INSTANTIATE_TEST_SUITE_P(
    Utf8, ByteArrayReadString,
    ::testing::Values(DecodeCase{{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},  // four-byte character kept
                      DecodeCase{{0xFF, 'a'}, FFFD "a"},                         // never a lead byte
                      DecodeCase{{0xC0, 0x80}, FFFD FFFD},                       // overlong
                      DecodeCase{{0xED, 0xA0, 0x80}, FFFD FFFD FFFD},            // surrogate
                      DecodeCase{{'a', 0xE2, 0x82}, "a" FFFD},                   // cut off at the end
                      DecodeCase{{0xE2, 'b', 0x82}, FFFD "b" FFFD}));            // continuation missing
#undef FFFD

}  // namespace
}  // namespace tarvix::bridge
