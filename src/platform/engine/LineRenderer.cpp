/*
 * Registers the line as a component during static initialisation and gives checked access to its
 * points. The declared properties include the number of points but not the points themselves. Only
 * SetPositionCount and SetPositions change the length of the list.
 */
#include "platform/engine/LineRenderer.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(LineRenderer, "Engine.LineRenderer", Renderer)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<LineRenderer>();
    detail::MemberDecl<LineRenderer>()
        .Property("positionCount", &LineRenderer::PositionCount, &LineRenderer::SetPositionCount)
        .Property("startWidth", &LineRenderer::StartWidth, &LineRenderer::SetStartWidth)
        .Property("endWidth", &LineRenderer::EndWidth, &LineRenderer::SetEndWidth)
        .Property("useWorldSpace", &LineRenderer::UseWorldSpace, &LineRenderer::SetUseWorldSpace);
    return true;
}();
}  // namespace

void LineRenderer::SetPositionCount(int32_t count) {
    // Must come before the cast: -1 as size_t is the largest possible size, and resize would fail
    // with a standard library exception instead of this one.
    if (count < 0) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a line needs 0 or more points, not " + std::to_string(count));
    }
    m_positions.resize(static_cast<size_t>(count));
}

// Valid indices run from 0 to the count minus 1, so a line of 3 points rejects index 3 and an
// empty line rejects every index.
void LineRenderer::CheckIndex(int32_t index) const {
    if (index < 0 || index >= PositionCount()) {
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            "point " + std::to_string(index) + " of a line of " + std::to_string(PositionCount()));
    }
}

core::Vector3 LineRenderer::GetPosition(int32_t index) const {
    CheckIndex(index);
    return m_positions[static_cast<size_t>(index)];
}

// Does not grow the line: a new one has no points, so SetPositionCount or SetPositions has to come
// first.
void LineRenderer::SetPosition(int32_t index, const core::Vector3& position) {
    CheckIndex(index);
    m_positions[static_cast<size_t>(index)] = position;
}

}  // namespace tarvix::engine
