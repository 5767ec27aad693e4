// LuaByteBuffer: construction and the identity equality of held arrays.
#include "script_api/helpers/LuaByteBuffer.hpp"

#include <algorithm>

#include "platform/core/Exception.hpp"

namespace tarvix::script_api {

// Holds a shared byte array and compares holders by which array they hold, not by the bytes in it.
// One constructor copies the caller's bytes into a new array, the other shares the array it is
// given. Holders that are equal also hash alike, since the hash comes from the array.
TARVIX_DEFINE_TYPE(LuaByteBuffer, "LuaByteBuffer", core::Object)

LuaByteBuffer::LuaByteBuffer(const uint8_t* source, int32_t length) : buffer(core::MakeRef<Bytes>(length)) {
    if (length > 0 && !source)
        throw core::Exception(core::ExceptionKind::Argument, "LuaByteBuffer: no bytes to copy");
    if (length > 0) std::copy(source, source + length, buffer->begin());
}

LuaByteBuffer::LuaByteBuffer(core::Ref<Bytes> bytes) : buffer(std::move(bytes)) {}

bool LuaByteBuffer::Equals(const core::Object* other) const {
    const auto* holder = dynamic_cast<const LuaByteBuffer*>(other);
    // Without an array a holder equals nothing here, not even itself, whereas Same counts two such
    // holders as equal.
    return holder && holder->buffer && holder->buffer == buffer;
}

int32_t LuaByteBuffer::GetHashCode() const { return buffer ? buffer->core::Object::GetHashCode() : 0; }

bool LuaByteBuffer::Same(const LuaByteBuffer* a, const LuaByteBuffer* b) {
    if (a == b) return true;
    if (!a) return !b->buffer;
    if (!b) return !a->buffer;
    return a->buffer == b->buffer;
}

}  // namespace tarvix::script_api
