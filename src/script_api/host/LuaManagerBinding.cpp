// LuaManagerBinding: the host's members for scripts.
#include "script_api/host/LuaManagerBinding.hpp"

#include <string>

#include "bridge/binding/Bind.hpp"
#include "platform/core/Exception.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::script_api {

namespace {

// Binds the script host to Lua in two ways: as a class of its own whose methods run on a
// LuaManager instance, and as static functions added to the Export2Lua class. Where a member's C++
// form does not suit scripts, a small free function stands between them; this one turns an absent
// path into an empty Var. The static functions take no instance and either look the manager up
// through the facade or, without a codec, throw.
core::Var findFile(LuaManager& manager, const std::string& fileName) {
    std::optional<std::string> path = manager.FindFile(fileName);
    return path ? core::Var(*path) : core::Var();
}

// The manager is looked up on each call, so nothing is held between calls; while none is
// registered the call does nothing.
void luaLoadComplete() {
    if (auto* manager = shell::AppFacade::Instance().GetManager<LuaManager>(shell::ManagerName::Lua))
        manager->SetLuaLoadComplete();
}

// Because this never returns, keyWithoutCodec needs no return statement although it promises a
// number.
[[noreturn]] void noCodec() {
    throw core::Exception(core::ExceptionKind::InvalidOperation,
                          "the remote-call codec is not available: this build has no server connection");
}
// The unused parameters matter: the function pointer is a template argument of the binding, so its
// signature is what the binder sees.
void protocolWithoutCodec(int32_t, const std::string&, const std::string&) { noCodec(); }
void nameWithoutCodec(const std::string&) { noCodec(); }
uint32_t keyWithoutCodec() { noCodec(); }

}  // namespace

void LuaManagerBinding::reg(lua_State* L) {
    bridge::ClassBinder<LuaManager>(L, "LuaManager")
        .method<"InitStart", &LuaManager::InitStart>()
        .method<"OnMainStart", &LuaManager::OnMainStart>()
        .method<"IsLuaLoadComplete", &LuaManager::IsLuaLoadComplete>()
        .method<"SetLuaLoadComplete", &LuaManager::SetLuaLoadComplete>()
        .method<"CallFunction", &LuaManager::CallFunctionWith>()
        .method<"LuaGC", &LuaManager::LuaGC>()
        .method<"AddSearchPath", &LuaManager::AddSearchPath>()
        .method<"FindFile", &findFile>()
        .method<"LoadPBCProto", &LuaManager::LoadPBCProto>()
        .method<"Close", &LuaManager::Close>()
        .method<"AddBundle", &LuaManager::AddBundle>()
        .method<"AddSearchBundle", &LuaManager::AddSearchBundle>()
        .method<"SetProtoBundle", &LuaManager::SetProtoBundle>()
        .end();
}

// The binder belongs to the caller, so the chain is not closed with end() as in reg.
void LuaManagerBinding::addMembers(Export2LuaBinder& cls) {
    cls.staticMethod<"LuaLoadComplete", &luaLoadComplete>();
    // Tested once, when the members are bound: a codec factory has to be installed before this
    // runs, or the throwing functions are bound.
    if (LuaManager::HasCodecFactory()) return;
    cls.staticMethod<"AddPackProtocol", &protocolWithoutCodec>()
        .staticMethod<"AddUnPackProtocol", &protocolWithoutCodec>()
        .staticMethod<"SetPackName", &nameWithoutCodec>()
        .staticMethod<"SetUnPackName", &nameWithoutCodec>()
        .staticMethod<"GetPackKey", &keyWithoutCodec>()
        .staticMethod<"GetUnpackKey", &keyWithoutCodec>();
}

}  // namespace tarvix::script_api
