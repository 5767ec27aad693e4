// Manager: Base, the component base of managers and views with cached manager look-ups; Manager
// and View themselves.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/engine/ScriptBehaviour.hpp"
#include "shell/facade/Interfaces.hpp"

namespace tarvix::shell {

class AppFacade;
class Manager;
class TimerManager;
class EventManager;
class ObjectPoolManager;

// The getters look a manager up by its fixed name once and cache it; a cached manager that was
// destroyed is looked up again. Main thread only.
class Base : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Base)

public:
    AppFacade& GetFacade() const;
    Manager* GetLuaManager() const;
    Manager* GetResManager() const;
    Manager* GetNetManager() const;
    TimerManager* GetTimerManager() const;
    ObjectPoolManager* GetObjPoolManager() const;
    EventManager* GetEventMgr() const;
    Manager* GetGameManager() const;

    // A non-empty list is registered with (removed from) the controller for `view`.
    static void RegisterMessage(IView& view, std::span<const std::string> messages);
    static void RemoveMessage(IView& view, std::span<const std::string> messages);

protected:
    Base() = default;

private:
    Manager* lookUp(std::string_view name, core::WeakRef<Manager>& cache) const;

    mutable core::WeakRef<Manager> m_LuaMgr, m_ResMgr, m_NetMgr, m_TimerMgr, m_ObjectPoolMgr, m_EventMgr,
        m_GameManager;  // cached look-ups
};

class Manager : public Base {
    TARVIX_OBJECT(Manager)

public:
    // Called by the facade's InitializeManagers and UninitializeManagers; empty by default.
    virtual void Initialize() {}
    virtual void Uninitialize() {}

protected:
    Manager() = default;
};

class View : public Base, public IView {
    TARVIX_OBJECT(View)

public:
    void OnMessage(IMessage&) override {}

protected:
    View() = default;
};

}  // namespace tarvix::shell
