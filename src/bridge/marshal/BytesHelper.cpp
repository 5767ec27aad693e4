// BytesHelper: little-endian stores and loads with a range check.
#include "bridge/marshal/BytesHelper.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Copies numbers between typed values and their little-endian bytes in an array. Stores and loads
// both begin with checkRange, which adds in 64 bits: an offset near the int32 maximum plus the
// width would overflow in 32 bits, but here it compares correctly against the length. With 10
// bytes, a 4-byte value fits at 6 and fails at 7.
void checkRange(const core::Array<uint8_t>& bytes, int32_t p, size_t width) {
    if (p < 0 || static_cast<int64_t>(p) + static_cast<int64_t>(width) > bytes.Length())
        throw core::Exception(core::ExceptionKind::IndexOutOfRange,
                              "Index was outside the bounds of the array: " + std::to_string(width) +
                                  " bytes at " + std::to_string(p) + " of " + std::to_string(bytes.Length()));
}

template <class T>
void store(core::Array<uint8_t>& bytes, int32_t p, T v) {
    // Checked before the pointer is formed, so a failing store leaves the array untouched.
    checkRange(bytes, p, sizeof v);
    uint8_t* target = bytes.begin() + p;
    // memcpy because p can be any offset, and writing through a cast pointer would need an aligned
    // address.
    std::memcpy(target, &v, sizeof v);
    // Reversed on big-endian machines only, so the stored layout is the same everywhere: the
    // int32_t 0x01020304 becomes 04 03 02 01.
    if constexpr (std::endian::native == std::endian::big) std::reverse(target, target + sizeof v);
}

}  // namespace

void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int64_t v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int32_t v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, uint32_t v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, float v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, double v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int16_t v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, uint16_t v) { store(bytes, p, v); }
void BytesHelper::MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int8_t v) { store(bytes, p, v); }

template <class T>
T BytesHelper::FromBytes(const core::Array<uint8_t>& bytes, int32_t p) {
    checkRange(bytes, p, sizeof(T));
    // The bytes go through a local buffer so that the big-endian reversal does not alter the
    // source array.
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, bytes.begin() + p, sizeof raw);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof raw);
    T v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

// The template body lives in this source file, so other sources can link only against the types
// instantiated here; loading a further type needs its own line.
template uint8_t BytesHelper::FromBytes<uint8_t>(const core::Array<uint8_t>&, int32_t);
template int8_t BytesHelper::FromBytes<int8_t>(const core::Array<uint8_t>&, int32_t);
template int16_t BytesHelper::FromBytes<int16_t>(const core::Array<uint8_t>&, int32_t);
template uint16_t BytesHelper::FromBytes<uint16_t>(const core::Array<uint8_t>&, int32_t);
template int32_t BytesHelper::FromBytes<int32_t>(const core::Array<uint8_t>&, int32_t);
template uint32_t BytesHelper::FromBytes<uint32_t>(const core::Array<uint8_t>&, int32_t);
template int64_t BytesHelper::FromBytes<int64_t>(const core::Array<uint8_t>&, int32_t);
template uint64_t BytesHelper::FromBytes<uint64_t>(const core::Array<uint8_t>&, int32_t);
template float BytesHelper::FromBytes<float>(const core::Array<uint8_t>&, int32_t);
template double BytesHelper::FromBytes<double>(const core::Array<uint8_t>&, int32_t);

}  // namespace tarvix::bridge
