// Every script member that the bridge, the shell, the script host, the resources, the server
// connection and the UI widgets offer to scripts and to each other, called once from a script with
// valid arguments.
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
fx.uiCamera = Engine.GameObject('UICamera'):AddComponent(Engine.Camera)
fx.ui = Engine.GameObject('members ui', Engine.RectTransform)
fx.ui.transform:SetParent(fx.canvas.transform)
fx.uiRect = fx.ui:GetComponent(Engine.RectTransform)
fx.image = fx.ui:AddComponent(Engine.UI.Image)
fx.text = Engine.GameObject('members text', Engine.RectTransform):AddComponent(Engine.UI.Text)
fx.anim = Engine.GameObject('members anim'):AddComponent(Engine.Animation)
fx.sprites = ListSprite()
fx.sprites:Add(Engine.Sprite.Create(Engine.Texture2D(4, 4), Engine.Rect(0, 0, 4, 4), Engine.Vector2(0.5, 0.5)))
function fx.listener(type) return EventTriggerListener.Get(Engine.GameObject('members listener'), type, false) end
function fx.add(class) return Engine.GameObject('members ' .. tostring(class), Engine.RectTransform):AddComponent(class) end
fx.tween = TweenUtil.ToByInt(0, 10, 1, nil, nil)
)";

