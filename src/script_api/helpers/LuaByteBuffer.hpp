// LuaByteBuffer: a holder of one byte array, handed to script callbacks as one object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::script_api {

// Two holders are equal when they hold the same array (identity, not content). Not created by the
// framework itself.
class LuaByteBuffer final : public core::Object {
    TARVIX_OBJECT(LuaByteBuffer)

public:
    using Bytes = core::Array<uint8_t>;

    // A new array with a copy of `length` bytes at `source` (`source` may be null only for length 0).
    LuaByteBuffer(const uint8_t* source, int32_t length);
    // Holds `bytes` itself, not a copy; null holds no array.
    explicit LuaByteBuffer(core::Ref<Bytes> bytes);

    core::Ref<Bytes> buffer;  // the held array, or null

    // True for another holder of the same (present) array.
    bool Equals(const core::Object* other) const override;
    // The identity hash of the held array; 0 without one.
    int32_t GetHashCode() const override;

    // The == of holders: both absent, the same holder, or the same array; an absent holder equals one
    // that holds no array.
    static bool Same(const LuaByteBuffer* a, const LuaByteBuffer* b);
};

}  // namespace tarvix::script_api
