// LuaAnimationCallBack: calls a script function once its object's animation has stopped playing.
#pragma once

#include <cstdint>
#include <utility>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::ui {

// Armed while a function waits: in the first frame in which the object has no animation or it plays
// nothing, the function is taken off and called once without arguments. A replaced function is
// overwritten, not disposed. The frame steps are public because scripts may call them. Main thread
// only.
class LuaAnimationCallBack final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LuaAnimationCallBack)

public:
    using Function = core::Ref<bridge::LuaFunction>;

    LuaAnimationCallBack() = default;

    // Stores `func` (null disarms), replacing any waiting function.
    void SetFinishCallBack(Function func) { m_func = std::move(func); }

    // Takes the object's animation component (null when it has none).
    void OnEnable() override;
    // Calls the waiting function once the animation is missing or has stopped.
    void Update() override;
    void OnDestroy() override;

    core::Ref<engine::Animation> m_anim;  // the object's animation, taken when enabled
    Function m_func;                      // the waiting function; null when none waits
    float time = 0;                       // authoring value, read by nothing
    int32_t count = 0;                    // authoring value, read by nothing
};

}  // namespace tarvix::ui
