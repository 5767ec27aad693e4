// AttachCamera: the script-driven camera rig of the battle scenes.
#pragma once

#include <string>

#include "resources/scripts/ResHelper.hpp"
#include "world/cameras/CameraRig.hpp"

namespace tarvix::world {

// While battle mode is on, the late step holds the rig at the rest position captured when battle
// mode was set, applies the queued steps, shakes it on request and eases its turns; clips play on
// demand, loaded through the rig's loader helper on first use. Main thread only.
class AttachCamera final : public CameraRig {
    TARVIX_OBJECT(AttachCamera)

public:
    AttachCamera() = default;

    // Battle mode on or off; the rest position becomes the rig's current one.
    void SetInBattle(bool inBattle);
    // Battle mode = (target not null); the rest position becomes the rig's current one.
    void SetTarget(engine::Transform* target);
    // Queues a step unless the angle is 0.
    void Rotate(int32_t axis, float angle, int32_t space) { QueueStep(axis, angle, space); }
    // Plays clip animName of bundle abName on `anim`, loading it on first use; a null component
    // fails with a null reference.
    void PlayAnimation(engine::Animation* anim, const std::string& abName, const std::string& animName);
    void PlayCameraAnimation(const std::string& abName, const std::string& animName);
    void PlayRootCameraAnimation(const std::string& abName, const std::string& animName);
    void ExecLateUpdate() { LateUpdate(); }

    // The engine's steps, public so that scripts can run them too.
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}
    void LateUpdate() override;
    void OnDestroy() override;

    core::Ref<resources::ResHelper> resHelper;  // loader helper, from creation to destruction
    bool m_bIsInBattle = false;                 // the late step runs only while set
    core::Vector3 m_tTargetPos{};               // rest position

private:
    // Caches and plays a copy of the loaded clip; false (not kept) when the rig is gone, nothing
    // arrived or the clip was cached meanwhile.
    bool AcceptClip(engine::Animation* anim, const std::string& abName, const std::string& animName,
                    const resources::ResHelper::Assets& assets);
};

}  // namespace tarvix::world
