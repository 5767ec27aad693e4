/*
 * Drives one field actor's search, approach and attack. While exploring, Update throttles Tick,
 * which first tests that the actor and its scene still run, then handles speed, wandering and the
 * target check in that order. The target check keeps or picks an opponent, then walks toward it or
 * signals an attack; with nobody found it ends the fight through StopFieldAttack. Results go to
 * the scripts as callback codes, and the state and cooldown they sync back steer later ticks. Init
 * must supply the scene before SyncExplore is called.
 */
#include "world/field/ActorEx.hpp"

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "world/field/FieldLogicSceneEx.hpp"
#include "world/field/LevelGlobalKeys.hpp"
#include "world/math/PlanarMath.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ActorEx, "ActorEx", engine::ScriptBehaviour)

namespace {

using engine::EngineObject;
using State = SceneObjStateEx;

core::Vector2 toVector(std::pair<float, float> pair) { return {pair.first, pair.second}; }

}  // namespace

ActorEx::ActorEx() = default;
ActorEx::~ActorEx() = default;

// --- engine callbacks ---

void ActorEx::Awake() { ReadSettings(); }

void ActorEx::ReadSettings() {
    const int32_t monsterCheck = LevelGlobalKeys::Integer("monsterMoveCheckHeroDistance");
    const int32_t heroCheck = LevelGlobalKeys::Integer("heroMoveCheckMonsterDistance");
    // Squared once here because the searches compare squared distances: a setting of 10 is stored
    // as 100.
    mCheckMonsterAttackDistance = monsterCheck * monsterCheck;
    mCheckHeroAttackDistance = heroCheck * heroCheck;
    mHeroMoveLeftDistance = LevelGlobalKeys::Integer("heroMoveLeftDistance");
    mHeroMoveRightDistance = LevelGlobalKeys::Integer("heroMoveRightDistance");
    mHeroMoveUpdateDistance = toVector(LevelGlobalKeys::Pair("heroMoveUpdateDistance"));
    mHeroMoveUpdatePathTime = toVector(LevelGlobalKeys::Pair("heroMoveUpdatePathTime"));
    mAgent = core::Ref<engine::NavAgent>(GetComponent<engine::NavAgent>());
    if (!mAgent) mAgent = GetGameObject()->AddComponent<engine::NavAgent>();
    mAgent->SetSpeed(5);
    mAgent->SetAngularSpeed(500);
    mAgent->SetAcceleration(500);
    mAgent->SetAvoidancePriority(IsMonster() ? 90 : 50);
    mAgent->SetEnabled(false);
}

void ActorEx::Start() {
    if (HasAgent()) mAgent->SetEnabled(true);
}

void ActorEx::Update() {
    if (!mIsExplore) return;
    const float now = engine::Time::ScaledTime();
    if (now < mUpdateTime) return;
    mUpdateTime = now + mFrameFixedTime;
    Tick();
}

void ActorEx::Tick() {
    if (mCurState == State::Dead) {
        ClearFight();
        mIsExplore = false;
        return;
    }
    const bool sceneRuns = EngineObject::IsAlive(mFieldEx.get()) &&
                           (mFieldEx->GetIsCurScene() || mFieldEx->IsExitAnyMonsterAlive());
    if (!sceneRuns) {
        ClearFight();
        StopFieldMove();
        if (mbModelActive) SetModelActive(false);
        return;
    }
    if (mIsAttack) mAttackCD = std::max(0.0f, mAttackCD - engine::Time::UnscaledDeltaTime());
    if (!mbModelActive) SetModelActive(true);
    CheckFiledSpeed();
    // Wandering goes before the target check, so a destination chosen there in the same tick
    // replaces the wander point.
    CheckFieldPath(false);
    CheckFieldMonster();
}

void ActorEx::OnDestroy() {
    if (mAgent) EngineObject::Destroy(mAgent.get());
    if (mFieldEx) mFieldEx->DelActor(this);
    // Targets, candidates and the scene may refer back to this actor, so the references are
    // dropped here, after the scene's list has let it go.
    mFieldMonsterTarget = nullptr;
    mIsExplore = false;
    mFieldEx = nullptr;
    mListFieldMonster.clear();
    mCallBack.Release();
}

// --- script operations ---

