// ByteArray as a buffer: capacity growth, the shared position, held arrays, and every refusal.
#include <gtest/gtest.h>

#include <vector>

#include "bridge/server/ByteArray.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {
namespace {

using Bytes = std::vector<uint8_t>;
using core::ExceptionKind;

// Checks ByteArray as a growing buffer in which reads and writes share one position. Length() is
// the capacity, not the number of bytes written, so the tests can tell exactly when an array was
// replaced by a larger one. Most of them write, call Clear() to go back to the start and read the
// same bytes again. Failures are compared by kind through failureOf(), often followed by a look at
// where the position ended up.
core::Ref<ByteArray::Bytes> array(const Bytes& bytes) {
    auto data = core::MakeRef<ByteArray::Bytes>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data->begin());
    return data;
}

// Returns the kind of the core::Exception thrown by the call. If nothing is thrown it records a
// test failure itself and returns Other; exceptions of other types pass through.
template <class F>
ExceptionKind failureOf(F&& f) {
    try {
        f();
    } catch (const core::Exception& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "no failure";
    return ExceptionKind::Other;
}

TEST(ByteArrayBuffer, IsATarvixObject) {
    ByteArray buffer;
    EXPECT_EQ(buffer.GetType().FullName(), "Tarvix.ByteArray");
    EXPECT_TRUE(buffer.GetType().Is(core::Object::StaticType()));
}

TEST(ByteArrayBuffer, GrowsByTheWriteAndAKilobyte) {
    ByteArray buffer;
    EXPECT_EQ(buffer.Length(), 32);
    EXPECT_EQ(buffer.Position(), 0);
    for (int i = 0; i < 32; ++i) buffer.WriteByte(static_cast<uint8_t>(i));
    EXPECT_EQ(buffer.Length(), 32);
    buffer.WriteByte(32);
    // The 33rd byte is the first that doesn't fit: 32 + 1 + 1024 = 1057.
    EXPECT_EQ(buffer.Length(), 32 + 1 + 1024);
    // Clear() moves the position back to 0 and keeps bytes and capacity, so this reads back what
    // was copied during growth.
    buffer.Clear();
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(buffer.ReadByte(), i);
}

TEST(ByteArrayBuffer, WideWriteNearTheEndGrowsFirstAndWritesAllBytes) {
    ByteArray buffer;
    // Eight bytes from 28 would end at 36, past 32, so the buffer grows to 1064 first. All bytes
    // of -1 are 0xFF, so one left unwritten would change the value read.
    buffer.SetPosition(28);
    buffer.WriteInt64(-1);
    EXPECT_EQ(buffer.Length(), 32 + 8 + 1024);
    buffer.SetPosition(28);
    EXPECT_EQ(buffer.ReadInt64(), -1);
}

TEST(ByteArrayBuffer, VarIntGrowsByteByByte) {
    ByteArray buffer;
    buffer.SetPosition(31);
    // 300 takes two bytes at seven bits each. The first fits at index 31; the second alone causes
    // growth, by 1 + 1024 and not 2 + 1024.
    buffer.WriteVarInt(300);
    EXPECT_EQ(buffer.Length(), 32 + 1 + 1024);
}

TEST(ByteArrayBuffer, ClearRereadsOldContents) {
    ByteArray buffer;
    buffer.WriteInt(7);
    buffer.WriteString("xy");
    buffer.Clear();
    EXPECT_EQ(buffer.ReadInt(), 7);
    EXPECT_EQ(buffer.ReadString(), "xy");
}

TEST(ByteArrayBuffer, HoldsTheGivenArrayUntilItGrows) {
    auto data = array({1, 0, 0, 0});
    ByteArray buffer(data);
    EXPECT_EQ(buffer.GetData(), data);
    (*data)[0] = 9;
    EXPECT_EQ(buffer.ReadInt(), 9);

    // The second argument, 99, is larger than the two-byte array and is not refused; the position
    // comes from the third.
    buffer.SetData(array({0, 5}), 99, 1);
    EXPECT_EQ(buffer.Position(), 1);
    EXPECT_EQ(buffer.ReadByte(), 5);

    buffer.SetData(data);
    EXPECT_EQ(buffer.Position(), 0);
    // At position 4 of a four-byte array the next write has to grow, so the bytes move to a new
    // array and the given one keeps its length.
    buffer.SetPosition(4);
    buffer.WriteByte(1);
    EXPECT_NE(buffer.GetData(), data);
    EXPECT_EQ(data->Length(), 4);
    EXPECT_EQ((*buffer.GetData())[0], 9);
}

TEST(ByteArrayBuffer, ReadBoolIsTrueOnlyForOne) {
    auto buffer = core::MakeRef<ByteArray>(array({2, 1, 0}));
    EXPECT_FALSE(buffer->ReadBool());
    EXPECT_TRUE(buffer->ReadBool());
    EXPECT_FALSE(buffer->ReadBool());
}

TEST(ByteArrayBuffer, ReadByteArrayCopiesTheRestOfTheCapacity) {
    ByteArray buffer;
    buffer.WriteInt(1);
    // Takes everything up to the capacity, 32 - 4 = 28 bytes, though only four were written.
    auto rest = buffer.ReadByteArray();
    EXPECT_EQ(rest->Length(), 28);
    EXPECT_EQ(rest->Position(), 0);
    EXPECT_EQ(buffer.Position(), 32);

    // With nothing left to read, the result is a buffer with the default capacity of 32, not one
    // of length 0.
    auto empty = buffer.ReadByteArray();
    EXPECT_EQ(empty->Length(), 32);

    // A position past the end can be set; the read from there is what fails.
    buffer.SetPosition(33);
    EXPECT_EQ(failureOf([&] { buffer.ReadByteArray(); }), ExceptionKind::ArgumentOutOfRange);
}

TEST(ByteArrayBuffer, WriteByteArrayOfItselfAppendsItsWrittenPart) {
    ByteArray buffer;
    buffer.WriteShort(0x0102);
    // The written part is what lies before the position, here two bytes, so the copy lands at 2
    // and 3 and the same short reads back twice.
    buffer.WriteByteArray(&buffer);
    buffer.Clear();
    EXPECT_EQ(buffer.ReadShort(), 0x0102);
    EXPECT_EQ(buffer.ReadShort(), 0x0102);
}

TEST(ByteArrayBuffer, ReadFillsTheGivenArray) {
    auto buffer = core::MakeRef<ByteArray>(array({1, 2, 3, 4}));
    buffer->ReadByte();
    auto target = core::MakeRef<ByteArray::Bytes>(3);
    // The target's length sets how many bytes are read: three, from position 1 up to 4. The very
    // same array is returned.
    EXPECT_EQ(buffer->Read(target), target);
    EXPECT_EQ(Bytes(target->begin(), target->end()), (Bytes{2, 3, 4}));
    EXPECT_EQ(buffer->Position(), 4);
}

TEST(ByteArrayBuffer, BlockOfSixtyFourKilobytesMinusOneFits) {
    ByteArray buffer;
    // A block is preceded by a two-byte count, so 65535 is the longest that can be written.
    core::Array<uint8_t> block(65535);
    block[65534] = 7;
    buffer.WriteBytes(&block);
    buffer.Clear();
    EXPECT_EQ(buffer.ReadBytes()->Length(), 65535);
}

// A refusal leaves position and capacity as they were.
struct RefusalCase {
    const char* name;
    std::function<void(ByteArray&)> action;
    ExceptionKind kind;
};

// GoogleTest finds this function by argument lookup and prints the case's name in a failure
// report.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ByteArrayRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ByteArrayRefusal, FailsWithoutChangingTheBuffer) {
    ByteArray buffer;
    // Moves the position to 4, so an unchanged position can be told from one that was reset to 0.
    buffer.WriteInt(42);
    EXPECT_EQ(failureOf([&] { GetParam().action(buffer); }), GetParam().kind);
    EXPECT_EQ(buffer.Position(), 4);
    EXPECT_EQ(buffer.Length(), 32);
    buffer.Clear();
    EXPECT_EQ(buffer.ReadInt(), 42);
}

