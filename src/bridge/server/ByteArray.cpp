// ByteArray: growth, fixed-width and variable-length encodings, strings and blocks.
#include "bridge/server/ByteArray.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bridge/marshal/BytesHelper.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Utf8.hpp"

namespace tarvix::bridge {

// Stores and loads numbers, strings and blocks in one backing array through a single position that
// reads and writes share. Fixed-width reads go through readFixed, which moves the position with
// advance and decodes at the old place; writes first call reserve, which may replace the array,
// and only then take a pointer or offset into it. The larger formats are built from these steps,
// so the reading order must mirror the writing order exactly. To read back what was just written,
// set the position back first. Length reports capacity and not how much was written, so the
// position is the only record of the end of the data.
TARVIX_DEFINE_TYPE(ByteArray, "Tarvix.ByteArray", core::Object)

namespace {

// Capacity of a default-constructed buffer; reserve enlarges it when a write needs more.
constexpr int32_t initial_capacity = 32;
// Spare room added on each growth, so a run of small writes does not copy the array every time.
constexpr int64_t growth_slack = 1024;
// Nine groups carry 63 bits, so the last bit of a 64-bit value needs a tenth byte.
constexpr int max_var_int_bytes = 10;  // 64 bits in 7-bit groups
// 65535, the largest count that the 16-bit prefix of WriteBytes can hold.
constexpr int64_t max_block = std::numeric_limits<uint16_t>::max();
// The signed 48-bit range runs from -140737488355328 to 140737488355327.
constexpr int64_t int48_min = -(int64_t{1} << 47);
constexpr int64_t int48_max = (int64_t{1} << 47) - 1;

[[noreturn]] void fail(core::ExceptionKind kind, const std::string& message) {
    throw core::Exception(kind, message);
}

// Passes the reference through once it is known to be non-null, so it can be used in the
// constructor's initializer list. data_ is therefore never set to null by a caller, and the other
// methods dereference it unchecked.
core::Ref<ByteArray::Bytes> requireData(core::Ref<ByteArray::Bytes> data) {
    if (!data) fail(core::ExceptionKind::NullReference, "ByteArray: the byte array is null");
    return data;
}

// Only the lower bound is checked. A position past the end is accepted here and is caught by the
// next read or write.
void requirePosition(int32_t position) {
    if (position < 0)
        fail(core::ExceptionKind::ArgumentOutOfRange,
             "ByteArray: negative position " + std::to_string(position));
}

}  // namespace

ByteArray::ByteArray() : data_(core::MakeRef<Bytes>(initial_capacity)) {}

ByteArray::ByteArray(core::Ref<Bytes> data) : data_(requireData(std::move(data))) {}

void ByteArray::SetData(core::Ref<Bytes> data) {
    data_ = requireData(std::move(data));
    pos_ = 0;
}

// Both checks run before either field changes, so a rejected call leaves the old array and
// position in place.
void ByteArray::SetData(core::Ref<Bytes> data, int32_t /*length*/, int32_t position) {
    requirePosition(position);
    data_ = requireData(std::move(data));
    pos_ = position;
}

void ByteArray::SetPosition(int32_t position) {
    requirePosition(position);
    pos_ = position;
}

// The sum is formed in 64 bits and capped at the largest int32, so a read that runs far past the
// end cannot wrap the position to a negative value.
int32_t ByteArray::advance(int64_t width) {
    const int32_t start = pos_;
    pos_ = static_cast<int32_t>(std::min<int64_t>(start + width, std::numeric_limits<int32_t>::max()));
    return start;
}

template <class T>
T ByteArray::readFixed() {
    // The argument is evaluated before FromBytes runs, so the position has already moved when the
    // range check there fails.
    return BytesHelper::FromBytes<T>(*data_, advance(sizeof(T)));
}

bool ByteArray::ReadBool() { return readFixed<uint8_t>() == 1; }
uint8_t ByteArray::ReadByte() { return readFixed<uint8_t>(); }
int16_t ByteArray::ReadInt16() { return readFixed<int16_t>(); }
uint16_t ByteArray::ReadUInt16() { return readFixed<uint16_t>(); }
int32_t ByteArray::ReadInt() { return readFixed<int32_t>(); }
uint32_t ByteArray::ReadUInt() { return readFixed<uint32_t>(); }
int64_t ByteArray::ReadInt64() { return readFixed<int64_t>(); }
uint64_t ByteArray::ReadUInt64() { return readFixed<uint64_t>(); }
float ByteArray::ReadFloat() { return readFixed<float>(); }
double ByteArray::ReadDouble() { return readFixed<double>(); }

int8_t ByteArray::ReadSByte() {
    // Decodes before advancing, the opposite order to readFixed, so a failed read leaves the
    // position where it was.
    const int8_t v = BytesHelper::FromBytes<int8_t>(*data_, pos_);
    advance(1);
    return v;
}

int64_t ByteArray::ReadInt48() {
    const uint32_t low = ReadUInt();
    const int16_t high = ReadInt16();
    // Multiplication carries the sign of the high part without shifting a negative number. For -1
    // the parts are 4294967295 and -1, giving -4294967296 + 4294967295 = -1.
    return high * (int64_t{1} << 32) + low;
}

// Each byte gives seven bits, lowest group first, and its top bit says that more follow. The bytes
// AC 02 give 44, then 2 << 7 = 256, together 300. The first byte is read outside the loop, so
// starting at the end of the array fails, while running out later ends the loop quietly.
int64_t ByteArray::ReadVarInt() {
    uint8_t byte = ReadByte();
    uint64_t value = byte & 0x7F;
    for (int read = 1; (byte & 0x80) && pos_ < Length() && read < max_var_int_bytes; ++read) {
        byte = ReadByte();
        value |= uint64_t{byte & 0x7Fu} << (7 * read);
    }
    return static_cast<int64_t>(value);
}

std::string ByteArray::ReadString() {
    const int64_t count = ReadVarInt();
    const int64_t remaining = std::max<int64_t>(0, int64_t{Length()} - pos_);
    // A ten-byte value can decode to a negative count, so both bounds are tested before the
    // position moves over the text.
    if (count < 0 || count > remaining)
        fail(core::ExceptionKind::ArgumentOutOfRange, "ByteArray.ReadString: count " + std::to_string(count) +
                                                          " exceeds the " + std::to_string(remaining) +
                                                          " bytes left");
    const uint8_t* start = data_->begin() + advance(count);
    return core::utf8::Sanitize({reinterpret_cast<const char*>(start), static_cast<size_t>(count)});
}

core::Ref<ByteArray::Bytes> ByteArray::ReadBytes() {
    const uint16_t count = ReadUShort();
    // The count itself is already consumed. With a Length of 32, a count of 5 starting at 32 fails
    // and leaves the position at 37.
    const int32_t start = advance(count);
    if (int64_t{start} + count > Length())
        fail(core::ExceptionKind::IndexOutOfRange, "ByteArray.ReadBytes: " + std::to_string(count) +
                                                       " bytes at " + std::to_string(start) +
                                                       " pass the end");
    auto bytes = core::MakeRef<Bytes>(count);
    std::copy_n(data_->begin() + start, count, bytes->begin());
    return bytes;
}

core::Ref<ByteArray> ByteArray::ReadByteArray() {
    const int32_t count = Length() - pos_;
    if (count < 0)
        fail(core::ExceptionKind::ArgumentOutOfRange,
             "ByteArray.ReadByteArray: position " + std::to_string(pos_) + " is past the end");
    pos_ = Length();
    // With nothing left, the result is a default buffer, whose Length is 32 and not 0.
    if (count == 0) return core::MakeRef<ByteArray>();
    auto bytes = core::MakeRef<Bytes>(count);
    // The position is already at the end, so the start is worked out backwards: Length 40 and
    // position 10 give count 30 and start 40 - 30 = 10.
    std::copy_n(data_->begin() + (pos_ - count), count, bytes->begin());
    return core::MakeRef<ByteArray>(std::move(bytes));
}

core::Ref<ByteArray::Bytes> ByteArray::Read(core::Ref<Bytes> target) {
    target = requireData(std::move(target));
    const int32_t count = target->Length();
    // Checked before advance is called, so a failure moves nothing and leaves the target
    // untouched.
    if (int64_t{pos_} + count > Length())
        fail(core::ExceptionKind::IndexOutOfRange, "ByteArray.Read: " + std::to_string(count) + " bytes at " +
                                                       std::to_string(pos_) + " pass the end");
    std::copy_n(data_->begin() + advance(count), count, target->begin());
    return target;
}

void ByteArray::reserve(int64_t count) {
    const int64_t length = Length();
    if (pos_ + count > length) {
        // A 4-byte write at position 30 of a 32-byte array needs 34 bytes, so the new capacity is
        // 32 + 4 + 1024 = 1060.
        const int64_t grown = length + count + growth_slack;
        if (grown > std::numeric_limits<int32_t>::max())
            fail(core::ExceptionKind::Overflow, "ByteArray: cannot grow past 2 GiB");
        auto bigger = core::MakeRef<Bytes>(static_cast<int32_t>(grown));
        std::copy(data_->begin(), data_->end(), bigger->begin());
        // From here the buffer no longer shares its array with whoever passed it in or fetched it
        // through GetData; later writes do not show in theirs.
        data_ = std::move(bigger);
    }
    // One growth step may not reach a position set far past the end: at position 2000 of a 32-byte
    // array, the 1060 bytes for a 4-byte write still fall short.
    if (pos_ + count > Length())
        fail(core::ExceptionKind::IndexOutOfRange, "ByteArray: position " + std::to_string(pos_) +
                                                       " lies beyond the end " + std::to_string(Length()));
}

void ByteArray::writeRaw(const uint8_t* bytes, int64_t count) {
    // Must come before data_->begin() is taken, because growth replaces the array.
    reserve(count);
    std::copy_n(bytes, count, data_->begin() + advance(count));
}

template <class T>
void ByteArray::writeFixed(T v) {
    reserve(sizeof v);
    BytesHelper::MoveToBytes(*data_, advance(sizeof v), v);
}

void ByteArray::WriteBool(bool v) { WriteByte(v ? 1 : 0); }
// The cast keeps the bit pattern: 200 becomes -56, and both are the byte C8.
void ByteArray::WriteByte(uint8_t v) { writeFixed(static_cast<int8_t>(v)); }
void ByteArray::WriteSByte(int8_t v) { writeFixed(v); }
void ByteArray::WriteShort(int16_t v) { writeFixed(v); }
void ByteArray::WriteUShort(uint16_t v) { writeFixed(v); }
void ByteArray::WriteInt(int32_t v) { writeFixed(v); }
void ByteArray::WriteUInt(uint32_t v) { writeFixed(v); }
void ByteArray::WriteInt64(int64_t v) { writeFixed(v); }
void ByteArray::WriteFloat(float v) { writeFixed(v); }
void ByteArray::WriteNum(double v) { writeFixed(v); }

void ByteArray::WriteInt48(int64_t v) {
    if (v < int48_min || v > int48_max)
        fail(core::ExceptionKind::Overflow,
             "ByteArray.WriteInt48: " + std::to_string(v) + " needs more than 48 bits");
    // The low 32 bits go first, as ReadInt48 expects: 4294967301 is written as 5, then 1.
    WriteUInt(static_cast<uint32_t>(v));
    WriteShort(static_cast<int16_t>(v >> 32));
}

void ByteArray::WriteVarInt(int64_t v) {
    auto rest = static_cast<uint64_t>(v);
    // For 300 the loop writes AC and leaves 2, which is written last without the top bit. Zero
    // skips the loop and takes one byte.
    for (; rest >= 0x80; rest >>= 7) WriteByte(static_cast<uint8_t>(rest | 0x80));
    WriteByte(static_cast<uint8_t>(rest));
}

void ByteArray::WriteString(std::string_view utf8) {
    // The prefix counts bytes, not characters, so a two-byte letter such as é is preceded by 2.
    WriteVarInt(static_cast<int64_t>(utf8.size()));
    writeRaw(reinterpret_cast<const uint8_t*>(utf8.data()), static_cast<int64_t>(utf8.size()));
}

void ByteArray::WriteBytes(const Bytes* bytes) {
    // Null is refused, whereas an empty array is valid and writes just the two count bytes.
    if (!bytes) fail(core::ExceptionKind::NullReference, "ByteArray.WriteBytes: the byte array is null");
    if (bytes->Length() > max_block)
        fail(core::ExceptionKind::ArgumentOutOfRange,
             "ByteArray.WriteBytes: " + std::to_string(bytes->Length()) + " bytes do not fit a 16-bit count");
    WriteUShort(static_cast<uint16_t>(bytes->Length()));
    writeRaw(bytes->begin(), bytes->Length());
}

void ByteArray::WriteByteArray(const ByteArray* other) {
    if (!other) return;
    const core::Ref<Bytes> source = other->data_;  // kept alive when other is this buffer and it grows
    // No count is written in front, so the reader must know the size. A source just cleared or
    // rewound has position 0 and adds nothing. Appending a buffer at position 10 to itself copies
    // bytes 0 to 9 to places 10 to 19.
    const int32_t count = other->pos_;
    if (count > source->Length())
        fail(
            core::ExceptionKind::IndexOutOfRange,
            "ByteArray.WriteByteArray: position " + std::to_string(count) + " of the source is past its end");
    writeRaw(source->begin(), count);
}

}  // namespace tarvix::bridge
