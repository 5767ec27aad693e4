/*
 * Drives an endless strip from one per-frame update: the camera root advances along z, and once it
 * has covered the strip length, it and the listed actors jump back together. Update first
 * refreshes two throttled results, whether a live monster is near enough to halt and how the
 * heroes rank by z; only an unhalted frame goes on to scroll and tick the spawn timer. Creating
 * monsters is left to the script, which hears of ticks and walking changes through the callback.
 * Update does nothing until Init has supplied a live field point root and exploration is switched
 * on.
 */
#include "world/field/FieldLogicSceneEx.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "world/field/HeroActorEx.hpp"
#include "world/field/LevelGlobalKeys.hpp"
#include "world/field/MonsterActorEx.hpp"
#include "world/math/PlanarMath.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(FieldLogicSceneEx, "FieldLogicSceneEx", engine::ScriptBehaviour)

namespace {

using engine::EngineObject;

// States other than Dead count as alive, Hurt and None included, so a nearby monster goes on
// halting the camera until the scripts sync it to Dead.
bool isAlive(const ActorEx& actor) { return actor.mCurState != SceneObjStateEx::Dead; }

void eraseFirst(ActorList& list, const ActorEx* actor) {
    const int32_t index = list.IndexOf(core::Ref<ActorEx>(const_cast<ActorEx*>(actor)));
    if (index >= 0) list.RemoveAt(index);
}

}  // namespace

void FieldLogicSceneEx::Awake() {
    const int32_t halt = LevelGlobalKeys::Integer("cameraAttackDistance");
    // Squared once here so that the halt check can compare squared distances without taking a
    // root: a setting of 8 is kept as 64.
    mCameraAttackDistance = static_cast<double>(halt * halt);
    mCameraMoveSpeed = static_cast<float>(LevelGlobalKeys::Integer("cameraMoveSpeed"));
}

void FieldLogicSceneEx::Init(engine::Transform* fieldPointRootTrans, engine::Transform* pointRootTrans,
                             engine::Transform* cameraRootTrans, engine::Camera* camera, float nSceneLen) {
    mFieldPointRootTransform = core::Ref<engine::Transform>(fieldPointRootTrans);
    mPointRootTransform = core::Ref<engine::Transform>(pointRootTrans);
    mCameraRootTransform = core::Ref<engine::Transform>(cameraRootTrans);
    mCamera = core::Ref<engine::Camera>(camera);
    mSceneLen = nSceneLen;
    if (cameraRootTrans) mInitCameraPos = cameraRootTrans->Position();
}

void FieldLogicSceneEx::SetCallBack(core::Ref<bridge::LuaFunction> callBack) {
    mCallBack.Set(std::move(callBack));
}

void FieldLogicSceneEx::StartExplore() {
    // Zero makes the next spawn tick due at once instead of after the rest of an earlier interval.
    mCreateMonsterTime = 0;
    mIsExplore = true;
}

void FieldLogicSceneEx::StopExplore() {
    mCreateMonsterTime = 0;
    // Cleared without telling the script; if all heroes walk after a restart, the change counts as
    // new and is sent again.
    mIsCurHeroMoveAudio = false;
    mIsExplore = false;
}

core::Vector3 FieldLogicSceneEx::GetFieldPathCenter() const {
    return EngineObject::IsAlive(mFieldPointRootTransform.get()) ? mFieldPointRootTransform->Position()
                                                                 : core::Vector3::Zero();
}

void FieldLogicSceneEx::CreateActor(int32_t nType, engine::GameObject* root) {
    if (!EngineObject::IsAlive(root)) return;
    if (nType == 2) {
        mMonsterActorList->Add(root->AddComponent<MonsterActorEx>());
    } else if (nType == 1) {
        mHeroActorList->Add(root->AddComponent<HeroActorEx>());
    }
}

void FieldLogicSceneEx::DestoryActor(engine::Transform* root) {
    for (ActorList* list : {mHeroActorList.get(), mMonsterActorList.get()}) {
        const auto& items = list->Items();
        const auto found = std::find_if(items.begin(), items.end(), [root](const core::Ref<ActorEx>& actor) {
            return actor->GetTransform() == root;
        });
        if (found == items.end()) continue;
        // Copied before the removal, which invalidates the iterator and drops the list's own
        // reference; Destroy then still has an object to work on.
        const core::Ref<ActorEx> actor = *found;
        list->RemoveAt(static_cast<int32_t>(found - items.begin()));
        EngineObject::Destroy(actor.get());
    }
}

void FieldLogicSceneEx::AddActor(ActorEx* actor) {
    if (!actor) return;
    ActorList& list = actor->IsHero() ? *mHeroActorList : *mMonsterActorList;
    const core::Ref<ActorEx> held(actor);
    if (!list.Contains(held)) list.Add(held);
}

void FieldLogicSceneEx::DelActor(ActorEx* actor) {
    if (actor) eraseFirst(actor->IsHero() ? *mHeroActorList : *mMonsterActorList, actor);
}

core::Ref<ActorList> FieldLogicSceneEx::GetActorList() const {
    auto all = core::MakeRef<ActorList>();
    for (const ActorList* list : {mHeroActorList.get(), mMonsterActorList.get()})
        for (const core::Ref<ActorEx>& actor : list->Items()) all->Add(actor);
    return all;
}

