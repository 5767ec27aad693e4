// ByteBuffer: growth by granularity, little-endian numbers, zero-filled short reads.
#include "resources/buffer/ByteBuffer.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::resources {

// Stores numbers and raw bytes in one array, with a read position that stays between zero and the
// write position. Writes first make room and then advance the write position; reads advance only
// over bytes that exist and fill the rest with zeros. Storage may be adopted from a caller, and it
// is replaced by a larger array when a write does not fit.
ByteBuffer::ByteBuffer() = default;

ByteBuffer::ByteBuffer(ByteArrayRef data, bool exlusive) {
    if (exlusive) {
        Monopolize(std::move(data), 0);
    } else {
        Reset(data);
    }
}

void ByteBuffer::Monopolize(ByteArrayRef data, int32_t length) {
    const int32_t capacity = data ? data->Length() : 0;
    m_arrBytes = std::move(data);
    m_readPosition = 0;
    // A length of zero, a negative one or one beyond the array makes the whole array readable.
    m_writePosition = (length <= 0 || length > capacity) ? capacity : length;
}

void ByteBuffer::Reset(std::span<const uint8_t> data) {
    m_readPosition = 0;
    m_writePosition = 0;
    if (!data.empty()) WriteBytes(data);
}

void ByteBuffer::Reset(const ByteArrayRef& data) {
    Reset(data ? std::span<const uint8_t>(data->begin(), static_cast<size_t>(data->Length()))
               : std::span<const uint8_t>());
}

void ByteBuffer::Shrink() {
    if (m_readPosition <= 0) return;
    const int32_t unreadCount = UnReadCount();
    // The two ranges may overlap, which memmove allows and memcpy does not.
    if (unreadCount > 0) std::memmove(data(), data() + m_readPosition, static_cast<size_t>(unreadCount));
    m_readPosition = 0;
    m_writePosition = unreadCount;
}

void ByteBuffer::grow(int32_t size) {
    const int32_t capacity = Capacity();
    const int64_t need = int64_t{m_writePosition} + size - capacity;
    const int64_t step = m_granularity > 0 ? m_granularity : defaultGranularity;
    // With capacity 32, write position 30 and size 10, need is 8 and one step gives 64. A need of
    // exactly 32 adds two steps, giving 96, so there is spare room after each growth. The sums are
    // 64-bit so that the limit check sees the true size.
    const int64_t grown = capacity + (need / step + 1) * step;
    if (grown > std::numeric_limits<int32_t>::max())
        throw core::Exception(core::ExceptionKind::Overflow, "ByteBuffer capacity over 2 GiB");
    auto larger = core::MakeRef<ByteArrayData>(static_cast<int32_t>(grown));
    if (m_writePosition > 0) std::memcpy(larger->begin(), data(), static_cast<size_t>(m_writePosition));
    // Other holders of an adopted array keep the old one; writes from here on no longer reach
    // them.
    m_arrBytes = std::move(larger);
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> v, int32_t offset, int32_t size) {
    const int64_t length = static_cast<int64_t>(v.size());
    if (offset < 0 || offset > length) return;
    int64_t count = size < 1 ? length : size;
    // For 10 bytes with offset 4 and size 0, count starts at 10 and is cut to the 6 that remain.
    count = std::min<int64_t>(count, length - offset);
    if (count <= 0) return;
    requireSpace(static_cast<int32_t>(count));
    std::memcpy(data() + m_writePosition, v.data() + offset, static_cast<size_t>(count));
    m_writePosition += static_cast<int32_t>(count);
}

uint64_t ByteBuffer::readShort(int width) {
    const int available = std::max(0, std::min(width, UnReadCount()));
    const uint8_t* in = data() + m_readPosition;
    uint64_t v = 0;
    // With only 0x34 0x12 left, a four-byte read gives 0x1234: the missing high bytes stay zero
    // and the read position stops at the end.
    for (int i = 0; i < available; ++i) v |= uint64_t{in[i]} << (8 * i);
    m_readPosition += available;
    return v;
}

int32_t ByteBuffer::InternalRead(uint8_t* buffer, int32_t need) {
    if (need <= 0) return 0;
    const int32_t copied = std::min(need, UnReadCount());
    if (copied > 0) std::memcpy(buffer, data() + m_readPosition, static_cast<size_t>(copied));
    std::memset(buffer + copied, 0, static_cast<size_t>(need - copied));
    m_readPosition += copied;
    return copied;
}

ByteArrayRef ByteBuffer::ReadBytes(int32_t len) {
    auto bytes = core::MakeRef<ByteArrayData>(std::max(len, 0));
    // A negative len gives an empty array, since InternalRead returns before touching it.
    InternalRead(bytes->begin(), len);
    return bytes;
}

std::span<const uint8_t> ByteBuffer::unread() const {
    if (UnReadCount() <= 0) return {};
    return {data() + m_readPosition, static_cast<size_t>(UnReadCount())};
}

void ByteBuffer::clampReadPosition(int32_t value) {
    if (value > m_writePosition) engine::EngineLog::LogAssertion("ByteBuffer set ReadPosition over bound");
    m_readPosition = std::clamp(value, 0, m_writePosition);
}

}  // namespace tarvix::resources
