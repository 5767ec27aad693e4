// DropItemObjEx: a dropped item of the field: its drop clip, then its flight into the collect root.
#pragma once

#include <string>

#include "platform/core/Vector3.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "resources/scripts/ResHelper.hpp"
#include "world/field/ScriptCallBack.hpp"

namespace tarvix::world {

// Tells its script callback (an integer code first) that the drop clip started (3, length), that the
// flight arrived (2, once per flight) and, every frame of a flight, that there is no collect root (1).
// The flight follows a cubic curve whose end is the collect root's current position; a duration of
// 0 or less arrives in the flight's first frame. Main thread only.
class DropItemObjEx final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(DropItemObjEx)

public:
    DropItemObjEx() = default;

    // Clears the released mark, replaces the callback and sets the flight duration (a running
    // flight takes the new one).
    void Init(core::Ref<bridge::LuaFunction> tCallback, double nFlyFixedTime);
    // Plays the clip sAssetName on the model, loading it from bundle sAssetPath when the model's
    // animation lacks it; ignored once released, also when the load arrives afterwards.
    void PlayAnimation(engine::Transform* model, const std::string& sAssetPath,
                       const std::string& sAssetName);
    void PlayAnimation(engine::GameObject* model, const std::string& sAssetPath,
                       const std::string& sAssetName);
    void SetDropItemCollectRoot(engine::Transform* root) {
        m_tDropItemCollectRoot = core::Ref<engine::Transform>(root);
    }
    void SetDropItemCollectRoot(engine::GameObject* root);
    // Starts the flight from here; ignored once released or without a collect root.
    void DoPlayAnimCallback();
    // Releases the callback, the collect root, the animation component and the loader helper; the
    // object stays for the scripts to recycle.
    void Destroy();

    bool m_bIsDestroy = false;                            // released by the scripts
    core::Ref<engine::Transform> m_tDropItemCollectRoot;  // the end of the flight
    ScriptCallBack m_tCallback;                           // the script callback
    float m_nCurUpdateTime = 0;                           // seconds of flight so far
    float m_nFixedMoveTime = 1;                           // seconds, flight duration
    bool m_bIsBezierMove = false;                         // flying
    core::Vector3 m_v0{}, m_v1{}, m_v2{};                 // first three control points of the flight
    core::Ref<engine::Animation> m_oAnimation;            // the model's animation, taken on first use
    core::Ref<resources::ResHelper> m_resHelper;          // loader helper, taken at creation

private:
    void Awake() override;
    void OnEnable() override { m_bIsBezierMove = false; }
    void OnDisable() override { m_bIsBezierMove = false; }
    void Update() override;

    // Adds a copy of the loaded clip as the default and plays it; false (not kept) once released.
    bool AcceptClip(const resources::ResHelper::Assets& assets);
    void Begin(engine::AnimationClip& clip, const std::string& name);
};

}  // namespace tarvix::world
