// ByteArray: growable little-endian byte buffer with one read-write position, for scripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Array.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// Reads and writes start at Position and move it forward. Length is the backing array's capacity,
// all of it readable. Writes past the end replace the array by a copy grown by the needed size plus
// 1024 bytes. A read past the end fails with IndexOutOfRange after moving the position by its width
// (ReadSByte and Read do not move it).
class ByteArray : public core::Object {
    TARVIX_OBJECT(ByteArray)
public:
    using Bytes = core::Array<uint8_t>;

    // 32 zero bytes.
    ByteArray();
    // Over `data`, held, not copied; null is a NullReference failure.
    explicit ByteArray(core::Ref<Bytes> data);

    void SetData(core::Ref<Bytes> data);
    // `length` is not used; a negative `position` is an ArgumentOutOfRange failure.
    void SetData(core::Ref<Bytes> data, int32_t length, int32_t position);
    // Position 0; contents and capacity kept.
    void Clear() { pos_ = 0; }
    // The backing array itself, whole capacity.
    const core::Ref<Bytes>& GetData() const { return data_; }
    int32_t Length() const { return data_->Length(); }
    int32_t Position() const { return pos_; }
    // A negative position is an ArgumentOutOfRange failure.
    void SetPosition(int32_t position);

    bool ReadBool();  // true only for the byte 1
    uint8_t ReadByte();
    uint8_t ReadUChar() { return ReadByte(); }
    int8_t ReadSByte();
    int8_t ReadChar() { return ReadSByte(); }
    int16_t ReadInt16();
    int16_t ReadShort() { return ReadInt16(); }
    uint16_t ReadUInt16();
    uint16_t ReadUShort() { return ReadUInt16(); }
    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();
    // Unsigned 32-bit low part, then signed 16-bit high part.
    int64_t ReadInt48();
    int64_t ReadInt48L() { return ReadInt48(); }
    // Base-128, at most 10 bytes; a value cut off by the end of the array is the value read so far.
    int64_t ReadVarInt();
    // Var-int byte count, then UTF-8; invalid sequences read as U+FFFD. A count past the end is an
    // ArgumentOutOfRange failure, with the position after the count.
    std::string ReadString();
    // Unsigned 16-bit count, then the bytes; the position moves past them before the range check.
    core::Ref<Bytes> ReadBytes();
    // A new buffer holding a copy of the bytes from the position to the end; position moves to the end.
    core::Ref<ByteArray> ReadByteArray();
    // Fills all of `target` from the position and answers it.
    core::Ref<Bytes> Read(core::Ref<Bytes> target);

    void WriteBool(bool v);
    void WriteByte(uint8_t v);
    void WriteUChar(uint8_t v) { WriteByte(v); }
    void WriteSByte(int8_t v);
    void WriteChar(int8_t v) { WriteSByte(v); }
    void WriteShort(int16_t v);
    void WriteUShort(uint16_t v);
    void WriteInt(int32_t v);
    void WriteUInt(uint32_t v);
    void WriteInt64(int64_t v);
    void WriteFloat(float v);
    void WriteNum(double v);
    // Outside the signed 48-bit range: an Overflow failure, nothing written.
    void WriteInt48(int64_t v);
    // The 64-bit pattern as unsigned base-128: a negative value takes 10 bytes.
    void WriteVarInt(int64_t v);
    void WriteString(std::string_view utf8);
    // More than 65535 bytes: an ArgumentOutOfRange failure, nothing written.
    void WriteBytes(const Bytes* bytes);
    // The first Position() bytes of `other`; null appends nothing.
    void WriteByteArray(const ByteArray* other);

private:
    // Moves the position `width` forward and answers where it was.
    int32_t advance(int64_t width);
    // Makes room for `count` bytes at the position (growing the array), or fails without writing.
    void reserve(int64_t count);
    void writeRaw(const uint8_t* bytes, int64_t count);
    template <class T>
    T readFixed();
    template <class T>
    void writeFixed(T v);

    core::Ref<Bytes> data_;  // backing array; its length is the capacity
    int32_t pos_ = 0;        // where the next read or write starts
};

}  // namespace tarvix::bridge
