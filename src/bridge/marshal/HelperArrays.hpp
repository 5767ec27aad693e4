// HelperArrays: framework arrays made for an element type known only at run time.
#pragma once

#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

class HelperArrays {
public:
    HelperArrays() = delete;

    // A new Array<T> of `length` default elements, T the element kind of `elementType`: the
    // primitives and text, the vector, quaternion and colour values, and the root object type;
    // object references typed by any other class, interface or object kind; the 32-bit values of an
    // enumeration. Any other element type (another value record) is an Argument failure naming it.
    static core::Ref<core::ArrayBase> make(const core::Type& elementType, int32_t length);
};

}  // namespace tarvix::bridge
