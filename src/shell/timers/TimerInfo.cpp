// TimerInfo: the weakly held target.
#include "shell/timers/TimerInfo.hpp"

#include "platform/core/Exception.hpp"

namespace tarvix::shell {

// Pairs a weak link to a component with its timer interface, found once by a cast at construction,
// and hands that interface out only while the component is alive.
TARVIX_DEFINE_TYPE(TimerInfo, "TimerInfo", core::Object)

TimerInfo::TimerInfo(std::string name, engine::Component* target)
    : className(std::move(name)), m_target(target), m_behaviour(dynamic_cast<ITimerBehaviour*>(target)) {
    // A null target also ends here, since casting null gives null.
    if (!m_behaviour)
        throw core::Exception(core::ExceptionKind::Argument,
                              "TimerInfo needs a component that is a timer target");
}

ITimerBehaviour* TimerInfo::Target() const {
    core::Ref<engine::Component> target = m_target.Lock();
    return engine::EngineObject::IsAlive(target.get()) ? m_behaviour : nullptr;
}

}  // namespace tarvix::shell