// The cases sit just past their limits: 48-bit values run from -2^47 to 2^47 - 1, a block of 65536
// is one more than its count can hold, and a read of 29 bytes meets the 28 left after the first
// four.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ByteArrayRefusal,
    ::testing::Values(
        RefusalCase{"negative position", [](ByteArray& b) { b.SetPosition(-1); },
                    ExceptionKind::ArgumentOutOfRange},
        RefusalCase{"negative position in SetData", [](ByteArray& b) { b.SetData(array({1}), 1, -1); },
                    ExceptionKind::ArgumentOutOfRange},
        RefusalCase{"null data", [](ByteArray& b) { b.SetData(nullptr); }, ExceptionKind::NullReference},
        RefusalCase{"block too long for its count",
                    [](ByteArray& b) {
                        core::Array<uint8_t> block(65536);
                        b.WriteBytes(&block);
                    },
                    ExceptionKind::ArgumentOutOfRange},
        RefusalCase{"null block", [](ByteArray& b) { b.WriteBytes(nullptr); }, ExceptionKind::NullReference},
        RefusalCase{"null read target", [](ByteArray& b) { b.Read(nullptr); }, ExceptionKind::NullReference},
        RefusalCase{"int48 above range", [](ByteArray& b) { b.WriteInt48(int64_t{1} << 47); },
                    ExceptionKind::Overflow},
        RefusalCase{"int48 below range", [](ByteArray& b) { b.WriteInt48(-(int64_t{1} << 47) - 1); },
                    ExceptionKind::Overflow},
        RefusalCase{"read past the end", [](ByteArray& b) { b.Read(core::MakeRef<ByteArray::Bytes>(29)); },
                    ExceptionKind::IndexOutOfRange}));

