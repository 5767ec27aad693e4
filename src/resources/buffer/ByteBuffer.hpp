// ByteBuffer: growable little-endian byte buffer with separate read and write positions.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "platform/core/Array.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::resources {

using ByteArrayData = core::Array<uint8_t>;
using ByteArrayRef = core::Ref<ByteArrayData>;

// Reads past the written data yield zero bytes instead of failing. An adopted array is shared, not
// copied. One thread at a time; no lock.
class ByteBuffer {
public:
    static constexpr int32_t defaultGranularity = 32;

    ByteBuffer();
    // exlusive: adopt `data` as the storage; otherwise copy it as Reset does.
    ByteBuffer(ByteArrayRef data, bool exlusive);

    // Adopts `data` without copying: read position 0, write position `length` (the array's length
    // when 0). A length beyond the array is cut to it.
    void Monopolize(ByteArrayRef data, int32_t length);
    // Both positions to 0, then a copy of `data` appended.
    void Reset(std::span<const uint8_t> data = {});
    void Reset(const ByteArrayRef& data);
    // Moves the unread bytes to the front; capacity never shrinks.
    void Shrink();
    // Makes room for `size` more bytes after the write position.
    void requireSpace(int32_t size) {
        if (int64_t{m_writePosition} + size > Capacity()) grow(size);
    }

    void WriteByte(uint8_t v) { writeLittleEndian(v, 1); }
    void WriteUShort(uint16_t v) { writeLittleEndian(v, 2); }
    void WriteShort(int16_t v) { WriteUShort(static_cast<uint16_t>(v)); }
    void WriteUInt(uint32_t v) { writeLittleEndian(v, 4); }
    void WriteInt(int32_t v) { WriteUInt(static_cast<uint32_t>(v)); }
    void WriteULong(uint64_t v) { writeLittleEndian(v, 8); }
    void WriteDouble(double v) { writeLittleEndian(std::bit_cast<uint64_t>(v), 8); }
    // Appends bytes from `offset`; a size below 1 means all, a size past the end is cut to it.
    void WriteBytes(std::span<const uint8_t> v, int32_t offset = 0, int32_t size = 0);
    void InternalWirte(std::span<const uint8_t> v, int32_t offset, int32_t count) {
        WriteBytes(v, offset, count);
    }

    uint8_t ReadByte() { return static_cast<uint8_t>(readLittleEndian(1)); }
    uint16_t ReadUShort() { return static_cast<uint16_t>(readLittleEndian(2)); }
    int16_t ReadShort() { return static_cast<int16_t>(ReadUShort()); }
    uint32_t ReadUInt() { return static_cast<uint32_t>(readLittleEndian(4)); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadUInt()); }
    uint64_t ReadULong() { return readLittleEndian(8); }
    double ReadDouble() { return std::bit_cast<double>(readLittleEndian(8)); }
    // Copies min(need, unread) bytes into `buffer`, zeroes the rest of its first `need` bytes;
    // returns the count copied.
    int32_t InternalRead(uint8_t* buffer, int32_t need);
    int32_t ReadBytes(uint8_t* bytes, int32_t len) { return InternalRead(bytes, len); }
    ByteArrayRef ReadBytes(int32_t len);

    // The storage itself (may be longer than the data, and absent).
    const ByteArrayRef& Bytes() const { return m_arrBytes; }
    uint8_t* data() { return m_arrBytes ? m_arrBytes->begin() : nullptr; }
    const uint8_t* data() const { return m_arrBytes ? m_arrBytes->begin() : nullptr; }
    // The unread bytes.
    std::span<const uint8_t> unread() const;
    int32_t UnReadCount() const { return m_writePosition - m_readPosition; }
    int32_t Capacity() const { return m_arrBytes ? m_arrBytes->Length() : 0; }

    int32_t ReadPosition() const { return m_readPosition; }
    // Clamped to [0, WritePosition]; a value beyond logs "ByteBuffer set ReadPosition over bound".
    void ReadPosition(int32_t value) {
        if (value >= 0 && value <= m_writePosition) {
            m_readPosition = value;
        } else {
            clampReadPosition(value);
        }
    }
    int32_t WritePosition() const { return m_writePosition; }
    // Clamped to [0, capacity]; the read position follows when it would pass it.
    void WritePosition(int32_t value) {
        m_writePosition = std::clamp(value, 0, Capacity());
        m_readPosition = std::min(m_readPosition, m_writePosition);
    }
    int32_t Granularity() const { return m_granularity; }
    void Granularity(int32_t value) { m_granularity = value; }

private:
    void grow(int32_t size);
    void clampReadPosition(int32_t value);
    uint64_t readLittleEndian(int width) {
        if (UnReadCount() < width) return readShort(width);
        const uint8_t* in = data() + m_readPosition;
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= uint64_t{in[i]} << (8 * i);
        m_readPosition += width;
        return v;
    }
    uint64_t readShort(int width);
    void writeLittleEndian(uint64_t v, int width) {
        requireSpace(width);
        uint8_t* out = data() + m_writePosition;
        for (int i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
        m_writePosition += width;
    }

    ByteArrayRef m_arrBytes;      // storage; its length is the capacity; absent until the first write
    int32_t m_readPosition = 0;   // next byte to read
    int32_t m_writePosition = 0;  // end of the written data
    int32_t m_granularity = 0;    // growth step in bytes; 0 or less means 32
};

}  // namespace tarvix::resources