void ActorEx::Init(int32_t nObjId, FieldLogicSceneEx* sceneEx, float attackDistance) {
    if (!EngineObject::IsAlive(sceneEx))
        throw core::Exception(core::ExceptionKind::Argument, "ActorEx.Init needs a field scene");
    mObjId = nObjId;
    mFieldEx = core::Ref<FieldLogicSceneEx>(sceneEx);
    mAttackDistance = attackDistance;
    mFieldEx->AddActor(this);
}

void ActorEx::SetCallBack(core::Ref<bridge::LuaFunction> callBack) { mCallBack.Set(std::move(callBack)); }

void ActorEx::SyncExplore(bool explore) {
    if (!mFieldEx)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "ActorEx.SyncExplore needs a field scene: call Init first");
    mIsExplore = explore;
    if (HasAgent()) {
        mAgent->SetEnabled(explore);
        if (explore) {
            // Enabled but held with no path, so an actor that rejoins does not resume its former
            // route.
            mAgent->SetIsStopped(true);
            mAgent->ResetPath();
        }
    }
    if (explore) {
        mFieldEx->AddActor(this);
    } else {
        mFieldEx->DelActor(this);
    }
}

void ActorEx::SyncRadius(float radius) {
    if (HasAgent()) mAgent->SetRadius(radius);
}

void ActorEx::SetNavMeshObstaclePriority(int32_t priority) {
    if (HasAgent()) mAgent->SetAvoidancePriority(priority);
}

void ActorEx::SetFieldDestination(float x, float y, float z) { ApplyDestination({x, y, z}, true); }

void ActorEx::SetFieldDestination(const core::Vector3& targetPos) {
    if (mIsDie || !mIsExplore || !HasAgent()) return;
    ApplyDestination(targetPos, false);
}

void ActorEx::ApplyDestination(const core::Vector3& destination, bool keepOffRegion) {
    // Code 1 depends on the synced state, which this call does not change, so it repeats with each
    // new destination until the scripts report Move.
    if (mCurState != State::Move) mCallBack.Send({1});
    if (mAttackCD != 0) mAttackCD = 0;
    const bool onRegion = HasAgent() && mAgent->IsOnRegion();
    if (onRegion || keepOffRegion) mFieldDestination = destination;
    if (onRegion) mAgent->SetDestination(destination);
    if (IsHero() && mFieldEx) mFieldEx->CheckMoveAudio();
}

void ActorEx::StopFieldMove() {
    if (mFieldDestination == core::Vector3::Zero()) return;
    mFieldDestination = core::Vector3::Zero();
    if (HasAgent()) {
        mAgent->SetIsStopped(true);
        mAgent->ResetPath();
    }
    if (IsHero() && mFieldEx) mFieldEx->CheckMoveAudio();
}

void ActorEx::StopFieldAttack() {
    // Read before ClearFight resets both flags.
    const bool wasApproaching = mIsAttack && mIsMoveAttack;
    ClearFight();
    if (!wasApproaching) return;
    if (mCurState != State::Move) mCallBack.Send({1});
    StopFieldMove();
    // Forced, so that a hero gets a new wander point at once instead of waiting for the interval;
    // other kinds return without one.
    CheckFieldPath(true);
}

void ActorEx::PlayFieldAttack() {
    // Set even during the cooldown, because Tick lowers mAttackCD only while this flag is on.
    mIsAttack = true;
    if (mAttackCD > 0) return;
    if (!mFieldMonsterTarget) return StopFieldAttack();
    // The cooldown is not raised here, so each target check in range repeats code 2 until the
    // scripts sync one.
    mCallBack.Send({2});
}

void ActorEx::DoFieldMoveAttack() {
    const core::Ref<ActorEx> target = mFieldMonsterTarget;
    if (!IsLiveTarget(target.get())) return StopFieldAttack();
    // A dying target that is not yet Dead is kept but neither approached nor attacked.
    if (target->mIsDie) return;
    mIsMoveAttack = true;
    const core::Vector3 own = Position();
    const core::Vector3 targetPos = target->Position();
    // A monster first closes along z only, keeping its own x, so a sideways offset does not count
    // in e.
    const core::Vector3 aim = IsMonster() ? core::Vector3(own.x, own.y, targetPos.z) : targetPos;
    const double e = PlanarMath::SqrPlanarDistance(own, aim);
    const double d = mAttackDistance;
    // With mAttackDistance 10, 5 units apart gives e = 25, above 20, so walk to aim; 4 units gives
    // 16, so walk to the target itself; 3 units gives 9, so attack.
    if (e > 2 * d) {
        if (IsMonster()) LookRotation(aim);
        SetFieldDestination(aim);
    } else if (e > d) {
        if (IsMonster()) LookRotation(targetPos);
        SetFieldDestination(targetPos);
    } else {
        PlayFieldAttack();
    }
}

