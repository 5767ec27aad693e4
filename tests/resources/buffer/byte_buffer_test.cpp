// ByteBuffer: growth steps, little-endian numbers, short reads, Shrink, adoption and the position setters.
#include <gtest/gtest.h>

#include <vector>

#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::resources {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks how ByteBuffer grows, lays out numbers, answers reads past the end, and shares or copies
// the arrays given to it. Reads and writes move separate positions over one storage, and Shrink
// moves the unread rest back to the start. Most tests fill a buffer, act on it and compare its
// written bytes as a vector; this helper makes the arrays that constructors and Reset take.
ByteArrayRef arrayOf(const Bytes& bytes) {
    auto data = core::MakeRef<ByteArrayData>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data->begin());
    return data;
}

// Starts at the beginning of the storage, not at the read position, so bytes already read are
// included until Shrink drops them.
Bytes written(const ByteBuffer& buffer) {
    return Bytes(buffer.data(), buffer.data() + buffer.WritePosition());
}

TEST(ByteBuffer, GrowsInStepsOfItsGranularity) {
    struct Case {
        int32_t granularity, first, second, capacity;
    };
    // Written sizes in two writes, then the capacity: the need rounded up, a whole step more on a multiple.
    for (const Case& c :
         {Case{0, 1, 0, 32}, Case{0, 32, 0, 64}, Case{0, 32, 1, 64}, Case{0, 31, 1, 32}, Case{0, 31, 2, 64},
          Case{-5, 40, 0, 64}, Case{100, 1, 0, 100}, Case{131072, 65535, 65535, 131072}}) {
        ByteBuffer buffer;
        // Zero and negative values both act as a step of 32: with -5, 40 bytes need two steps, 64.
        buffer.Granularity(c.granularity);
        buffer.WriteBytes(Bytes(c.first, 7));
        if (c.second > 0) buffer.WriteBytes(Bytes(c.second, 9));
        // Growth happens when a write does not fit. After 31 bytes the capacity is 32, so one more
        // byte fills it and it stays 32, while 32 bytes in a single write give 64.
        EXPECT_EQ(buffer.Capacity(), c.capacity) << c.granularity << " " << c.first << "+" << c.second;
        EXPECT_EQ(buffer.WritePosition(), c.first + c.second);
    }
}

TEST(ByteBuffer, GrowthKeepsTheReadPartAndPosition) {
    ByteBuffer buffer;
    buffer.WriteBytes(Bytes{1, 2, 3});
    buffer.ReadByte();
    // 3 + 40 = 43 bytes pass the first capacity of 32, so the storage has to grow. The byte
    // already read stays at index 0.
    buffer.WriteBytes(Bytes(40, 5));
    EXPECT_EQ(buffer.ReadPosition(), 1);
    EXPECT_EQ(buffer.data()[0], 1);
    EXPECT_EQ(buffer.ReadByte(), 2);
}

TEST(ByteBuffer, NumbersAreLittleEndianAndRoundTrip) {
    ByteBuffer buffer;
    buffer.WriteByte(0xAB);
    buffer.WriteUShort(0x1234);
    buffer.WriteShort(-2);
    buffer.WriteUInt(0xDEADBEEF);
    buffer.WriteInt(-3);
    buffer.WriteULong(0x0102030405060708ull);
    buffer.WriteDouble(1.5);
    // The values take 1 + 2 + 2 + 4 + 4 + 8 + 8 = 29 bytes with no padding or type marks, so they
    // must be read back in the order written. The double 1.5 is 0x3FF8000000000000, hence the
    // closing F8 3F.
    EXPECT_EQ(written(buffer),
              (Bytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0xFD, 0xFF, 0xFF, 0xFF, 8,   7,
                     6,    5,    4,    3,    2,    1,    0,    0,    0,    0,    0,    0,    0xF8, 0x3F}));
    EXPECT_EQ(buffer.ReadByte(), 0xAB);
    EXPECT_EQ(buffer.ReadUShort(), 0x1234);
    EXPECT_EQ(buffer.ReadShort(), -2);
    EXPECT_EQ(buffer.ReadUInt(), 0xDEADBEEF);
    EXPECT_EQ(buffer.ReadInt(), -3);
    EXPECT_EQ(buffer.ReadULong(), 0x0102030405060708ull);
    EXPECT_EQ(buffer.ReadDouble(), 1.5);
    EXPECT_EQ(buffer.UnReadCount(), 0);
}

TEST(ByteBuffer, ShortReadsYieldTheLowBytesAndZeros) {
    ByteBuffer buffer(arrayOf({0x34, 0x12}), true);
    // Two bytes are there for a four-byte number: 0x34 + (0x12 << 8) = 0x1234, with the missing
    // high bytes taken as zero. The read position stops at the end, so the next read gives 0.
    EXPECT_EQ(buffer.ReadUInt(), 0x1234u);
    EXPECT_EQ(buffer.UnReadCount(), 0);
    EXPECT_EQ(buffer.ReadUInt(), 0u);
    EXPECT_EQ(ByteBuffer().ReadULong(), 0u);

    ByteBuffer three(arrayOf({7, 8, 9}), false);
    // Filled with ones to show what is touched: of the five bytes asked for, three are copied and
    // two zeroed, and the sixth must keep its 1.
    uint8_t out[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(three.ReadBytes(out, 5), 3);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{7, 8, 9, 0, 0, 1}));
    three.ReadPosition(0);
    // The returned array has the length asked for, not the length found, with zeros at the end.
    auto copy = three.ReadBytes(5);
    EXPECT_EQ(Bytes(copy->begin(), copy->begin() + copy->Length()), (Bytes{7, 8, 9, 0, 0}));
}

