// Util: the legacy animation helpers.
#include "platform/core/Exception.hpp"
#include "platform/engine/Animation.hpp"
#include "shell/util/RequireAlive.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {
// Throws through RequireAlive with the operation named in the message, so callers can dereference
// the pointer afterwards.
void requireAnimation(const engine::Animation* anim, const char* operation) {
    RequireAlive(anim, operation, "animation component");
}
}  // namespace

void Util::PlayAnimation(engine::Animation* anim, engine::AnimationClip* clip) {
    requireAnimation(anim, "PlayAnimation");
    if (!clip) throw core::Exception(core::ExceptionKind::NullReference, "PlayAnimation: the clip is null");
    // The clip is added under its own name before Play asks for that same name.
    anim->AddClip(clip, clip->Name());
    anim->SetClip(clip);
    anim->Play(clip->Name());
    anim->SetTime(0);
}

void Util::RemoveAnimation(engine::Animation* anim, const std::string& name) {
    requireAnimation(anim, "RemoveAnimation");
    // Looking the name up first turns the removal of an unknown clip into a no-op.
    if (anim->GetClip(name)) anim->RemoveClip(name);
}

}  // namespace tarvix::shell
