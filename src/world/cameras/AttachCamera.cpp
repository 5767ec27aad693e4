/*
 * Drives a camera rig that stays at a captured rest position during battle and plays animation
 * clips on request. LateUpdate passes that position to the steps inherited from CameraRig. Clips
 * are cached by bundle and clip name; a missing one is loaded asynchronously and reaches
 * AcceptClip, which stores and plays it. The loader helper is held from Awake to OnDestroy.
 */
#include "world/cameras/AttachCamera.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(AttachCamera, "AttachCamera", CameraRig)

namespace {

using engine::EngineObject;

}  // namespace

void AttachCamera::Awake() {
    // Awake is public and may run again; the test keeps a helper already held from being replaced
    // without being put back.
    if (!resHelper) resHelper = resources::ResHelper::Get();
    CameraRig::Awake();
}

void AttachCamera::OnDestroy() {
    if (resHelper) resources::ResHelper::Put(resHelper);
    resHelper = nullptr;
}

void AttachCamera::SetInBattle(bool inBattle) {
    m_bIsInBattle = inBattle;
    // The position is captured when switching off as well, so place the rig before calling this.
    m_tTargetPos = tf->Position();
}

void AttachCamera::SetTarget(engine::Transform* target) { SetInBattle(EngineObject::IsAlive(target)); }

void AttachCamera::LateUpdate() {
    if (!m_bIsInBattle) return;
    const float now = engine::Time::ScaledTime();
    // Queued steps come first because they set the target and start time that EaseTurn reads in
    // the same frame.
    ApplyQueuedSteps();
    Follow(m_tTargetPos, now);
    EaseTurn(now);
}

void AttachCamera::PlayAnimation(engine::Animation* anim, const std::string& abName,
                                 const std::string& animName) {
    if (!EngineObject::IsAlive(anim))
        throw core::Exception(core::ExceptionKind::NullReference,
                              "PlayAnimation needs an animation component (SetCamera gives the camera's)");
    if (PlayCached(*anim, clips[abName], animName)) return;
    if (!resHelper) return;
    // Loading can outlast the rig or the component, so the callback holds both weakly and checks
    // them again when the assets arrive.
    const core::WeakRef<AttachCamera> self(this);
    const core::WeakRef<engine::Animation> target(anim);
    resHelper->AsyncLoadAnima(
        abName, animName,
        [self, target, abName, animName](const resources::ResHelper::Assets& assets) {
            const core::Ref<AttachCamera> rig = self.Lock();
            return EngineObject::IsAlive(rig.get()) &&
                   rig->AcceptClip(target.Lock().get(), abName, animName, assets);
        },
        nullptr);
}

bool AttachCamera::AcceptClip(engine::Animation* anim, const std::string& abName, const std::string& animName,
                              const resources::ResHelper::Assets& assets) {
    if (assets.empty() || !EngineObject::IsAlive(anim)) return false;
    ClipMap& map = clips[abName];
    // Two requests made before the first load ends both arrive here. The second is refused, so it
    // neither replaces nor restarts the clip.
    if (map.contains(animName)) return false;
    auto* loaded = dynamic_cast<engine::AnimationClip*>(assets.front().get());
    if (!EngineObject::IsAlive(loaded)) return false;
    const core::Ref<EngineObject> copy = EngineObject::Instantiate(*loaded);
    core::Ref<engine::AnimationClip> clip(static_cast<engine::AnimationClip*>(copy.get()));
    map[animName] = clip;
    // The clip is added under its own name, not animName, because PlayClip rewinds the state by
    // that name.
    anim->AddClip(clip, clip->Name());
    PlayClip(*anim, *clip);
    return true;
}

void AttachCamera::PlayCameraAnimation(const std::string& abName, const std::string& animName) {
    PlayAnimation(_animation.get(), abName, animName);
}

void AttachCamera::PlayRootCameraAnimation(const std::string& abName, const std::string& animName) {
    (void)abName;
    (void)animName;
}

}  // namespace tarvix::world
