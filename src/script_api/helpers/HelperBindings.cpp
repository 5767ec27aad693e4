// HelperBindings: registrations of the script event helpers.
#include "script_api/helpers/HelperBindings.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/helpers/LuaBehaviour.hpp"
#include "script_api/helpers/LuaHandle.hpp"
#include "script_api/helpers/LuaHelper.hpp"

namespace tarvix::script_api {

// Makes the event helpers known to the script bridge and the engine. `Register` hands the two
// registration functions to `BindCustom` under their class names, and each of them, given a script
// state, describes its class through a chain of binder calls closed by `end`. The quoted names are
// what scripts use, so renaming one breaks the scripts that call it.
void HelperBindings::regLuaHelper(lua_State* L) {
    bridge::ClassBinder<bridge::StaticClass<"LuaHelper">>(L, "LuaHelper")
        .staticMethod<"GetResManager", &LuaHelper::GetResManager>()
        .staticMethod<"GetNetManager", &LuaHelper::GetNetManager>()
        .staticMethod<"GetGameManager", &LuaHelper::GetGameManager>()
        .staticMethod<"GetTimerManager", &LuaHelper::GetTimerManager>()
        .staticMethod<"GetLuaManager", &LuaHelper::GetLuaManager>()
        .staticMethod<"AddComponent", &LuaHelper::AddComponent>()
        .staticMethod<"GetComponent", &LuaHelper::GetComponent>()
        .staticMethod<"OnCallLuaFunc", &LuaHelper::OnCallLuaFunc>()
        .staticMethod<"OnJsonCallFunc", &LuaHelper::OnJsonCallFunc>()
        .end();
}

void HelperBindings::regLuaHandle(lua_State* L) {
    // Bound as a real class with a constructor, so scripts can create instances and its functions
    // are instance methods, unlike the static ones of LuaHelper.
    bridge::ClassBinder<LuaHandle>(L, "LuaHandle")
        .constructor<&bridge::construct<LuaHandle>>()
        .method<"AddEventListener", &LuaHandle::AddEventListener>()
        .method<"RemoveEventListener", &LuaHandle::RemoveEventListener>()
        .method<"RemoveAllEventsByObject", &LuaHandle::RemoveAllEventsByObject>()
        .method<"RemoveAllEventListener", &LuaHandle::RemoveAllEventListener>()
        .end();
}

// Passes function pointers and needs no script state itself; the name given to `fill` matches the
// one used inside each registration function.
void HelperBindings::Register() {
    bridge::BindCustom::fill("LuaHelper", &regLuaHelper);
    bridge::BindCustom::fill("LuaHandle", &regLuaHandle);
    // `LuaBehaviour` goes to the engine's component registry instead, and gets no script class
    // here.
    engine::ComponentRegistry::Register<LuaBehaviour>();
}

}  // namespace tarvix::script_api
