// TimerInfo: the one-second timer's targets and the entries of the per-frame script lists.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/Component.hpp"

namespace tarvix::shell {

// A component that the one-second timer calls.
class ITimerBehaviour {
public:
    virtual ~ITimerBehaviour() = default;
    virtual void TimerUpdate() = 0;
};

// A registered one-second target. The target is held weakly: a cycle skips a target whose
// component is gone or destroyed.
class TimerInfo final : public core::Object {
    TARVIX_OBJECT(TimerInfo)

public:
    // `target` must be a component implementing ITimerBehaviour (else an argument failure).
    TimerInfo(std::string className, engine::Component* target);

    int64_t tick = 0;       // cycles in which the target was called
    bool stop = false;      // paused: cycles skip it
    bool delete_ = false;   // marked for removal at the end of a cycle
    std::string className;  // the registering code's name; unread

    // The live target, or null.
    ITimerBehaviour* Target() const;

private:
    core::WeakRef<engine::Component> m_target;  // the component
    ITimerBehaviour* m_behaviour;               // the same component as a timer target
};

// One entry of a per-frame list.
struct LuaTimerInfo {
    int32_t nUniqueId = 0;                        // the script's key for removal
    bool delete_ = false;                         // marked for removal; skipped from then on
    int32_t nNextFrame = 0;                       // frames still to run (every-frame list)
    bool bLoop = false;                           // runs until removed
    core::Ref<bridge::LuaFunction> fTimerUpdate;  // the function called
};

}  // namespace tarvix::shell
