// ActorEx: a hero or monster of the field: target search, approach and attack, driven by its agent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/NavAgent.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "world/field/SceneObjStateEx.hpp"
#include "world/field/ScriptCallBack.hpp"

namespace tarvix::world {

class FieldLogicSceneEx;

// The shared base of HeroActorEx and MonsterActorEx. It ticks every mFrameFixedTime seconds of game
// time while exploring, and tells its script callback (an integer code first) when it sets out (1),
// when its model shows again (1, true), when to attack (2) and which target it chose (4, id). The
// scripts mirror its state, cooldown and marks into it. Distances are compared squared, the attack
// distance included, as the scripts' tuning expects. Main thread only.
class ActorEx : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ActorEx)

public:
    // One target candidate of the last search with its key.
    struct TempFieldMonster {
        core::Ref<ActorEx> actor;
        float distance = 0;  // the key: the candidate's z minus (hero) or plus (monster) the attack distance
    };

    ActorEx();
    ~ActorEx() override;

    // Stores id, scene and attack distance and joins the scene's list of its side; a null scene
    // fails with an argument failure and changes nothing.
    void Init(int32_t nObjId, FieldLogicSceneEx* sceneEx, float attackDistance);
    // Replaces the callback, disposing the previous one.
    void SetCallBack(core::Ref<bridge::LuaFunction> callBack);
    // Switches exploration (the agent enabled and held, or disabled) and joins or leaves the scene's
    // list; fails with an invalid operation before Init gave a scene.
    virtual void SyncExplore(bool explore);
    void SyncState(int32_t state) { mCurState = static_cast<SceneObjStateEx>(state); }
    void SyncAttackCD(float cd) { mAttackCD = cd; }
    void SyncDie() { mIsDie = true; }
    void SyncDestory() { mIsDestory = true; }  // name kept for compatibility with the scripts
    void SyncRadius(float radius);
    void SetNavMeshObstaclePriority(int32_t priority);
    // Unguarded: stored whatever happens; handed to the agent when it is on the region.
    void SetFieldDestination(float x, float y, float z);
    // Guarded: ignored while dying, not exploring or without an agent; stored only when handed on.
    void SetFieldDestination(const core::Vector3& targetPos);
    void StopFieldMove();
    void OnFieldExploreStopMove() { StopFieldMove(); }
    void StopFieldAttack();
    void PlayFieldAttack();
    void DoFieldMoveAttack();
    void DoFieldMonsterMoveAttack();
    virtual void CheckFiledSpeed() {}  // name kept for compatibility with the scripts
    void CheckFieldPath(bool isForce);
    void CheckFieldMonster();
    ActorEx* GetFieldMonster();
    void FindFieldMonster(bool& isFind, double& mindistance);
    void LookRotation(const core::Vector3& pos);
    void SetFieldSelect() { mIsFieldSelect = true; }

    bool IsFieldSelect() const { return mIsFieldSelect; }
    bool IsExplore() const { return mIsExplore; }
    bool IsDie() const { return mIsDie; }
    bool IsDestory() const { return mIsDestory; }
    virtual bool IsHero() const { return false; }
    virtual bool IsMonster() const { return false; }
    int32_t GetObjId() const { return mObjId; }
    bool IsStand() const { return mCurState == SceneObjStateEx::Stand; }
    bool IsMove() const { return mCurState == SceneObjStateEx::Move; }
    bool IsAttack() const { return mCurState == SceneObjStateEx::Atk; }
    bool IsDead() const { return mCurState == SceneObjStateEx::Dead; }

    std::vector<TempFieldMonster> mListFieldMonster;  // candidates of the last target search
    core::Ref<engine::NavAgent> mAgent;               // the object's agent, taken at creation
    SceneObjStateEx mCurState = SceneObjStateEx::None;
    bool mIsExplore = false;                  // takes part in exploration (ticks)
    bool mIsAttack = false;                   // in range and attacking
    bool mIsMoveAttack = false;               // walking to a target, or a monster advancing
    float mAttackCD = 0;                      // seconds
    bool mbModelActive = true;                // the model (first child) is shown
    core::Ref<FieldLogicSceneEx> mFieldEx;    // the owning scene
    core::Ref<ActorEx> mFieldMonsterTarget;   // the current target
    int32_t mCheckMonsterAttackDistance = 0;  // monsters' check distance, squared
    int32_t mCheckHeroAttackDistance = 0;     // heroes' check distance, squared
    int32_t mHeroMoveLeftDistance = 0;        // wander corridor on -x of the path centre
    int32_t mHeroMoveRightDistance = 0;       // wander corridor on +x of the path centre
    core::Vector2 mHeroMoveUpdateDistance{};  // forward length of a wander step (min, max)
    core::Vector2 mHeroMoveUpdatePathTime{};  // wander re-path interval, seconds (min, max)
    float mCheckFieldPathTime = 0;            // unscaled seconds, time of the last wander destination
    float mCheckFieldPathSpaceTime = 5;       // seconds, the current re-path interval
    float mAttackDistance = 10;               // compared with squared planar distances
    core::Vector3 mFieldDestination{};        // the zero vector means none
    ScriptCallBack mCallBack;                 // the script callback
    bool mIsDestory = false;            // destroyed mark set by the scripts (name kept for compatibility)
    bool mIsFieldSelect = false;        // chosen as somebody's target
    bool mIsDie = false;                // dying mark set by the scripts
    int32_t mObjId = -1;                // the scripts' object id
    float mUpdateTime = 0;              // game seconds, time of the next tick
    float mFrameFixedTime = 0.033333f;  // seconds, tick interval
    float mFrameFixedTimeThree = 0.099999f;  // seconds, target-check interval
    float mFindMonsterTime = 0;              // unscaled seconds, time of the next target check
    int32_t checkDistance = 100;             // squared check distance of the last search
    float min_attack_distance = 0;           // best key of the last search

protected:
    // The creation step: the shared keys and the agent; the kinds add their own keys.
    virtual void ReadSettings();
    core::Vector3 Position() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A target that still counts: not destroyed, not Dead, exploring.
    static bool IsLiveTarget(const ActorEx* actor);
    // The opposing side's list in the scene.
    const std::vector<core::Ref<ActorEx>>& Opponents() const;
    // Level with or behind this actor along its advance.
    bool IsPassedBy(const core::Vector3& own, const core::Vector3& other) const;
    bool HasAgent() const;
    // The shared part of both destination forms; `keepOffRegion` stores a destination the agent
    // cannot take.
    void ApplyDestination(const core::Vector3& destination, bool keepOffRegion);
    void ClearFight();
    void SetModelActive(bool active);
    void Tick();
};

}  // namespace tarvix::world
