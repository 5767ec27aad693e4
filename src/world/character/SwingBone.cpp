/*
 * Gives a chain of bones a trailing motion on top of its animation. Start links the swing bones of
 * the direct children into m_Bones and clears their root mark; LateUpdate then runs on the root
 * alone and UpdateBone recurses from parent to child. m_LastPos and m_LastRot carry the state from
 * one frame to the next.
 */
#include "world/character/SwingBone.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SwingBone, "SwingBone", engine::ScriptBehaviour)

namespace {

using core::Quaternion;
using core::Vector3;

// Clamped because a long frame would overshoot the blend: 7 per second over 0.02 s gives 0.14,
// over 0.2 s it gives 1.4, cut to 1.
float rate(float perSecond, float dt) { return std::clamp(perSecond * dt, 0.0f, 1.0f); }

}  // namespace

void SwingBone::Start() {
    baseTransform = core::Ref<engine::Transform>(GetTransform());
    for (int32_t i = 0; i < baseTransform->ChildCount(); ++i) {
        engine::GameObject* child = baseTransform->GetChild(i)->GetGameObject();
        core::Ref<SwingBone> bone(child->GetComponent<SwingBone>());
        if (!bone) {
            bone = child->AddComponent<SwingBone>();
            bone->drag = drag;
            bone->angelDrag = angelDrag;
        }
        bone->IsRoot = false;
        m_Bones.push_back(std::move(bone));
    }
}

void SwingBone::LateUpdate() {
    if (IsRoot) UpdateBone(engine::Time::DeltaTime());
}

void SwingBone::UpdateBone(float dt) {
    if (!engine::EngineObject::IsAlive(baseTransform.get())) return;
    engine::Transform& bone = *baseTransform;
    // An identity m_LastRot counts as no history, so the animated rotation is then taken as it is.
    if (!(m_LastRot == Quaternion::Identity()))
        bone.SetRotation(Quaternion::Lerp(m_LastRot, bone.Rotation(), rate(angelDrag, dt)));
    const Quaternion current = bone.Rotation();
    const Vector3 position = bone.Position();
    if (!(m_LastRot == current)) {
        if (!(m_LastPos == Vector3::Zero()) && !(m_LastPos == position)) {
            const Vector3 parent = bone.Parent() ? bone.Parent()->Position() : Vector3::Zero();
            const Vector3 c = position - parent;
            // Half of the way the bone moved relative to its parent's present position, pointing
            // back to where it was. At 0.02 s a frame the cap is 0.022 units.
            Vector3 v = ((m_LastPos - parent) - c) * 0.5f;
            const float cap = 1.1f * dt;
            if (v.Magnitude() > cap) v = v.Normalized() * cap;
            const Quaternion q = Quaternion::FromToRotation(c, c + v) * current;
            // The full swing is stored, while the bone shows it already blended back towards
            // current.
            m_LastRot = q;
            bone.SetRotation(Quaternion::Lerp(q, current, rate(drag, dt)));
        } else {
            m_LastRot = current;
        }
    }
    m_LastPos = position;
    for (const core::Ref<SwingBone>& child : m_Bones) {
        if (affectChild) {
            child->affectChild = affectChild;
            child->drag = drag;
            child->angelDrag = angelDrag;
        }
        child->UpdateBone(dt);
    }
}

}  // namespace tarvix::world