void ActorEx::DoFieldMonsterMoveAttack() {
    mIsMoveAttack = true;
    // Measured from the present position at each check, so the point keeps moving ahead while no
    // target is close enough.
    SetFieldDestination(Position() + core::Vector3(0, 0, -50));
}

void ActorEx::CheckFieldPath(bool isForce) {
    if (!IsHero() || (mIsMoveAttack && !isForce)) return;
    const float now = engine::Time::UnscaledTime();
    // Near the path's end the timer is back-dated so that the interval test below passes: with an
    // interval of 5 at time 20 it becomes 14, and 20 - 14 = 6.
    if (HasAgent() && mAgent->RemainingDistance() <= 2)
        mCheckFieldPathTime = now - (mCheckFieldPathSpaceTime + 1);
    if (!isForce && now - mCheckFieldPathTime < mCheckFieldPathSpaceTime) return;
    mCheckFieldPathTime = now;
    mCheckFieldPathSpaceTime = engine::Random::Range(mHeroMoveUpdatePathTime.x, mHeroMoveUpdatePathTime.y);
    const float centre = mFieldEx ? mFieldEx->GetFieldPathCenter().x : 0.0f;
    const core::Vector3 p = Position();
    float x = p.x + static_cast<float>(engine::Random::Range(-mHeroMoveLeftDistance, mHeroMoveRightDistance));
    // Clamped to the corridor around the scene's path centre: with centre 0 and both widths 8, x 6
    // plus a roll of 5 gives 11, cut to 8.
    if (x > centre + mHeroMoveRightDistance) {
        x = centre + mHeroMoveRightDistance;
    } else if (x < centre - mHeroMoveLeftDistance) {
        x = centre - mHeroMoveLeftDistance;
    }
    const float z = p.z + engine::Random::Range(mHeroMoveUpdateDistance.x, mHeroMoveUpdateDistance.y);
    SetFieldDestination(x, p.y, z);
}

void ActorEx::CheckFieldMonster() {
    const float now = engine::Time::UnscaledTime();
    if (now < mFindMonsterTime) return;
    mFindMonsterTime = now + mFrameFixedTimeThree;
    if (!IsHero()) {
        if (IsLiveTarget(mFieldMonsterTarget.get())) return DoFieldMoveAttack();
        bool found = false;
        double gap = 0;
        FindFieldMonster(found, gap);
        if (!found) return StopFieldAttack();
        const double d = mAttackDistance;
        // Both sides are squared: an attack distance of 25 allows a gap up to 50, one of 100 up to
        // 120. Beyond that the monster advances without picking a target.
        if (gap > (d > 36 ? d * 1.2 : d * 2)) return DoFieldMonsterMoveAttack();
        // Can still be null, since FindFieldMonster measures z alone while this search also counts
        // x.
        mFieldMonsterTarget = core::Ref<ActorEx>(GetFieldMonster());
    } else {
        ActorEx* result = GetFieldMonster();
        // A new target ends the cooldown left from the old one, so it can be attacked at once.
        if (result != mFieldMonsterTarget.get() && mAttackCD != 0) mAttackCD = 0;
        mFieldMonsterTarget = core::Ref<ActorEx>(result);
    }
    if (mFieldMonsterTarget) {
        DoFieldMoveAttack();
    } else {
        StopFieldAttack();
    }
}

