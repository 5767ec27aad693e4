// NetScript: the NetworkManager and NetPacket wrappers, the Export2Lua members and the codec's lifetime.
#include "net/script/NetScript.hpp"

#include <memory>
#include <string>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/dispatch/SocketCommands.hpp"
#include "net/script/ScriptNetPacket.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/device/PhoneState.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/NotiConst.hpp"

namespace tarvix::net {
namespace {

// The members below look the codec up again on each call instead of keeping a reference. While
// none is stored, a call ends in an InvalidOperation exception rather than a null dereference.
LuaRpc& codec() {
    LuaRpc* rpc = LuaRpc::CltLogicLuaRpc();
    if (rpc == nullptr) throw core::Exception(core::ExceptionKind::InvalidOperation, "no remote-call codec");
    return *rpc;
}

void SetPackName(const std::string& name) { codec().PackTableName(name); }
void SetUnPackName(const std::string& name) { codec().UnPackTableName(name); }
void AddPackProtocol(int32_t id, const std::string& name, const std::string& signature) {
    codec().AddPackProtocol(id, name, signature);
}
void AddUnPackProtocol(int32_t id, const std::string& name, const std::string& signature) {
    codec().AddUnPackProtocol(id, name, signature);
}
uint32_t GetPackKey() { return codec().GetPackKey(); }
uint32_t GetUnpackKey() { return codec().GetUnpackKey(); }
// Only writes the static flag; queued records are not touched here, and StartDispatch writes the
// opposite value to the same flag.
void StopDispatch() { NetworkManager::netDispatch = false; }
void StartDispatch() { NetworkManager::netDispatch = true; }
int32_t GetPingVal(const std::string& address) { return shell::PhoneState::instance().GetPingVal(address); }

// Each entry ties a script-visible name to one of the functions above. The string is the contract
// with scripts: the C++ function can be renamed freely, but changing the string breaks the scripts
// that call it.
void addNetMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"SetPackName", &SetPackName>()
        .staticMethod<"SetUnPackName", &SetUnPackName>()
        .staticMethod<"AddPackProtocol", &AddPackProtocol>()
        .staticMethod<"AddUnPackProtocol", &AddUnPackProtocol>()
        .staticMethod<"GetPackKey", &GetPackKey>()
        .staticMethod<"GetUnpackKey", &GetUnpackKey>()
        .staticMethod<"StopDispatch", &StopDispatch>()
        .staticMethod<"StartDispatch", &StartDispatch>()
        .staticMethod<"GetPingVal", &GetPingVal>();
}

// The queueing members take a script record; nil queues nothing and answers false.
template <bool (*Add)(NetPacketPtr)>
bool addScriptPacket(const ScriptNetPacket* packet) {
    // The null test has to come first, since the short circuit is what keeps toRecord from running
    // on a null packet. Add receives a freshly built record, so the script's own packet stays
    // usable and can be changed or queued again.
    return packet != nullptr && Add(packet->toRecord());
}

// The fields map straight onto the C++ members, so setting "buffer" does not update "len"; the two
// are reconciled only in ScriptNetPacket::toRecord. "ev" crosses as a plain number and becomes a
// NetworkEvent there too.
void regNetPacket(lua_State* L) {
    bridge::ClassBinder<ScriptNetPacket>(L, "NetPacket")
        .constructor<&bridge::construct<ScriptNetPacket>>()
        .field<"connId", &ScriptNetPacket::connId>()
        .field<"buffer", &ScriptNetPacket::buffer>()
        .field<"len", &ScriptNetPacket::len>()
        .field<"raw", &ScriptNetPacket::raw>()
        .field<"ev", &ScriptNetPacket::ev>()
        .end();
}

// The "NetworkManager" slot also registers "NetPacket", the record its queueing members take.
void regNetworkManager(lua_State* L) {
    // RegisterNet fills a slot for "NetworkManager" alone, so this call is what brings the packet
    // class along with it.
    regNetPacket(L);
    // The three queueing members pass through addScriptPacket because the native ones take a
    // NetPacketPtr, while a script holds a ScriptNetPacket; the template argument selects the
    // native member. No constructor is bound here, unlike for "NetPacket".
    bridge::ClassBinder<NetworkManager>(L, "NetworkManager")
        .field<"MaxProcessTime", &NetworkManager::MaxProcessTime>()
        .field<"MaxActorCount", &NetworkManager::MaxActorCount>()
        .field<"MaxPacketCount", &NetworkManager::MaxPacketCount>()
        .staticMethod<"Dispatch", &NetworkManager::Dispatch>()
        .staticMethod<"swap", &NetworkManager::swap>()
        .staticMethod<"AddNetEvent", &addScriptPacket<&NetworkManager::AddNetEvent>>()
        .staticMethod<"AddLuaNetPacket", &addScriptPacket<&NetworkManager::AddLuaNetPacket>>()
        .staticMethod<"AddRawNetPacket", &addScriptPacket<&NetworkManager::AddRawNetPacket>>()
        .method<"GetConnId", &NetworkManager::GetConnId>()
        .method<"Connect", &NetworkManager::Connect>()
        .method<"Disconnect", &NetworkManager::Disconnect>()
        .method<"OnInit", &NetworkManager::OnInit>()
        .method<"Unload", &NetworkManager::Unload>()
        .end();
}

}  // namespace

// Hands over functions, factories and names only. No lua_State is at hand yet, so the codec and
// the class bindings come into being later, when these callbacks are run with one.
void RegisterNet() {
    // The codec is passed on as shared_ptr<void>, which hides LuaRpc from the script host. The
    // control block still remembers the real type, so the last release destroys it as a LuaRpc.
    script_api::LuaManager::SetCodecFactory(
        [](lua_State* L) { return std::shared_ptr<void>(MakeClientCodec(L)); });
    script_api::Export2Lua::addMembers(&addNetMembers);
    bridge::BindCustom::fill("NetworkManager", &regNetworkManager);
    shell::StartUpRegistry::RegisterManager<NetworkManager>(shell::ManagerName::Network);
    engine::ComponentRegistry::Register<NetworkManager>();
    // The three notifications differ only in the command class they create, so each name must stay
    // paired with its own class.
    shell::StartUpRegistry::RegisterCommand(shell::NotiConst::DISPATCH_MESSAGE,
                                            &shell::MakeCommand<SocketCommand>);
    shell::StartUpRegistry::RegisterCommand(shell::NotiConst::DISPATCH_LUA_MESSAGE,
                                            &shell::MakeCommand<SocketLuaCommand>);
    shell::StartUpRegistry::RegisterCommand(shell::NotiConst::DISPATCH_RAW_MESSAGE,
                                            &shell::MakeCommand<SocketRawCommand>);
}

std::shared_ptr<LuaRpc> MakeClientCodec(lua_State* mainState) {
    auto rpc = std::make_shared<LuaRpc>(mainState, &NetworkManager::connection());
    // The static slot takes a plain pointer that does not keep the codec alive; the returned
    // shared_ptr is the owner. codec() reads this slot, so the caller must hold the result for as
    // long as scripts use the remote-call members. A second call replaces the stored codec.
    LuaRpc::SetCltLogicLuaRpc(rpc.get());
    return rpc;
}

}  // namespace tarvix::net