TEST(ByteArrayBuffer, NullArrayForTheConstructorIsRefused) {
    EXPECT_EQ(failureOf([] { ByteArray buffer(nullptr); }), ExceptionKind::NullReference);
}

// Failed reads: fixed widths have moved the position by their width, except the signed byte.
TEST(ByteArrayBuffer, FailedFixedReadsMoveThePositionByTheirWidth) {
    ByteArray buffer;
    buffer.SetPosition(30);
    // Four bytes from 30 would end at 34, and the position goes there although the read fails.
    EXPECT_EQ(failureOf([&] { buffer.ReadInt(); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(buffer.Position(), 34);
    EXPECT_EQ(failureOf([&] { buffer.ReadByte(); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(buffer.Position(), 35);
    buffer.SetPosition(32);
    EXPECT_EQ(failureOf([&] { buffer.ReadSByte(); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(buffer.Position(), 32);
}

TEST(ByteArrayBuffer, CountsFromTheDataAreCheckedAgainstTheRemainingBytes) {
    auto shortString = core::MakeRef<ByteArray>(array({0x05, 'a'}));
    EXPECT_EQ(failureOf([&] { shortString->ReadString(); }), ExceptionKind::ArgumentOutOfRange);
    // Only the count byte has been consumed; the failed text read doesn't move the position by the
    // five bytes it announces.
    EXPECT_EQ(shortString->Position(), 1);

    // A count of 2^62, and one whose pattern is negative: refused before any allocation.
    auto huge = core::MakeRef<ByteArray>(array({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40}));
    EXPECT_EQ(failureOf([&] { huge->ReadString(); }), ExceptionKind::ArgumentOutOfRange);
    ByteArray negative;
    negative.WriteVarInt(-5);
    negative.Clear();
    EXPECT_EQ(failureOf([&] { negative.ReadString(); }), ExceptionKind::ArgumentOutOfRange);

    auto shortBlock = core::MakeRef<ByteArray>(array({0x05, 0x00, 1, 2}));
    EXPECT_EQ(failureOf([&] { shortBlock->ReadBytes(); }), ExceptionKind::IndexOutOfRange);
    // The count is stored low byte first: 5. The position stands at 2 after it and still moves on
    // by 5 to 7, unlike in the failed string read above.
    EXPECT_EQ(shortBlock->Position(), 7);
}

TEST(ByteArrayBuffer, WriteFarBeyondTheEndFailsAndWritesNothing) {
    ByteArray buffer;
    // Growth for four bytes would reach only 32 + 4 + 1024 = 1060, far below 5000, so the write
    // can't succeed.
    buffer.SetPosition(5000);
    EXPECT_EQ(failureOf([&] { buffer.WriteInt(1); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(buffer.Position(), 5000);
    for (uint8_t byte : *buffer.GetData()) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace tarvix::bridge