ActorEx* ActorEx::GetFieldMonster() {
    if (IsLiveTarget(mFieldMonsterTarget.get())) return mFieldMonsterTarget.get();
    const bool hero = IsHero();
    checkDistance = hero ? mCheckHeroAttackDistance : mCheckMonsterAttackDistance;
    mListFieldMonster.clear();
    const core::Vector3 own = Position();
    ActorEx* best = nullptr;
    for (const core::Ref<ActorEx>& other : Opponents()) {
        if (other->mCurState == State::Dead || other->mIsDestory) continue;
        const core::Vector3 p = other->Position();
        if (!IsPassedBy(own, p) && PlanarMath::SqrPlanarDistance(own, p) > checkDistance) continue;
        const float key = hero ? p.z - mAttackDistance : p.z + mAttackDistance;
        // Testing best first keeps the previous search's min_attack_distance out of the
        // comparison.
        if (!best || (hero ? key < min_attack_distance : key > min_attack_distance)) {
            best = other.get();
            min_attack_distance = key;
        }
        mListFieldMonster.push_back({other, key});
    }
    if (!best) return nullptr;
    std::stable_sort(mListFieldMonster.begin(), mListFieldMonster.end(),
                     [hero](const TempFieldMonster& a, const TempFieldMonster& b) {
                         return hero ? a.distance > b.distance : a.distance < b.distance;
                     });
    ActorEx* result = best;
    // Runs from the farthest candidate toward the best. For a hero with keys 14, 11 and 10 the
    // bands are 4, 1 and 0, so 11 wins if unselected, then 10; if both are taken, best stays.
    for (const TempFieldMonster& candidate : mListFieldMonster) {
        const float band =
            hero ? candidate.distance - min_attack_distance : min_attack_distance - candidate.distance;
        if (band <= 2.5f && !candidate.actor->mIsFieldSelect) {
            result = candidate.actor.get();
            break;
        }
    }
    result->mIsFieldSelect = true;
    // Holds the choice through the callback, whose script may change the lists it came from.
    const core::Ref<ActorEx> chosen(result);
    mCallBack.Send({4, chosen->mObjId});
    return chosen.get();
}

void ActorEx::FindFieldMonster(bool& isFind, double& mindistance) {
    isFind = false;
    // Starts as the limit, so only a smaller squared z gap counts as found.
    mindistance = IsHero() ? mCheckHeroAttackDistance : mCheckMonsterAttackDistance;
    const core::Vector3 own = Position();
    for (const core::Ref<ActorEx>& other : Opponents()) {
        if (other->mCurState == State::Dead || other->mIsDestory) continue;
        const core::Vector3 p = other->Position();
        if (IsPassedBy(own, p)) {
            isFind = true;
            mindistance = 0;
            return;
        }
        const float dz = own.z - p.z;
        const double gap = static_cast<double>(dz * dz);
        if (gap < mindistance) {
            mindistance = gap;
            isFind = true;
        }
    }
}

void ActorEx::LookRotation(const core::Vector3& pos) {
    GetTransform()->SetRotation(core::Quaternion::LookRotation(pos - Position()));
}

// --- helpers ---

core::Vector3 ActorEx::Position() const { return GetTransform()->Position(); }

bool ActorEx::IsLiveTarget(const ActorEx* actor) {
    return actor && !actor->mIsDestory && actor->mCurState != State::Dead && actor->mIsExplore;
}

// The list is handed out by reference, so loops over it must not add or remove actors;
// GetFieldMonster sends its callback after its loop.
const std::vector<core::Ref<ActorEx>>& ActorEx::Opponents() const {
    static const std::vector<core::Ref<ActorEx>> kNone;
    if (!mFieldEx) return kNone;
    return (IsHero() ? mFieldEx->mMonsterActorList : mFieldEx->mHeroActorList)->Items();
}

bool ActorEx::IsPassedBy(const core::Vector3& own, const core::Vector3& other) const {
    // Heroes advance along +z and monsters along -z: a hero at z 10 has passed a monster at z 8.
    return IsHero() ? own.z >= other.z : own.z <= other.z;
}

bool ActorEx::HasAgent() const { return EngineObject::IsAlive(mAgent.get()); }

// Leaves the destination and path alone; callers that want the actor to halt also call
// StopFieldMove.
void ActorEx::ClearFight() {
    mFieldMonsterTarget = nullptr;
    mIsAttack = false;
    mIsMoveAttack = false;
    mAttackCD = 0;
}

void ActorEx::SetModelActive(bool active) {
    mbModelActive = active;
    engine::Transform* transform = GetTransform();
    // An object without children still records the flag and, when shown, sends the callback.
    if (transform->ChildCount() > 0) transform->GetChild(0)->GetGameObject()->SetActive(active);
    if (active) mCallBack.Send({1, true});
}

}  // namespace tarvix::world
