// LineLinker: a line renderer's two points kept on two objects.
#pragma once

#include <array>

#include "platform/core/Vector3.hpp"
#include "platform/engine/LineRenderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// Every frame with both ends set, the line on the same object runs between their world positions.
// Main thread only.
class LineLinker final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LineLinker)

public:
    LineLinker() = default;

    core::Ref<engine::Transform> from;
    core::Ref<engine::Transform> to;
    core::Ref<engine::LineRenderer> m_line;  // on the same object, taken at creation
    std::array<core::Vector3, 2> m_ps{};     // the two points

private:
    void Awake() override;
    void Update() override;
};

}  // namespace tarvix::world
