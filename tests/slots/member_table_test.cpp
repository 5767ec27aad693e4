// Every script member that the bridge, the shell, the script host, the resources and the server
// connection offer to scripts and to each other, called once from a script with valid arguments.
// A row names the member ("Class.static", "Class:instance", or a global path) and one call of it;
// a layer that adds members adds its rows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "layers_fixture.hpp"
#include "member_calls.hpp"

namespace tarvix::testing {
namespace {

// Objects the calls need, kept in the global table `fx`.
constexpr const char* kPrepare = R"(
fx = {}
fx.go = Engine.GameObject('members')
fx.rect = Engine.GameObject('members rect', Engine.RectTransform)
fx.camera = fx.go:AddComponent(Engine.Camera)
fx.canvas = Engine.GameObject('members canvas', Engine.RectTransform):AddComponent(Engine.Canvas)
fx.loader = ViewLoader()
fx.game = Engine.GameObject('members game'):AddComponent(GameManager)
fx.resources = Engine.GameObject('members res'):AddComponent(ResourceManager)
fx.network = Engine.GameObject('members net'):AddComponent(NetworkManager)
fx.handle = LuaHandle()
Members = {Echo = function(a) return a end}
)";

const std::vector<MemberCall>& memberCalls() {
    static const std::vector<MemberCall> rows = {
        // Scripting bridge: its globals, classes and value types.
        {"print", "print('members')"},
        {"printerror", "printerror('members')"},
        {"warn", "warn('members')"},
        {"import", "import('Engine')"},
        {"dofile", "pcall(dofile, 'no such members file')"},
        {"loadfile", "pcall(loadfile, 'no such members file')"},
        {"__main_state", "assert(__main_state ~= nil)"},
        {"uCoroutine.create", "uCoroutine.create(function() end)"},
        {"Tarvix.Class", "Tarvix.Class(Engine.GameObject, {}, {})"},
        {"LuaTimer.Add", "LuaTimer.Delete(LuaTimer.Add(1000, function() end))"},
        {"Engine.Yieldk", "assert(type(Engine.Yieldk) == 'function')"},
        {"Engine.Yield", "assert(type(Engine.Yield) == 'function')"},
        {"Engine.Vector2.New", "assert(Engine.Vector2.New(1, 2).y == 2)"},
        {"Engine.Vector3.Normalize", "Engine.Vector3.Normalize(Engine.Vector3.New(3, 0, 0))"},
        {"Engine.Vector4.New", "Engine.Vector4.New(1, 2, 3, 4)"},
        {"Engine.Quaternion.Euler",
         "Engine.Quaternion.Slerp(Engine.Quaternion.Euler(0, 90, 0), "
         "Engine.Quaternion.Euler(0, 0, 0), 0.5)"},
        {"Engine.Color.New", "Engine.Color.New(1, 0, 0, 1)"},
        {"ListInt:Add", "local l = ListInt() l:Add(5) assert(l:getItem(0) == 5)"},
        {"ListString:Add", "local l = ListString() l:Add('a') assert(l:getItem(0) == 'a')"},
        {"ListData:Add", "local l = ListData() l:Add({}) assert(l.Count == 1)"},
        {"ListSprite:Clear", "ListSprite():Clear()"},
        // Engine types that the script host's and the boot's members take and answer.
        {"Engine.ObjectTemplate", "assert(rawget(Engine.ObjectTemplate, '__fullname') ~= nil)"},
        {"Engine.AssetBundle:Contains", ""},  // bundles come from files: the resource tests load them
        {"Engine.AssetBundle:Unload", ""},
        // Application shell.
        {"Util.CallMethod", "assert(Util.CallMethod('Members', 'Echo', 7) ~= false)"},
        {"Util.Epsilon", "Util.Epsilon = 0.0001 assert(math.abs(Util.Epsilon - 0.0001) < 1e-9)"},
        {"Util.IsZero", "assert(Util.IsZero(0.00005) and not Util.IsZero(0.5))"},
        {"Util.IsAPointInACamera", "Util.IsAPointInACamera(fx.camera, 0, 0, 5)"},
        {"Util.CalculateScreenPositionEx",
         "Util.CalculateScreenPositionEx(0, 0, 5, fx.camera, fx.canvas, fx.rect.transform)"},
        {"Util.SetInvalidPos", "Util.SetInvalidPos(fx.rect:GetComponent(Engine.RectTransform))"},
        {"Util.LogError", "Util.LogError('members')"},
        {"Util.GetSpeRes", "assert(type(Util.GetSpeRes()) == 'string')"},
        {"Util.ClearMemory", "Util.ClearMemory()"},
        {"Util.SyncLayer", "Util.SyncLayer(fx.go, 100, false)"},
        {"LogicManager.UiCamera", "local camera = LogicManager.UiCamera"},
        {"ViewLoader:GetCurrentProgress", "fx.loader:GetCurrentProgress()"},
        {"ViewLoader:SetProgress", "fx.loader:SetProgress(0.5)"},
        {"ViewLoader:SetProcessNumOrText", "fx.loader:SetProcessNumOrText(1, 'members')"},
        {"Language.TipsStartGame", "assert(Language.TipsStartGame == '正在启动游戏({0:F0}%)')"},
        {"GameManager:SetShaderCallBack", "fx.game:SetShaderCallBack(function(path) return nil end)"},
        {"GameManager:SetPrefabCallBack", "fx.game:SetPrefabCallBack(function(ab, name) return nil end)"},
        {"GameManager:GetLuaShader", "assert(fx.game:GetLuaShader('members') == nil)"},
        {"GameManager:GetLuaPrefab", "assert(fx.game:GetLuaPrefab('ab', 'name') == nil)"},
        {"GameManager.GetAssetInfo", "assert(GameManager.GetAssetInfo('ab,name,x') == true)"},
        {"GameManager:GetSprite", "assert(fx.game:GetSprite('ab', 'name') == nil)"},
        {"GameManager:AssetDelegate", "assert(fx.game:AssetDelegate('ab,name,x', nil) == nil)"},
        {"AndroidStatusBar.statusBarState",
         "AndroidStatusBar.statusBarState = AndroidStatusBar.States.Visible"},
        // Script host and API.
        // A LuaManager makes its own bridge server, so its members are called in the host's tests.
        {"LuaManager:CallFunction", ""},
        {"LuaManager:LuaGC", ""},
        {"GlobalExport.LoadCsvMap", "GlobalExport.LoadCsvMap({})"},
        {"Export2Lua.StopLoadCsvMap", "Export2Lua.StopLoadCsvMap()"},
        {"Export2Lua.UnLoadCsvMap", "Export2Lua.UnLoadCsvMap()"},
        {"GlobalExport.LoadCSVObject", "GlobalExport.LoadCSVObject('no/such/table')"},
        {"GlobalExport.GetCSVRow", "GlobalExport.GetCSVRow(nil, 0)"},
        {"GlobalExport.WXDownloadRes", "GlobalExport.WXDownloadRes({'a'})"},
        {"GlobalExport.WXDownloadAB", "GlobalExport.WXDownloadAB({'a'})"},
        {"Export2Lua.GetWatchFileTotalSize", "assert(Export2Lua.GetWatchFileTotalSize() >= 0)"},
        {"Export2Lua.GetWatchFileDownloadedSize", "assert(Export2Lua.GetWatchFileDownloadedSize() >= 0)"},
        {"Export2Lua.PreLoadEnable", "Export2Lua.PreLoadEnable(true)"},
        {"Export2Lua.ResourceDownLoadToggleWifi", "Export2Lua.ResourceDownLoadToggleWifi(false)"},
        {"Export2Lua.UnloadCurScene", "assert(type(Export2Lua.UnloadCurScene) == 'function')"},
        {"Export2Lua.SetPackName", "Export2Lua.SetPackName('MembersPack')"},
        {"Export2Lua.SetUnPackName", "Export2Lua.SetUnPackName('MembersUnpack')"},
        {"Export2Lua.AddPackProtocol", "Export2Lua.AddPackProtocol(1, 'Hello', 'i')"},
        {"Export2Lua.AddUnPackProtocol", "Export2Lua.AddUnPackProtocol(1, 'Hello', 'i')"},
        {"Export2Lua.GetPackKey", "assert(Export2Lua.GetPackKey() >= 0)"},
        {"Export2Lua.GetUnpackKey", "assert(Export2Lua.GetUnpackKey() >= 0)"},
        {"Export2Lua.StopDispatch", "Export2Lua.StopDispatch()"},
        {"Export2Lua.StartDispatch", "Export2Lua.StartDispatch()"},
        {"Export2Lua.GetPingVal", "assert(type(Export2Lua.GetPingVal('127.0.0.1')) == 'number')"},
        {"Export2Lua.GetRealTime", "assert(Export2Lua.GetRealTime() >= 0)"},
        {"Export2Lua.GetSystemTotalMemeorySizeKB", "assert(Export2Lua.GetSystemTotalMemeorySizeKB() > 0)"},
        {"Export2Lua.EasyMatch", "assert(Export2Lua.EasyMatch('a*', 'abc'))"},
        {"LuaHandle:AddEventListener", "fx.handle:AddEventListener(fx.rect, 4, function() end)"},
        {"LuaHandle:RemoveEventListener", "fx.handle:RemoveEventListener(fx.rect, 4)"},
        {"LuaHandle:RemoveAllEventsByObject", "fx.handle:RemoveAllEventsByObject(fx.rect, false)"},
        {"LuaHandle:RemoveAllEventListener", "fx.handle:RemoveAllEventListener()"},
        // Resources.
        {"ResourceManager:Reset", "fx.resources:Reset()"},
        {"ResourceManager:StartLoad", "fx.resources.StartLoad = false"},
        {"ResourceManager:SimulateAssetBundle", "fx.resources.SimulateAssetBundle = false"},
        {"ResourceManager:AddWXDownloadRes", "fx.resources:AddWXDownloadRes({'a'})"},
        {"ResourceManager:AddWXDownloadAB", "fx.resources:AddWXDownloadAB({'a'})"},
        {"ResourceManager.GetWatchFileTotalSize", "assert(ResourceManager.GetWatchFileTotalSize() >= 0)"},
        {"ResourceManager.GetWatchFileDownloadedSize",
         "assert(ResourceManager.GetWatchFileDownloadedSize() >= 0)"},
        {"ResourceManager:isToggleWifi", "fx.resources.isToggleWifi = fx.resources.isToggleWifi"},
        {"ResourceManager.Running", "ResourceManager.Running = ResourceManager.Running"},
        {"ResourceManager.UnloadCurScene", "assert(type(ResourceManager.UnloadCurScene) == 'function')"},
        // Table views come from table files; the table tests call them over real files.
        {"LuaCSVObject:Name", ""},
        {"LuaCSVObject:KeyCol", ""},
        {"LuaCSVObject:Loader", ""},
        {"LuaCSVObject:Indexer", ""},
        {"LuaCSVObject:nRow", ""},
        {"LuaCSVObject:DoubleKeys", ""},
        {"LuaCSVObject:StringKeys", ""},
        // Server connection.
        {"NetworkManager.MaxProcessTime", "NetworkManager.MaxProcessTime = 5"},
        {"NetworkManager.MaxActorCount", "NetworkManager.MaxActorCount = 0"},
        {"NetworkManager.MaxPacketCount", "NetworkManager.MaxPacketCount = 1000"},
        {"NetworkManager.Dispatch", "NetworkManager.Dispatch(true)"},
        {"NetworkManager:GetConnId", "assert(fx.network:GetConnId() >= 0)"},
        {"NetworkManager:Connect", ""},  // starts the network thread: the connection tests call it
        {"NetworkManager:Disconnect", "fx.network:Disconnect()"},
        {"NetworkManager:OnInit", "fx.network:OnInit()"},
        {"NetworkManager:Unload", "fx.network:Unload()"},
        {"NetworkManager.swap", "NetworkManager.swap()"},
        // Records of an earlier connection number: queued, then dropped by the dispatch as stale.
        {"NetworkManager.AddNetEvent",
         "local p = NetPacket() p.connId = fx.network:GetConnId() + 1 p.ev = 105 "
         "assert(NetworkManager.AddNetEvent(p))"},
        {"NetworkManager.AddLuaNetPacket",
         "local p = NetPacket() p.connId = fx.network:GetConnId() + 1 "
         "p.buffer = Tarvix.MakeArray('System.Byte', {0}) p.len = 1 "
         "assert(NetworkManager.AddLuaNetPacket(p))"},
        {"NetworkManager.AddRawNetPacket",
         "local p = NetPacket() p.connId = fx.network:GetConnId() + 1 "
         "assert(NetworkManager.AddRawNetPacket(p))"},
    };
    return rows;
}

using MemberTable = LayersFixture;

TEST_F(MemberTable, EveryMemberExistsAndAnswersACallWithValidArguments) {
    ASSERT_TRUE(script(kPrepare));
    expectEveryMemberAnswers(*state, memberCalls());
}

}  // namespace
}  // namespace tarvix::testing