void FieldLogicSceneEx::CheckMoveAudio() {
    if (!mIsExplore || !mIsCurScene) return;
    const auto& heroes = mHeroActorList->Items();
    // std::all_of is true for an empty range, so the extra test makes a scene without heroes
    // report not walking.
    const bool walking =
        !heroes.empty() && std::all_of(heroes.begin(), heroes.end(), [](const core::Ref<ActorEx>& hero) {
            return hero->mCurState == SceneObjStateEx::Move;
        });
    if (walking == mIsCurHeroMoveAudio) return;
    // Stored before the send because the script runs inside it: a nested check sees the new value
    // and does not report it twice.
    mIsCurHeroMoveAudio = walking;
    mCallBack.Send({2, walking});
}

void FieldLogicSceneEx::CreateMonster() {
    const float now = engine::Time::ScaledTime();
    if (!mIsCurScene || !(mCreateMonsterTime < now)) return;
    // Set before the send, so a StartExplore called by the script during the tick is not
    // overwritten. Counting from now gives a late frame one tick, not a burst: after a tick at
    // 12.0 s the next is due just past 12.33 s.
    mCreateMonsterTime = now + mFrameFixedTimeTen;
    mCallBack.Send({1});
}

bool FieldLogicSceneEx::IsExitAnyMonsterAlive() const {
    const auto& monsters = mMonsterActorList->Items();
    return std::any_of(monsters.begin(), monsters.end(),
                       [](const core::Ref<ActorEx>& m) { return isAlive(*m); });
}

void FieldLogicSceneEx::Update() {
    if (!mIsExplore || !EngineObject::IsAlive(mFieldPointRootTransform.get())) return;
    // Off screen the update goes on only while a monster lives; such a scene still scrolls and
    // halts, but CreateMonster sends nothing.
    if (!mIsCurScene && !IsExitAnyMonsterAlive()) return;
    const float now = engine::Time::ScaledTime();
    if (mCheckMonsterDisTime <= now) {
        mCheckMonsterDisTime = now + mFrameFixedTimeThree;
        // Kept between checks, so the camera can react to a monster's approach or death about 0.1
        // s late.
        mbLasStopCameraMove = IsHalted(mFieldPointRootTransform->Position());
    }
    if (mCheckNavPriorityTime < now) {
        mCheckNavPriorityTime = now + mFrameFixedTimeTen;
        OrderHeroPriorities();
    }
    // Placed after both timed passes, so hero priorities stay current while the camera stands
    // still.
    if (mbLasStopCameraMove) return;
    Scroll();
    CreateMonster();
}

bool FieldLogicSceneEx::IsHalted(const core::Vector3& centre) const {
    const auto& monsters = mMonsterActorList->Items();
    // The comparison is strict: with a stored 64, a live monster 7.9 away (62.41) halts the camera
    // and one exactly 8 away does not.
    return std::any_of(monsters.begin(), monsters.end(), [&](const core::Ref<ActorEx>& monster) {
        return isAlive(*monster) && PlanarMath::SqrPlanarDistance(monster->GetTransform()->Position(),
                                                                  centre) < mCameraAttackDistance;
    });
}

void FieldLogicSceneEx::OrderHeroPriorities() {
    // Sorts a copy, because the scene's own list has to stay in insertion order.
    std::vector<core::Ref<ActorEx>> heroes = mHeroActorList->Items();
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const core::Ref<ActorEx>& a, const core::Ref<ActorEx>& b) {
                         return a->GetTransform()->Position().z < b->GetTransform()->Position().z;
                     });
    // The hero with the smallest z gets 50 and each next one 1 more: heroes at z 12, 9 and 15 get
    // 51, 50 and 52. The stable sort keeps heroes with equal z from swapping numbers between
    // passes.
    for (size_t i = 0; i < heroes.size(); ++i)
        heroes[i]->SetNavMeshObstaclePriority(50 + static_cast<int32_t>(i));
}

void FieldLogicSceneEx::Scroll() {
    if (!EngineObject::IsAlive(mCameraRootTransform.get())) return;
    float dt = engine::Time::UnscaledDeltaTime();
    // A stall longer than a second counts as one ordinary frame, so the camera does not leap
    // ahead.
    if (dt > 1) dt = mFrameFixedTime;
    core::Vector3 camera = mCameraRootTransform->Position();
    const float z = camera.z + mCameraMoveSpeed * dt;
    if (z - mInitCameraPos.z < mSceneLen) {
        camera.z = z;
        mCameraRootTransform->SetPosition(camera);
        return;
    }
    // Subtracting the length, rather than resetting to the start, keeps the overshoot: with start
    // 0, length 240 and a step from 239.9 to 240.1, the camera lands at 0.1. An actor at 245 moves
    // to 5, so distances to the camera change only by the normal step.
    camera.z = z - mSceneLen;
    mCameraRootTransform->SetPosition(camera);
    for (const ActorList* list : {mHeroActorList.get(), mMonsterActorList.get()}) {
        for (const core::Ref<ActorEx>& actor : list->Items()) {
            engine::Transform* transform = actor->GetTransform();
            transform->SetPosition(transform->Position() - core::Vector3(0, 0, mSceneLen));
        }
    }
}

void FieldLogicSceneEx::OnDestroy() {
    // Empties the lists without destroying the actors; list objects already handed out stay valid
    // but become empty.
    mHeroActorList->Clear();
    mMonsterActorList->Clear();
    mIsExplore = false;
    mFieldPointRootTransform = nullptr;
    mPointRootTransform = nullptr;
    mCamera = nullptr;
    mCameraRootTransform = nullptr;
    mCallBack.Release();
}

}  // namespace tarvix::world