// Hands out the table that drives the test below. Each row pairs a member's path with a piece of
// Lua that uses it. The separator decides how the member is found: after a colon the name is
// looked up in the registered table of the class and then in its parents, while a dotted path is
// followed step by step from the globals. A row with an empty call still has its member looked up,
// but nothing of it is run. The checker adds a return statement to each call, so a call must not
// end with a return of its own.
const std::vector<MemberCall>& memberCalls() {
    // Built on the first call and kept until the program ends. The rows hold string views, so
    // their texts must outlive the table; string literals do, a temporary string would not. The
    // order of rows matters, because all calls share one Lua state and one fx table. The row for
    // UIImageMirror:DrawSimple, for example, fetches the component that the Mirror row before it
    // put on fx.ui. The tween rows likewise share fx.tween, so a new row that completed or killed
    // it would upset the ones that follow.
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
        // UI widgets: pointer-event listeners and the click forwarder.
        {"EventTriggerListener.Get", "assert(EventTriggerListener.Get(fx.ui, 2, false) ~= nil)"},
        {"EventTriggerListener:AddEventListener",
         "fx.listener(4):AddEventListener(function(data, type) end)"},
        {"EventTriggerListener:RemoveEventListener", "fx.listener(4):RemoveEventListener(4)"},
        {"EventTriggerListener:GetEventCallback", "assert(fx.listener(0):GetEventCallback() == nil)"},
        {"EventTriggerListener:Invoke", "fx.listener(5):Invoke(nil, 5)"},
        {"EventTriggerListener:callback", "fx.listener(1).callback = function(data, type) end"},
        {"PointerEnterEventTriggerListener:OnPointerEnter", "fx.listener(0):OnPointerEnter(nil)"},
        {"PointerExitEventTriggerListener:OnPointerExit", "fx.listener(1):OnPointerExit(nil)"},
        {"PointUpAndDownAndClickTriggerListener:OnPointerDown", "fx.listener(2):OnPointerDown(nil)"},
        {"PointUpAndDownAndClickTriggerListener:OnPointerUp", "fx.listener(3):OnPointerUp(nil)"},
        {"PointUpAndDownAndClickTriggerListener:OnPointerClick", "fx.listener(4):OnPointerClick(nil)"},
        {"DragEventTriggerListener:OnDrag", "fx.listener(5):OnDrag(nil)"},
        {"DeselectEventTriggerListener:OnDeselect", "fx.listener(10):OnDeselect(nil)"},
        {"BeginDragEventTriggerListener:OnBeginDrag", "fx.listener(13):OnBeginDrag(nil)"},
        {"EndDragEventTriggerListener:OnEndDrag", "fx.listener(14):OnEndDrag(nil)"},
        {"PointerDownEventTriggerListener:OnPointerDown",
         "fx.add(PointerDownEventTriggerListener):OnPointerDown(nil)"},
        {"PointerUpEventTriggerListener:OnPointerUp",
         "fx.add(PointerUpEventTriggerListener):OnPointerUp(nil)"},
        {"PointerClickEventTriggerListener:OnPointerClick",
         "fx.add(PointerClickEventTriggerListener):OnPointerClick(nil)"},
        {"PointerClickEventTriggerListener:OnPointerClickAuto",
         "fx.add(PointerClickEventTriggerListener):OnPointerClickAuto()"},
        {"UIPassEvent:IgnoreComponent",
         "local p = fx.add(UIPassEvent) p.IgnoreComponent = 'x' assert(p.IgnoreComponent == 'x')"},
        {"UIPassEvent:OnPointerClickRayTargetButton",
         "fx.add(UIPassEvent):OnPointerClickRayTargetButton(Engine.Vector3(0, 0, 0), fx.ui)"},
        // UI widgets: view name bindings.
        {"UINameBind:FindObj", "assert(fx.add(UINameBind):FindObj('none') == nil)"},
        {"UINameBind:GetData", "assert(fx.add(UINameBind):GetData().Length == 0)"},
        {"UINameBind:GetListData", "assert(fx.add(UINameBind):GetListData().Count == 0)"},
        {"UINameBind:list",
         "local b = fx.add(UINameBind) b.list = ListUINameData() assert(b.list.Count == 0)"},
        {"ListUINameData:Add", "local l = ListUINameData() l:Add(nil) assert(l.Count == 1)"},
        {"EComponentType.ScrollRect", "assert(EComponentType.ScrollRect == 128)"},
        // UI widgets: the tween facade.
        {"TweenUtil.To", "assert(TweenUtil.To(0, 5, 1, function(v) end, nil) ~= nil)"},
        {"TweenUtil.ToByInt", "assert(TweenUtil.ToByInt(0, 5, 1, nil, function(v) end) ~= nil)"},
        {"TweenUtil.ToByFloat", "assert(TweenUtil.ToByFloat(0, 0.5, 1, nil, nil) ~= nil)"},
        {"TweenUtil.OnStart", "assert(TweenUtil.OnStart(fx.tween, function() end) == fx.tween)"},
        {"TweenUtil.OnUpdate", "assert(TweenUtil.OnUpdate(fx.tween, function() end) == fx.tween)"},
        {"TweenUtil.OnComplete", "TweenUtil.OnComplete(fx.tween, function() end)"},
        {"TweenUtil.OnKill", "TweenUtil.OnKill(fx.tween, function() end)"},
        {"TweenUtil.SetWaypointChange", "TweenUtil.SetWaypointChange(fx.tween, function(i) end)"},
        {"TweenUtil.IsActive", "assert(TweenUtil.IsActive(fx.tween))"},
        {"TweenUtil.IsComplete", "assert(not TweenUtil.IsComplete(fx.tween))"},
        {"TweenUtil.IsPlaying", "assert(type(TweenUtil.IsPlaying(fx.tween)) == 'boolean')"},
        {"TweenUtil.Pause", "assert(TweenUtil.Pause(fx.tween) == fx.tween)"},
        {"TweenUtil.Play", "assert(TweenUtil.Play(fx.tween) == fx.tween)"},
        {"TweenUtil.Restart", "TweenUtil.Restart(fx.tween)"},
        {"TweenUtil.SetEase", "TweenUtil.SetEase(fx.tween, 2)"},
        {"TweenUtil.SetLoops", "assert(TweenUtil.SetLoops(fx.tween, 2, 1) == fx.tween)"},
        {"TweenUtil.Complete", "TweenUtil.Complete(TweenUtil.ToByInt(0, 1, 1, nil, nil))"},
        {"TweenUtil.Kill", "TweenUtil.Kill(TweenUtil.ToByInt(0, 1, 1, nil, nil), true)"},
        {"Tweening.Ease", "assert(Tweening.Ease ~= nil)"},
        {"Tweening.LoopType", "assert(Tweening.LoopType ~= nil)"},
        // UI widgets: small components.
        {"LuaAnimationCallBack:SetFinishCallBack",
         "fx.add(LuaAnimationCallBack):SetFinishCallBack(function() end)"},
        {"LuaAnimationCallBack:OnEnable", "fx.add(LuaAnimationCallBack):OnEnable()"},
        {"LuaAnimationCallBack:Update", "fx.add(LuaAnimationCallBack):Update()"},
        {"LuaAnimationCallBack:OnDestroy", "fx.add(LuaAnimationCallBack):OnDestroy()"},
        {"UpdateUIPosition:StartUpdate",
         "local u = fx.add(UpdateUIPosition) u:StartUpdate() assert(u.mIsStart)"},
        {"UpdateUIPosition:ExUpdate",
         "local u = fx.add(UpdateUIPosition) u.mImage = fx.ui.transform u.mCamera = fx.camera "
         "u.mUICamera = fx.camera u.mRect = fx.uiRect u.mOffset = Engine.Vector2(1, 2) u:StartUpdate() "
         "u:ExUpdate()"},
        {"FollowUIUpdate:mTarget",
         "local f = fx.add(FollowUIUpdate) f.mBaseHeight = 2 f.mTarget = fx.go.transform f.mCanvas = "
         "fx.canvas"},
        // UI widgets: sprite animation.
        {"UISpriteAnimation:SetAtlas",
         "local a = fx.add(UISpriteAnimation) a:SetAtlas(fx.sprites, '') assert(a.frameCount == 1)"},
        {"UISpriteAnimation:Play", "local a = fx.add(UISpriteAnimation) a:Play() assert(a.isPlaying)"},
        {"UISpriteAnimation:PlayReverse",
         "local a = fx.add(UISpriteAnimation) a:PlayReverse() assert(not a.forward)"},
        {"UISpriteAnimation:Pause", "fx.add(UISpriteAnimation):Pause()"},
        {"UISpriteAnimation:Resume", "fx.add(UISpriteAnimation):Resume()"},
        {"UISpriteAnimation:Stop", "fx.add(UISpriteAnimation):Stop()"},
        {"UISpriteAnimation:Rewind", "fx.add(UISpriteAnimation):Rewind()"},
        {"UISpriteAnimation:FPS",
         "local a = fx.add(Engine.UI.Image).gameObject:AddComponent(UISpriteAnimation) a.FPS = 5 a.loop = "
         "false a.nativeSize = false a.autoPlay = true "
         "a.curFrame = 0 a.delta = 0 assert(a.FPS == 5 and a.imageSource ~= nil)"},
        // UI widgets: rich text.
        {"QyvRichText.Init", "QyvRichText.Init()"},
        {"QyvRichText.assetDelegate", "QyvRichText.assetDelegate = function(key, type) return nil end"},
        {"QyvRichText.releaseDelegate", "QyvRichText.releaseDelegate = function(key, type) end"},
        {"QyvRichText.editorMode", "QyvRichText.editorMode = false"},
        {"QyvRichText.emotePngPathFormat", "assert(type(QyvRichText.emotePngPathFormat) == 'string')"},
        {"QyvRichText.animEmotePrefabPathFormat",
         "assert(type(QyvRichText.animEmotePrefabPathFormat) == 'string')"},
        {"QyvRichText:text",
         "local r = fx.add(QyvRichText) r.text = '<b>a</b><url=x>b</url>' assert(r.text == "
         "'<b>a</b><url=x>b</url>')"},
        {"QyvRichText:fontSize",
         "local r = fx.add(QyvRichText) r.fontSize = 0 r.lineHeght = 30 r.lineSpacing = 1 r.offCharX = 2 "
         "r.maxChars = 10 r.color = Engine.Color(1, 0, 0, 1) r.alignment = 0 assert(r.fontSize == 1)"},
        {"QyvRichText:isNeedOutLine",
         "local r = fx.add(QyvRichText) r.isNeedOutLine = true r.outLineColor = Engine.Color(0, 0, 0, 1) "
         "r.isAutoAdaptiveWidthHeight = true r.isCustomWidthToNewLine = true r.customWidthToNewLine = 50 "
         "r.horizontalOverflow = 1 r.verticalOverflow = 1 r.enableRichText = false"},
        {"QyvRichText:ParseText", "local r = fx.add(QyvRichText) r.text = 'a' r:ParseText() r:UpdateLines()"},
        {"QyvRichText:LoadAsset", "assert(fx.add(QyvRichText):LoadAsset('key', Engine.Sprite) == nil)"},
        {"QyvRichText:ClearAssetGo", "fx.add(QyvRichText):ClearAssetGo()"},
        {"QyvRichText:preferredWidth",
         "local r = fx.add(QyvRichText) assert(r.preferredWidth >= 0 and r.preferredHeight >= 0)"},
        {"QyvRichText:onLinkClick",
         "local r = fx.add(QyvRichText) r.onLinkClick = function(arg) end r.onClick = function() end "
         "r.onLongPress = function() end"},
        {"QyvRichText:OnPointerDown",
         "local r = fx.add(QyvRichText) r:OnPointerDown(nil) r:OnPointerUp(nil) r:OnPointerExit(nil)"},
        {"QyvRichText:OnPointerClick", "fx.add(QyvRichText):OnPointerClick(nil)"},
        {"QyvRichText:OnBeginDrag", "local r = fx.add(QyvRichText) r:OnBeginDrag(nil) r:OnEndDrag(nil)"},
        {"ZyfRichText.Init", "ZyfRichText.Init()"},
        {"ZyfRichText.editorMode", "ZyfRichText.editorMode = false"},
        {"ZyfRichText:text", "local r = fx.add(ZyfRichText) r.text = '<i>z</i>' r:ParseText()"},
        {"LuaRichText.SetDefaultFont", "LuaRichText.SetDefaultFont(nil)"},
        {"LuaRichText:SetLinkHandle", "fx.add(LuaRichText):SetLinkHandle(function(arg) end)"},
        {"LuaRichText:SetClickHandle", "fx.add(LuaRichText):SetClickHandle(function() end)"},
        {"LuaRichText:SetLongPressHandle", "fx.add(LuaRichText):SetLongPressHandle(nil)"},
        // UI widgets: text and image effects, particles.
        {"WordArt:textSpacing",
         "local w = fx.add(WordArt) w.textSpacing = 2 w.halfSampleCountX = 25 w.halfSampleCountY = 0 "
         "w.outlineCount = 1 w.guangyun = Engine.Color(1, 1, 0, 1) w.GradientTopColor = Engine.Color32(255, "
         "255, 255, 255) "
         "w.GradientBottomColor = Engine.Color32(0, 0, 0, 255) assert(w.halfSampleCountX == 10)"},
        {"WordArt.maxHalfSampleCount", "assert(WordArt.maxHalfSampleCount > 0)"},
        {"UIGradient:SetNewColor",
         "local g = fx.add(UIGradient) g:SetNewColor(Engine.Color32(255, 0, 0, 255), Engine.Color32(0, 0, "
         "255, 255)) "
         "g.topColor = Engine.Color32(255, 255, 255, 255) g.bottomColor = Engine.Color32(0, 0, 0, 255)"},
        {"UIImageMirror:Mirror",
         "local m = fx.ui:AddComponent(UIImageMirror) m.mMirrorType = 0 m:Mirror() m:SetIndice() m:FixUV()"},
        {"UIImageMirror:DrawSimple",
         "local m = fx.ui:GetComponent(UIImageMirror) m:DrawSimple() m:DrawSliced()"},
        {"UIPolygon:DrawPolygon",
         "local p = fx.add(UIPolygon) p:DrawPolygon(5) assert(p.sides == 5 and p.VerticesDistances.Length == "
         "6)"},
        {"UIPolygon:SetRatio",
         "local p = fx.add(UIPolygon) p:DrawPolygon(4, Tarvix.MakeArray('System.Single', {1, 0.5, 1, 0.5, "
         "1}), 45) "
         "p:SetRatio(1, 0.2) p.fill = false p.thickness = 2 p.rotation = 10"},
        {"Vesk_RadarChart:InitPoint",
         "local c = fx.add(Vesk_RadarChart) c._pointCount = 3 c:InitPoint() c:InitHandlers() c:ReBuild() "
         "c:SetDistance(2) assert(c:GetDistance() == 2) c:SetRatio(0, 0.5)"},
        {"HoleImage", "fx.add(HoleImage)"},
        {"UIParticle:ResetMask",
         "local p = fx.add(UIParticle) p:ResetMask() p:ClearAll() assert(p.CurMatIsDefault)"},
        {"UIParticle.ResetMask", "UIParticle.ResetMask(fx.ui)"},
        {"UIParticle.GetMaskIdForShader",
         "assert(UIParticle.GetMaskIdForShader() == UIParticle.GetMaskIdForShader())"},
        {"UIParticleMask:SetMask", "fx.add(UIParticleMask):SetMask()"},
        // UI widgets: the script facade's UI and scene members.
        {"Export2Lua.OnPointerClickRayTargetButton",
         "Export2Lua.OnPointerClickRayTargetButton(0, 0, 0, fx.ui)"},
        {"Export2Lua.FindIncludeInactive",
         "assert(Export2Lua.FindIncludeInactive(fx.canvas.gameObject, 'members ui') == fx.ui)"},
        {"Export2Lua.DeepFindChild",
         "assert(Export2Lua.DeepFindChild(fx.canvas.gameObject, 'members ui') == fx.ui)"},
        {"Export2Lua.GetRectTransformWidth", "assert(Export2Lua.GetRectTransformWidth(fx.ui) >= 0)"},
        {"Export2Lua.GetRectTransformHeight", "assert(Export2Lua.GetRectTransformHeight(fx.ui) >= 0)"},
        {"Export2Lua.UiWorldToScreen", "Export2Lua.UiWorldToScreen(0, 0, 5)"},
        {"Export2Lua.UiScreenToWorld", "Export2Lua.UiScreenToWorld(0, 0, 5)"},
        {"Export2Lua.UIScrenPointToLocalPointInRectangle",
         "Export2Lua.UIScrenPointToLocalPointInRectangle(fx.uiRect, 0, 0)"},
        {"Export2Lua.ChildIsVisibleForRectTransform",
         "assert(type(Export2Lua.ChildIsVisibleForRectTransform(fx.canvas.gameObject, fx.ui)) == 'boolean')"},
        {"Export2Lua.SetPosByRectTranform", "Export2Lua.SetPosByRectTranform(fx.uiRect, 3, 4)"},
        {"Export2Lua.ResetMask", "Export2Lua.ResetMask(fx.ui)"},
        {"Export2Lua.SetAniSpriteArray",
         "local a = fx.add(UISpriteAnimation) Export2Lua.SetAniSpriteArray(a, fx.sprites) assert(a.FPS == "
         "1)"},
        {"Export2Lua.ValidateInput", "assert(Export2Lua.ValidateInput('', 0, 65) == 65)"},
        {"Export2Lua.KillTween", "Export2Lua.KillTween(TweenUtil.ToByInt(0, 1, 1, nil, nil), false)"},
        {"Export2Lua.SetTweenEase", "Export2Lua.SetTweenEase(fx.tween, 5)"},
        {"Export2Lua.PlayAnima", "Export2Lua.PlayAnima(fx.anim, 'none')"},
        {"Export2Lua.RePlayAnimation", "Export2Lua.RePlayAnimation(fx.anim, 'none')"},
        // World presentation: camera rigs, movers, effect and lighting components, effect visibility.
        {"AttachCamera:SetCamera",
         "local r = fx.add(AttachCamera) r:SetCamera(fx.camera) r:ResetPos() r:SetInBattle(true) "
         "r:ExecLateUpdate()"},
        {"AttachCamera:immediateToTarget",
         "local r = fx.add(AttachCamera) r.immediateToTarget = false r.follow_dis_max = 5 "
         "r.force_follow = true r.logic_force_follow = false r.smooth_time = 0.5 "
         "r.initPos = Engine.Vector3(1, 2, 3) assert(r.follow_dis_max == 5 and not r.logic_force_follow and "
         "r.initPos.z == 3)"},
        {"AttachCamera:Awake",
         "local r = fx.add(AttachCamera) r:Awake() r:OnEnable() r:OnDisable() r:LateUpdate() r:OnDestroy()"},
        {"AttachCamera:SetTarget",
         "local r = fx.add(AttachCamera) r:SetTarget(fx.go.transform) r:SetTarget(nil)"},
        {"AttachCamera:Shock",
         "local r = fx.add(AttachCamera) r:SetInBattle(true) r:Shock(Engine.Vector3(0, 90, 0), 1, 2, 0.5) "
         "r:ExecLateUpdate()"},
        {"AttachCamera:Rotate",
         "local r = fx.add(AttachCamera) r:SetInBattle(true) r:Rotate(1, 20, 1) r:Rotate(2, 30, 1) "
         "r:ExecLateUpdate()"},
        {"AttachCamera:SetTargetRot", "fx.add(AttachCamera):SetTargetRot(Engine.Vector3(30, 60, 0), 0.5)"},
        {"AttachCamera:RotateToDest", "fx.add(AttachCamera):RotateToDest(40, 90)"},
        {"AttachCamera:SetCameraRotY", "fx.add(AttachCamera):SetCameraRotY(45)"},
        {"AttachCamera:SetCameraAngleXLimit", "fx.add(AttachCamera):SetCameraAngleXLimit(5, 70)"},
        {"AttachCamera:ResetXAngleParam", "fx.add(AttachCamera):ResetXAngleParam()"},
        {"AttachCamera:SetTargetFov",
         "local r = fx.add(AttachCamera) r:SetTargetFov(50) r:SetCamera(fx.camera) r:UpdateFov()"},
        {"AttachCamera:SetTargetRootOffY",
         "local r = fx.add(AttachCamera) r:SetTargetRootOffY(2) r:SetLockTargetId(7) "
         "r:SetDesPos(Engine.Vector3(1, 0, 1))"},
        {"AttachCamera:PlayAnimation", "fx.add(AttachCamera):PlayAnimation(fx.anim, 'no/bundle', 'clip')"},
        {"AttachCamera:PlayCameraAnimation",
         "local r = fx.add(AttachCamera) r:SetCamera(fx.camera) r:PlayCameraAnimation('no/bundle', 'clip')"},
        {"AttachCamera:PlayRootCameraAnimation", "fx.add(AttachCamera):PlayRootCameraAnimation('a', 'b')"},
        {"AttachCamera:ResetInitParam",
         "local r = fx.add(AttachCamera) r:ResetInitParam() assert(r.immediateToTarget)"},
        {"AttachCamera:GetEulerAngles", "assert(fx.add(AttachCamera):GetEulerAngles() == 0)"},
        {"AttachCamera:SetLogicForceFollow",
         "local r = fx.add(AttachCamera) r:SetLogicForceFollow(false) assert(r.logic_force_follow)"},
        {"AttachCamera:DisableRotate", "fx.add(AttachCamera):DisableRotate()"},
        {"CameraTransform:ChangeAngle",
         "local c = fx.add(CameraTransform) c.src = fx.camera c.desc = fx.camera c:ChangeAngle(0.5) "
         "assert(c.t == 0.5)"},
        {"CameraTransform:cam",
         "local c = fx.add(CameraTransform) c.cam = fx.camera assert(c.cam == fx.camera)"},
        {"MoveCamera:SetTarget",
         "local m = fx.add(MoveCamera) m:SetTarget(fx.go.transform) m:Start() m:LateUpdate() "
         "m.turnSpeed = 2 m.angle = 1 m.maxAngle = 10 m.minAngle = -10 "
         "assert(m.player == fx.go.transform and m.self ~= nil)"},
        {"MoveObject2Object:SetMoveInfo",
         "local m = fx.add(MoveObject2Object) m:SetMoveInfo(fx.go, fx.rect, 1, function() end) m:Update() "
         "assert(m.movetTime == 1 and m.callback ~= nil and m.startPos ~= nil and m.endRot ~= nil and "
         "m.startRot ~= nil and m.endPos ~= nil and m.startTime >= 0)"},
        {"ParticleSystemDev:Speed",
         "local p = fx.add(ParticleSystemDev) p.Speed = 2 assert(p.Speed == 2 and p._speed == 2)"},
        {"FullscreenImageScaler", "fx.add(FullscreenImageScaler)"},
        {"SkyCtrl:StartRender",
         "local s = fx.add(SkyCtrl) s:StartRender() s:UpdateSky() s:StopRender() s:TweenWeather(1, 0.5) "
         "s:StopTweenWeather(true)"},
        {"SkyCtrl:mr",
         "local s = fx.add(SkyCtrl) s.mr = nil s.datas = nil s.t = 0.5 s.pre_t = 0 s.fade = 0.1 "
         "s.sh9Ctrl = fx.add(SetGlobalSH9) s.fog = fx.add(ExponentialHeightFogCtrl) s.lensflare = "
         "fx.add(LensFare) s.mainLight = fx.add(Engine.Light) s.fxmat = nil s.water = nil "
         "assert(s.sh9Ctrl ~= nil and s.fog ~= nil and s.lensflare ~= nil and s.mainLight ~= nil)"},
        {"LensFare:Render",
         "local f = fx.add(LensFare) f:StartRender() f:DoRender() f:StopRender() f:Render()"},
        {"LensFare:sun",
         "local f = fx.add(LensFare) f.sun = Engine.Vector3(0, 90, 0) f.sunTexure = nil f.sunCount = 3 "
         "f.sunRange = 0.2 f.color = Engine.Color(1, 1, 1, 1) f.sun_radius = 0.2 f.occludieMark = -1 "
         "f.enbaleReplayShader = false f.sunLayer = 30 f.develop = false f._Alpha = 0.5 f.shader = nil "
         "f.shaderAvg = nil "
         "f.shaderSpr = nil f.rt = nil f.rt1x1 = nil f.length = 100 "
         "assert(f.indexs ~= nil and f.sunCount == 3)"},
        {"ExponentialHeightFogCtrl:Render",
         "local f = fx.add(ExponentialHeightFogCtrl) f:StartRender() f:DoRender() f:StopRender() f:Render()"},
        {"ExponentialHeightFogCtrl:fog01",
         "local f = fx.add(ExponentialHeightFogCtrl) f.fog01 = false f.fogDensity = 0.1 f.fogHeightFalloff = "
         "0.3 f.fogHeight = 1 f.fogInscatteringColor = Engine.Color(1, 0, 0, 1) f.farColor = Engine.Color(0, "
         "0, 1, 1) f.farColorCtrl = 0.2 f.fog02 = false f.fogDensity2 = 0.1 f.fogHeightFalloff2 = 0.3 "
         "f.fogHeight2 = 2 f.fogInscatteringColor2Top = Engine.Color(1, 1, 1, 1) f.fogInscatteringColor2 = "
         "Engine.Color(0, 1, 0, 1) f.fogBaseColorCtrl = 0.5 f.fogMaxOpacity = 0.9 f.startDistance = 3 "
         "f.dirLight = fx.add(Engine.Light) f.directionalInscatteringExponent = 2 "
         "f.directionalInscatteringStartDistance = 1 f.directionalInscatteringColor = Engine.Color(1, 1, 0, "
         "1) f.directionalInscatteringIntensity = 0.5 f:Render() assert(f.startDistance == 3)"},
        {"SetGlobalSH9:Render", "local s = fx.add(SetGlobalSH9) s:StartRender() s:StopRender() s:Render()"},
        {"SetGlobalSH9:GlobalTotalColor",
         "local s = fx.add(SetGlobalSH9) s.data = nil s.GlobalTotalColor = Engine.Color(1, 1, 1, 1) "
         "s.GlobalHeightEffectPower = 1 s.GlobalIntensityColor = Engine.Color(0, 0, 0, 1) "
         "s.virtualDirectLightColor0 = Engine.Color(1, 1, 1, 1) s.virtualDirectLightColor0Intensity = 2 "
         "s.VirtualDirectLight0 = Engine.Vector3(45, 0, 0) s._DifSC = 0.5 "
         "s._BackColor = Engine.Color(0, 0, 0, 1) s.sss_scatter0 = 0.1 s._CullSepe = 0.2 "
         "s.virtualSceneDirectLightColor0 = Engine.Color(1, 1, 1, 1) s.VirtualSceneDirectLight0 = "
         "Engine.Vector3(0, 90, 0) s.virtualSceneDirectLightColor0Intensity = 1 "
         "s._GlobalEmissionPower = 0.3 s:Render() assert(s._DifSC == 0.5)"},
        {"SetHitData:radius",
         "local h = fx.add(SetHitData) h.radius = 3 h.index = 2 assert(h.radius + h.index == 5)"},
        {"Engine.Light", "assert(fx.add(Engine.Light) ~= nil)"},
        {"Export2Lua.InitActorEffectVisible", "Export2Lua.InitActorEffectVisible(fx.go)"},
        {"Export2Lua.ProcessEffectVisible",
         "Export2Lua.ProcessEffectVisible(fx.go, 'attack') Export2Lua.ProcessEffectVisible(fx.go, 'attack')"},
    };
    // Returning a reference is sound because the table is static. Several rows assert a corrected
    // value rather than the one they assign, so they fail if a limit changes: a rich text font
    // size of 0 reads back as 1, and a word art sample count of 25 reads back as 10. A polygon
    // with 5 sides must report 6 vertex distances.
    return rows;
}

using MemberTable = LayersFixture;

// By the time the body runs, the fixture has registered the layers and exported their functions,
// so the members are there to be found. A row fails if its member is missing, if its call raises
// an error or if an assert inside the call does not hold. A missing member is reported and its
// call skipped, and the remaining rows still run, so one run lists all failing rows. The body
// itself runs no frames between the rows.
TEST_F(MemberTable, EveryMemberExistsAndAnswersACallWithValidArguments) {
    // Must come first and must succeed, since many calls index fx and would fail one after another
    // without it. Whatever is stored directly in fx is also passed to DestroyImmediate when the
    // fixture is torn down. That is done under pcall, because fx holds functions and lists beside
    // the engine objects. A new object that later rows need to share belongs in this script.
    ASSERT_TRUE(script(kPrepare));
    // Passes the fixture's own Lua state, the same one the preparation ran in, so the global fx
    // and Members tables are visible to the calls. The vector is taken as a span and not copied.
    expectEveryMemberAnswers(*state, memberCalls());
}

}  // namespace
}  // namespace tarvix::testing
