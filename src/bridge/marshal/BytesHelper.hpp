// BytesHelper: stores of a number's little-endian bytes into a byte array at a byte offset.
#pragma once

#include <cstdint>

#include "platform/core/Array.hpp"

namespace tarvix::bridge {

class BytesHelper {
public:
    // Writes the value's bytes at offset p; a range outside the array is an IndexOutOfRange failure
    // and writes nothing.
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int64_t v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int32_t v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, uint32_t v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, float v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, double v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int16_t v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, uint16_t v);
    static void MoveToBytes(core::Array<uint8_t>& bytes, int32_t p, int8_t v);

    // The value of type T whose little-endian bytes start at offset p; the same range rule.
    template <class T>
    static T FromBytes(const core::Array<uint8_t>& bytes, int32_t p);
};

}  // namespace tarvix::bridge
