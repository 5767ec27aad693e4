// ScriptApi: what this layer puts into the hooks of the layers below it.
#include "script_api/ScriptApi.hpp"

#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/device/DeviceGlobals.hpp"
#include "script_api/device/SdkMembers.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/export/GlobalExport.hpp"
#include "script_api/facade/AesText.hpp"
#include "script_api/facade/ApplicationMembers.hpp"
#include "script_api/facade/BootMembers.hpp"
#include "script_api/facade/ConfigMembers.hpp"
#include "script_api/facade/UiSceneMembers.hpp"
#include "script_api/globals/Compression.hpp"
#include "script_api/globals/JsonTables.hpp"
#include "script_api/globals/LeftTopPos.hpp"
#include "script_api/globals/LocalFiles.hpp"
#include "script_api/globals/SmallFunctions.hpp"
#include "script_api/helpers/HelperBindings.hpp"
#include "script_api/host/LuaManager.hpp"
#include "script_api/host/LuaManagerBinding.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::script_api {

namespace {

// Connects the script functions, managers and helper bindings of this layer to the registries of
// the layers below. RegisterScriptApi does the work: it fills the global function slots, hands
// over the member callbacks for "Export2Lua", and then registers the binders and LuaManager.
// Register only forwards to it. ResetForTests clears state held by other classes of the layer and
// refills nothing.
void fillGlobalFunctions() {
    GlobalExport::fill("Compress", &Compression::Compress);
    GlobalExport::fill("UnCompress", &Compression::UnCompress);
    GlobalExport::fill("SaveDataToLocal", &LocalFiles::SaveDataToLocal);
    GlobalExport::fill("LoadDataFromLocal", &LocalFiles::LoadDataFromLocal);
    GlobalExport::fill("OpenLocalFile", &LocalFiles::OpenLocalFile);
    GlobalExport::fill("CloseLocalFile", &LocalFiles::CloseLocalFile);
    GlobalExport::fill("DeleteLocalFile", &LocalFiles::DeleteLocalFile);
    GlobalExport::fill("JsonToLua", &JsonTables::JsonToLua);
    GlobalExport::fill("JsonToLuaRec", &JsonTables::JsonToLuaRec);
    GlobalExport::fill("GetLeftTopPos", &LeftTopPos::GetLeftTopPos);
    // Nothing and True each serve several script names here, so a change to either one changes
    // every name bound to it.
    GlobalExport::fill("SetFuncTypeValue", &SmallFunctions::Nothing);
    GlobalExport::fill("IOSPay", &SmallFunctions::True);
    GlobalExport::fill("IOSPaySendURL", &SmallFunctions::True);
    GlobalExport::fill("IOSSubmitRoleData", &SmallFunctions::True);
    GlobalExport::fill("AFRigLog", &SmallFunctions::Nothing);
    GlobalExport::fill("EscapeURL", &SmallFunctions::EscapeURL);
}

}  // namespace

void RegisterScriptApi() {
    fillGlobalFunctions();
    DeviceGlobals::fill();
    // The members of the one script class "Export2Lua" are spread over several C++ classes, each
    // passing its own callback; a new group needs its own line here.
    Export2Lua::addMembers(&SdkMembers::addMembers);
    Export2Lua::addMembers(&ApplicationMembers::addMembers);
    Export2Lua::addMembers(&ConfigMembers::addMembers);
    Export2Lua::addMembers(&BootMembers::addMembers);
    Export2Lua::addMembers(&AesText::addMembers);
    Export2Lua::addMembers(&LuaManagerBinding::addMembers);
    Export2Lua::addMembers(&UiSceneMembers::addMembers);
    bridge::BindCustom::fill("Export2Lua", &Export2Lua::reg);
    bridge::BindCustom::fill("LuaManager", &LuaManagerBinding::reg);
    HelperBindings::Register();
    // LuaManager is registered twice: with the shell under ManagerName::Lua and with the engine by
    // its type alone.
    shell::StartUpRegistry::RegisterManager<LuaManager>(shell::ManagerName::Lua);
    engine::ComponentRegistry::Register<LuaManager>();
}

void Register() { RegisterScriptApi(); }

// Each class with static state to restore has its own call here, and new state of that kind needs
// a call too.
void ResetForTests() {
    Export2Lua::ForgetRegisteredKeys();
    LocalFiles::CloseAll();
    AesText::ResetForTests();
}

}  // namespace tarvix::script_api
