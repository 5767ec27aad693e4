// SwingBone: lagging secondary motion for a chain of bones (hair, cloth, tails).
#pragma once

#include <vector>

#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// On its first frame a bone takes the swing bones of its direct children (adding them with its own
// rates), so a whole chain forms below the root; after all updates of each frame the root updates
// the chain. A bone swings only while its animated rotation changes and its position moves; the
// offset it follows is capped at 1.1 units a second. Main thread only.
class SwingBone final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SwingBone)

public:
    SwingBone() = default;

    bool IsRoot = true;                          // only a root runs the late step
    core::Ref<engine::Transform> baseTransform;  // the bone, set on the first frame
    core::Vector3 m_LastPos{};                   // position at the end of the last update
    core::Quaternion m_LastRot{};                // the lagged rotation of the last update
    std::vector<core::Ref<SwingBone>> m_Bones;   // the swing bones of the direct children
    float drag = 7;                              // follow rate of the swing
    float angelDrag = 15;     // return rate towards the animated rotation (name kept for compatibility)
    bool affectChild = true;  // copy the three tuning values down the chain

private:
    void Start() override;
    void LateUpdate() override;
    void UpdateBone(float dt);
};

}  // namespace tarvix::world
