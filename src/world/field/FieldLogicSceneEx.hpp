// FieldLogicSceneEx: the endless field strip: scroll, halt, wrap, hero priorities and spawn ticks.
#pragma once

#include <cstdint>

#include "platform/core/List.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "world/field/ScriptCallBack.hpp"

namespace tarvix::world {

class ActorEx;
using ActorList = core::List<core::Ref<ActorEx>>;

// Scrolls the camera root along +z at the configured speed while no live monster is within the halt
// distance of the field point root, and every strip length moves the camera root and every actor
// back by that length (their transforms only: agents keep their destinations). Tells its script
// callback (an integer code first) to spawn (1) on a fixed tick and whether all heroes walk (2, bool).
// Main thread only.
class FieldLogicSceneEx final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FieldLogicSceneEx)

public:
    FieldLogicSceneEx() = default;

    void Init(engine::Transform* fieldPointRootTrans, engine::Transform* pointRootTrans,
              engine::Transform* cameraRootTrans, engine::Camera* camera, float nSceneLen);
    // Replaces the callback, disposing the previous one.
    void SetCallBack(core::Ref<bridge::LuaFunction> callBack);
    void StartExplore();
    void StopExplore();
    void SyncIsCurScene(bool isCurScene) { mIsCurScene = isCurScene; }
    bool GetIsCurScene() const { return mIsCurScene; }
    float GetCameraSpeed() const { return mCameraMoveSpeed; }
    // The field point root's world position; zero before Init.
    core::Vector3 GetFieldPathCenter() const;
    // nType 1 adds a hero, 2 a monster to `root` and to its list; other types add nothing.
    void CreateActor(int32_t nType, engine::GameObject* root);
    // Destroys the first hero, then the first monster, on `root` and takes it off its list.
    void DestoryActor(engine::Transform* root);  // name kept for compatibility with the scripts
    void AddActor(ActorEx* actor);
    void DelActor(ActorEx* actor);
    // A new list: the heroes, then the monsters.
    core::Ref<ActorList> GetActorList() const;
    core::Ref<ActorList> GetHeroList() const { return mHeroActorList; }
    core::Ref<ActorList> GetMonsterList() const { return mMonsterActorList; }
    void CheckMoveAudio();
    void CreateMonster();
    bool IsExitAnyMonsterAlive() const;  // name kept for compatibility with the scripts

    core::Ref<ActorList> mHeroActorList = core::MakeRef<ActorList>();     // in insertion order
    core::Ref<ActorList> mMonsterActorList = core::MakeRef<ActorList>();  // in insertion order
    bool mIsExplore = false;                                              // exploration running
    core::Ref<engine::Transform> mFieldPointRootTransform;  // its position is the field path centre
    core::Ref<engine::Transform> mPointRootTransform;       // stored by Init, read by nothing
    core::Ref<engine::Camera> mCamera;                      // stored by Init, read by nothing
    core::Ref<engine::Transform> mCameraRootTransform;      // the scrolling camera root
    double mCameraAttackDistance = 0;                       // squared halt distance
    float mCheckNavPriorityTime = 0;                        // game seconds, next priority pass
    float mCheckMonsterDisTime = 0;                         // game seconds, next halt check
    bool mbLasStopCameraMove = false;        // result of the last halt check (name kept for compatibility)
    float mCameraMoveSpeed = 0;              // units per second
    float mFrameFixedTime = 0.033333f;       // seconds, substitute for a frame longer than 1 s
    float mFrameFixedTimeTen = 0.33333f;     // seconds, priority-pass and spawn-tick interval
    float mFrameFixedTimeThree = 0.099999f;  // seconds, halt-check interval
    core::Vector3 mInitCameraPos{};          // camera root position at Init: the strip's start
    float mSceneLen = 240;                   // strip length
    ScriptCallBack mCallBack;                // the script callback
    bool mIsCurScene = false;                // this scene is on screen
    bool mIsCurHeroMoveAudio = false;        // last reported all-heroes-walking value
    float mCreateMonsterTime = 0;            // game seconds, next spawn tick

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsHalted(const core::Vector3& centre) const;
    void OrderHeroPriorities();
    void Scroll();
};

}  // namespace tarvix::world
