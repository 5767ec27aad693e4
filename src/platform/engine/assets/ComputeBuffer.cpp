/*
 * Keeps a fixed number of 4-vectors that callers replace as a whole. The constructor sets the
 * entry count, and SetData accepts only a vector of the current length.
 */
#include "platform/engine/assets/ComputeBuffer.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(ComputeBuffer, "Engine.ComputeBuffer", core::Object)

ComputeBuffer::ComputeBuffer(int32_t count, int32_t stride, std::string name)
    : m_stride(stride), m_name(std::move(name)) {
    if (count < 1 || stride < 4 || stride > 2048) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a compute buffer needs 1 or more entries of 4 to 2048 bytes, not " +
                                  std::to_string(count) + " of " + std::to_string(stride));
    }
    // Each entry is one Vector4 whatever the stride, which is only stored: 10 entries of stride 4
    // still make 10 vectors.
    m_entries.assign(static_cast<size_t>(count), core::Vector4(0, 0, 0, 0));
}

void ComputeBuffer::SetData(std::vector<core::Vector4> entries) {
    // Compared with the current length, so after Release only an empty vector is accepted and the
    // buffer stays invalid.
    if (entries.size() != m_entries.size()) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "a compute buffer of " + std::to_string(m_entries.size()) +
                                  " entries takes as many, not " + std::to_string(entries.size()));
    }
    m_entries = std::move(entries);
}

}  // namespace tarvix::engine
