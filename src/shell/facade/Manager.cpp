// Manager: the cached look-ups of Base and the type definitions of the manager bases.
#include "shell/facade/Manager.hpp"

#include "shell/events/EventManager.hpp"
#include "shell/facade/Controller.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/pools/ObjectPoolManager.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/timers/TimerManager.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(Base, "Base", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(Manager, "Manager", Base)
TARVIX_DEFINE_TYPE(View, "View", Base)

Manager* Base::lookUp(std::string_view name, core::WeakRef<Manager>& cache) const {
    // The strong reference keeps the cached manager from being released while it is checked. As
    // long as it is alive, the facade is not asked.
    core::Ref<Manager> cached = cache.Lock();
    if (engine::EngineObject::IsAlive(cached.get())) return cached.get();
    Manager* found = AppFacade::Instance().GetManager(name);
    // A failed look-up stores null, so the next call asks the facade again and picks up a manager
    // registered in the meantime.
    cache = core::WeakRef<Manager>(found);
    return found;
}

AppFacade& Base::GetFacade() const { return AppFacade::Instance(); }
Manager* Base::GetLuaManager() const { return lookUp(ManagerName::Lua, m_LuaMgr); }
Manager* Base::GetResManager() const { return lookUp(ManagerName::Resource, m_ResMgr); }
Manager* Base::GetNetManager() const { return lookUp(ManagerName::Network, m_NetMgr); }
TimerManager* Base::GetTimerManager() const {
    // The cache holds the plain Manager, so the cast runs on every call. It gives null when the
    // name belongs to a manager of another class.
    return dynamic_cast<TimerManager*>(lookUp(ManagerName::Timer, m_TimerMgr));
}
ObjectPoolManager* Base::GetObjPoolManager() const {
    return dynamic_cast<ObjectPoolManager*>(lookUp(ManagerName::ObjectPool, m_ObjectPoolMgr));
}
EventManager* Base::GetEventMgr() const {
    return dynamic_cast<EventManager*>(lookUp(ManagerName::Event, m_EventMgr));
}
Manager* Base::GetGameManager() const { return lookUp(ManagerName::Game, m_GameManager); }

// Goes straight to the controller, as the facade has no call for views. An empty list returns
// before the controller is even created or its lock taken.
void Base::RegisterMessage(IView& view, std::span<const std::string> messages) {
    if (!messages.empty()) Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView& view, std::span<const std::string> messages) {
    if (!messages.empty()) Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace tarvix::shell
