// ManagerWrappers: the script classes of the event bus, the timer manager, the pool manager and the
// per-frame hook component.
#include "bridge/binding/Bind.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/events/EventManager.hpp"
#include "shell/facade/UpdateComponent.hpp"
#include "shell/pools/ObjectPoolManager.hpp"
#include "shell/timers/TimerManager.hpp"

namespace tarvix::shell {

using bridge::ClassBinder;

// Describes four component classes to Lua, each in its own function that opens a binder on the
// given state, chains the members and closes with end(). Event bus, timers and update hook are
// bound straight from their class members. The pool manager's methods go through free functions
// that take the manager as first parameter and forward to it. Nothing is kept between calls.
void regEventManager(lua_State* L) {
    ClassBinder<EventManager>(L, "EventManager")
        .method<"AddEventListener", &EventManager::AddEventListener>()
        .method<"RemoveEventListener", &EventManager::RemoveEventListener>()
        .method<"FireEvent", &EventManager::FireEvent>()
        .end();
}

// Interval is bound with a getter and a setter, so a script's assignment runs SetInterval, whereas
// the entries bound with field give the member's address and pass through no function of
// TimerManager.
void regTimerManager(lua_State* L) {
    ClassBinder<TimerManager>(L, "TimerManager")
        .method<"StartTimer", &TimerManager::StartTimer>()
        .method<"StopTimer", &TimerManager::StopTimer>()
        .method<"AddLuaUpdateEvent", &TimerManager::AddLuaUpdateEvent>()
        .method<"RemoveLuaUpdateEvent", &TimerManager::RemoveLuaUpdateEvent>()
        .method<"AddLuaLateUpdateEvent", &TimerManager::AddLuaLateUpdateEvent>()
        .method<"RemoveLuaLateUpdateEvent", &TimerManager::RemoveLuaLateUpdateEvent>()
        .method<"AddTimerEvent", &TimerManager::AddTimerEvent>()
        .method<"RemoveTimerEvent", &TimerManager::RemoveTimerEvent>()
        .method<"StopTimerEvent", &TimerManager::StopTimerEvent>()
        .method<"ResumeTimerEvent", &TimerManager::ResumeTimerEvent>()
        .method<"StartLuaTimer", &TimerManager::StartLuaTimer>()
        .method<"StopLuaTimer", &TimerManager::StopLuaTimer>()
        .property<"Interval", &TimerManager::Interval, &TimerManager::SetInterval>()
        .field<"bStartLuaUpdate", &TimerManager::bStartLuaUpdate>()
        .field<"bStartLuaLateUpdate", &TimerManager::bStartLuaLateUpdate>()
        .field<"OnLuaUpdateHandle", &TimerManager::OnLuaUpdateHandle>()
        .field<"OnLuaLateUpdateHandle", &TimerManager::OnLuaLateUpdateHandle>()
        .end();
}

namespace {
// Stands in for the member so that the binder sees one fixed parameter list, with the manager as
// an explicit first argument.
GameObjectPool* createPool(ObjectPoolManager& manager, const std::string& poolName, int32_t initSize,
                           int32_t maxSize, engine::GameObject* prefab) {
    return manager.CreatePool(poolName, initSize, maxSize, prefab);
}
GameObjectPool* poolNamed(ObjectPoolManager& manager, const std::string& poolName) {
    return manager.GetPool(poolName);
}
// The pool is picked by name on each call, so a script can take objects without holding the
// GameObjectPool itself.
engine::GameObject* getFromPool(ObjectPoolManager& manager, const std::string& poolName) {
    return manager.Get(poolName);
}
// The pool is chosen by poolName and not by go, so the caller has to give the name of the pool the
// object was taken from.
void releaseToPool(ObjectPoolManager& manager, const std::string& poolName, engine::GameObject* go) {
    manager.Release(poolName, go);
}
}  // namespace

// PoolRootObject is the one member bound directly, with a getter alone.
void regObjectPoolManager(lua_State* L) {
    ClassBinder<ObjectPoolManager>(L, "ObjectPoolManager")
        .method<"CreatePool", &createPool>()
        .method<"GetPool", &poolNamed>()
        .method<"Get", &getFromPool>()
        .method<"Release", &releaseToPool>()
        .property<"PoolRootObject", &ObjectPoolManager::PoolRootObject>()
        .end();
}

void regUpdateComponent(lua_State* L) {
    ClassBinder<UpdateComponent>(L, "UpdateComponent")
        .field<"OnUpdateHandle", &UpdateComponent::OnUpdateHandle>()
        .field<"OnLuaUpdateHandle", &UpdateComponent::OnLuaUpdateHandle>()
        .end();
}

}  // namespace tarvix::shell
