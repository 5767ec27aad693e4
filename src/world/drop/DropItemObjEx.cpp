/*
 * Runs a dropped item's clip and its flight to the collect root, reporting both to a script
 * callback. PlayAnimation plays a clip the model has or loads it, in which case AcceptClip
 * finishes the work later. DoPlayAnimCallback fixes three control points and sets m_bIsBezierMove,
 * and Update moves the item until it arrives. Destroy sets m_bIsDestroy, which turns the other
 * steps into no-ops until Init clears it.
 */
#include "world/drop/DropItemObjEx.hpp"

#include <algorithm>

#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(DropItemObjEx, "DropItemObjEx", engine::ScriptBehaviour)

namespace {

using engine::EngineObject;

// Cubic Bezier point: t = 0 gives a and t = 1 gives d, while at t = 0.5 the weights are 1/8, 3/8,
// 3/8 and 1/8.
core::Vector3 cubic(const core::Vector3& a, const core::Vector3& b, const core::Vector3& c,
                    const core::Vector3& d, float t) {
    const float u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

}  // namespace

void DropItemObjEx::Awake() { m_resHelper = resources::ResHelper::Get(); }

void DropItemObjEx::Init(core::Ref<bridge::LuaFunction> tCallback, double nFlyFixedTime) {
    m_bIsDestroy = false;
    m_tCallback.Set(std::move(tCallback));
    m_nFixedMoveTime = static_cast<float>(nFlyFixedTime);
}

void DropItemObjEx::PlayAnimation(engine::Transform* model, const std::string& sAssetPath,
                                  const std::string& sAssetName) {
    PlayAnimation(model ? model->GetGameObject() : nullptr, sAssetPath, sAssetName);
}

void DropItemObjEx::PlayAnimation(engine::GameObject* model, const std::string& sAssetPath,
                                  const std::string& sAssetName) {
    if (m_bIsDestroy || !EngineObject::IsAlive(model)) return;
    if (!EngineObject::IsAlive(m_oAnimation.get())) {
        m_oAnimation = core::Ref<engine::Animation>(model->GetComponent<engine::Animation>());
        if (!m_oAnimation) m_oAnimation = model->AddComponent<engine::Animation>();
    }
    if (engine::AnimationClip* clip = m_oAnimation->GetClip(sAssetName)) {
        // Puts the model into the clip's first pose at once, before playback starts.
        clip->SampleAnimation(m_oAnimation->GetGameObject(), 0);
        m_oAnimation->Play(sAssetName);
        m_tCallback.Send({3, clip->Length()});
        return;
    }
    if (!m_resHelper) m_resHelper = resources::ResHelper::Get();  // given back by an earlier Destroy
    // A weak reference, so a pending load doesn't keep the item alive; the callback locks it and
    // reports false when the item is gone.
    const core::WeakRef<DropItemObjEx> self(this);
    m_resHelper->AsyncLoadAnima(
        sAssetPath, sAssetName,
        [self](const resources::ResHelper::Assets& assets) {
            const core::Ref<DropItemObjEx> item = self.Lock();
            return EngineObject::IsAlive(item.get()) && item->AcceptClip(assets);
        },
        nullptr);
}

bool DropItemObjEx::AcceptClip(const resources::ResHelper::Assets& assets) {
    if (m_bIsDestroy || assets.empty() || !EngineObject::IsAlive(m_oAnimation.get())) return false;
    auto* loaded = dynamic_cast<engine::AnimationClip*>(assets.front().get());
    if (!EngineObject::IsAlive(loaded)) return false;
    // The animation gets its own copy, registered under the copy's name, and the loaded asset
    // stays untouched.
    const core::Ref<EngineObject> copy = EngineObject::Instantiate(*loaded);
    auto* clip = static_cast<engine::AnimationClip*>(copy.get());
    m_oAnimation->AddClip(core::Ref<engine::AnimationClip>(clip), clip->Name());
    m_oAnimation->SetClip(core::Ref<engine::AnimationClip>(clip));
    m_oAnimation->Play();
    m_tCallback.Send({3, clip->Length()});
    return true;
}

void DropItemObjEx::SetDropItemCollectRoot(engine::GameObject* root) {
    SetDropItemCollectRoot(root ? root->GetTransform() : nullptr);
}

void DropItemObjEx::DoPlayAnimCallback() {
    if (m_bIsDestroy || !EngineObject::IsAlive(m_tDropItemCollectRoot.get())) return;
    const core::Vector3 s = GetTransform()->Position();
    const core::Vector3 d = m_tDropItemCollectRoot->Position() - s;
    m_nCurUpdateTime = 0;
    m_bIsBezierMove = true;
    const float sign = engine::Random::Range(-1.0f, 1.0f) < 0 ? -1.0f : 1.0f;
    // The side offset is at least about 1 unit either way, so the curve still bends when the root
    // is straight above or below.
    const float r2 = d.x <= 1 ? engine::Random::Range(-3.0f, -1.0f) : engine::Random::Range(1.0f, 3.0f);
    const float r3 = engine::Random::Range(3.0f, 5.1f);
    m_v0 = s;
    // Both middle points share x and y and differ in z. With s at the origin, d = (4, 1, 2), sign
    // 1, r2 = 2 and r3 = 4, m_v1 is (6, 4, -1) and m_v2 is (6, 4, 1).
    m_v1 = {s.x + d.x * sign + r2, s.y + d.y * r3, s.z - d.z / 2};
    m_v2 = {m_v1.x, m_v1.y, s.z + d.z / 2};
}

void DropItemObjEx::Update() {
    if (m_bIsDestroy || !m_bIsBezierMove) return;
    // The flight stays on and its time stands still, so it goes on from the same point if a new
    // root is set.
    if (!EngineObject::IsAlive(m_tDropItemCollectRoot.get())) return m_tCallback.Send({1});
    // A duration of 0 or less has no way to go: the item arrives at once.
    const float t = m_nFixedMoveTime > 0 ? std::min(m_nCurUpdateTime / m_nFixedMoveTime, 1.0f) : 1.0f;
    GetTransform()->SetPosition(cubic(m_v0, m_v1, m_v2, m_tDropItemCollectRoot->Position(), t));
    // Time advances after the move, so the first frame shows t = 0 and arrival is reported only
    // once the item stands on the root. With a duration of 1 and frames of 0.4 s, t runs 0, 0.4,
    // 0.8, 1. Unscaled time keeps the flight going while the game is slowed or paused.
    if (m_nCurUpdateTime < m_nFixedMoveTime) {
        m_nCurUpdateTime += engine::Time::UnscaledDeltaTime();
        return;
    }
    // Cleared before the callback runs, so a callback that starts a new flight isn't undone here.
    m_bIsBezierMove = false;
    m_tCallback.Send({2});
}

void DropItemObjEx::Destroy() {
    // Set first, so that a load arriving after this is refused by AcceptClip.
    m_bIsDestroy = true;
    m_tDropItemCollectRoot = nullptr;
    m_tCallback.Release();
    if (m_oAnimation) EngineObject::DestroyImmediate(m_oAnimation.get());
    m_oAnimation = nullptr;
    if (m_resHelper) resources::ResHelper::Put(m_resHelper);
    m_resHelper = nullptr;
}

}  // namespace tarvix::world