TEST(ByteBuffer, ShrinkDropsTheReadBytesAndKeepsCapacity) {
    ByteBuffer buffer;
    buffer.WriteBytes(Bytes{1, 2, 3, 4, 5});
    buffer.Shrink();  // nothing read: unchanged
    EXPECT_EQ(written(buffer), (Bytes{1, 2, 3, 4, 5}));
    buffer.ReadUShort();
    buffer.Shrink();
    EXPECT_EQ(buffer.ReadPosition(), 0);
    EXPECT_EQ(written(buffer), (Bytes{3, 4, 5}));
    // Reads the rest, so the next Shrink has nothing to move and sets both positions to 0 while
    // the storage stays.
    buffer.ReadBytes(3);
    buffer.Shrink();
    EXPECT_EQ(buffer.ReadPosition(), 0);
    EXPECT_EQ(buffer.WritePosition(), 0);
    EXPECT_EQ(buffer.Capacity(), 32);
}

TEST(ByteBuffer, MonopolizeSharesTheArray) {
    auto array = core::MakeRef<ByteArrayData>(64);
    ByteBuffer buffer;
    buffer.Monopolize(array, 10);
    EXPECT_EQ(buffer.UnReadCount(), 10);
    EXPECT_EQ(buffer.Bytes().get(), array.get());
    // A size of 0 means the whole array, not an empty one.
    buffer.Monopolize(array, 0);
    EXPECT_EQ(buffer.UnReadCount(), 64);
    buffer.Monopolize(array, 100);  // past the array: cut to it
    EXPECT_EQ(buffer.UnReadCount(), 64);
    // Null leaves the buffer without storage, and reading then yields 0 as at any other end.
    buffer.Monopolize(nullptr, 0);
    EXPECT_EQ(buffer.UnReadCount(), 0);
    EXPECT_EQ(buffer.ReadByte(), 0);
}

TEST(ByteBuffer, CopyingConstructorAndResetCopy) {
    auto array = arrayOf({1, 2, 3});
    // With false the buffer takes a copy, so its array is a different one with the same bytes.
    ByteBuffer copied(array, false);
    EXPECT_NE(copied.Bytes().get(), array.get());
    EXPECT_EQ(written(copied), (Bytes{1, 2, 3}));
    copied.Reset();
    EXPECT_EQ(copied.WritePosition(), 0);
    copied.Reset(arrayOf({9}));
    EXPECT_EQ(written(copied), (Bytes{9}));
}

TEST(ByteBuffer, WriteBytesCutsAndSkips) {
    struct Case {
        int32_t offset, size;
        Bytes expected;
    };
    // A size of 0 means up to the end, and a size past the end is cut: offset 2 with size 10
    // writes two bytes. An offset outside the source, negative or too large, writes nothing
    // instead of being moved into range.
    for (const Case& c : {Case{0, 0, {1, 2, 3, 4}}, Case{1, 2, {2, 3}}, Case{2, 10, {3, 4}}, Case{4, 0, {}},
                          Case{9, 1, {}}, Case{-1, 1, {}}}) {
        ByteBuffer buffer;
        buffer.WriteBytes(Bytes{1, 2, 3, 4}, c.offset, c.size);
        EXPECT_EQ(written(buffer), c.expected) << c.offset << "," << c.size;
    }
    ByteBuffer empty;
    empty.WriteBytes(Bytes{});
    // Writing nothing must not allocate storage.
    EXPECT_EQ(empty.Bytes().get(), nullptr);
}

TEST(ByteBuffer, PositionSettersStayInTheWrittenRange) {
    ByteBuffer buffer;
    buffer.WriteBytes(Bytes{1, 2, 3});
    struct Case {
        int32_t set, read;
    };
    // The read position is held between 0 and the write position, here 3: 7 becomes 3 and -4
    // becomes 0.
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{-4, 0}}) {
        buffer.ReadPosition(c.set);
        EXPECT_EQ(buffer.ReadPosition(), c.read) << c.set;
    }
    buffer.ReadPosition(2);
    // Moving the write position below the read position pulls the latter along, from 2 to 1, so
    // the unread count cannot turn negative.
    buffer.WritePosition(1);
    EXPECT_EQ(buffer.WritePosition(), 1);
    EXPECT_EQ(buffer.ReadPosition(), 1);
    // Unlike the read position, this one is limited by the capacity, not by what has been written.
    buffer.WritePosition(1000);  // beyond the storage
    EXPECT_EQ(buffer.WritePosition(), buffer.Capacity());
}

}  // namespace
}  // namespace tarvix::resources
