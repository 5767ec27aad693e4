// BinderLists: the content of the engine lists and the table of all five lists.
#include "bridge/server/BinderLists.hpp"

#include <array>

#include "bridge/binders/EngineUIWrappers.hpp"
#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binders/TweenWrappers.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Font.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/ScrollRect.hpp"

namespace tarvix::bridge {

namespace {

// Bases come before the types that derive from them, so each finds its base's tables.
constexpr std::array kEngine{
    NamedBinder{"Engine.Object", &regEngineObject},
    NamedBinder{"Engine.GameObject", &regGameObject},
    NamedBinder{"Engine.Component", &regComponent},
    NamedBinder{"Engine.Behaviour", &regBehaviour},
    NamedBinder{"Engine.ScriptBehaviour", &regScriptBehaviour},
    NamedBinder{"Engine.Transform", &regTransform},
    NamedBinder{"Engine.Coroutine", &regCoroutine},
    NamedBinder{"Engine.WaitForSeconds", &regWaitForSeconds},
    NamedBinder{"Engine.WaitForSecondsRealtime", &regWaitForSecondsRealtime},
    NamedBinder{"Engine.WaitForEndOfFrame", &regWaitForEndOfFrame},
    NamedBinder{"Engine.Time", &regTime},
    NamedBinder{"Engine.Application", &regApplication},
    NamedBinder{"Engine.Screen", &regScreen},
    NamedBinder{"Engine.Input", &regInput},
    NamedBinder{"Engine.EngineLog", &regEngineLog},
    NamedBinder{"Engine.SettingsStore", &regSettingsStore},
    NamedBinder{"Engine.Vector2", &regVector2},
    NamedBinder{"Engine.Vector3", &regVector3},
    NamedBinder{"Engine.Vector4", &regVector4},
    NamedBinder{"Engine.Quaternion", &regQuaternion},
    NamedBinder{"Engine.Color", &regColor},
    NamedBinder{"Engine.Color32", &regColor32},
    NamedBinder{"Engine.Rect", &regRect},
    NamedBinder{"Engine.KeyCode", &regEngineEnum<engine::KeyCode>},
    NamedBinder{"Engine.TouchPhase", &regEngineEnum<engine::TouchPhase>},
    NamedBinder{"Engine.DeviceOrientation", &regEngineEnum<engine::DeviceOrientation>},
    NamedBinder{"Engine.ScreenOrientation", &regEngineEnum<engine::ScreenOrientation>},
    NamedBinder{"Engine.RuntimePlatform", &regEngineEnum<engine::RuntimePlatform>},
    NamedBinder{"Engine.NetworkReachability", &regEngineEnum<engine::NetworkReachability>},
    NamedBinder{"Engine.LogType", &regEngineEnum<engine::LogType>},
    NamedBinder{"Engine.Random", &regRandom},
    NamedBinder{"Engine.Space", &regEngineEnum<engine::Space>},
    NamedBinder{"Engine.LayerNames", &regLayerNames},
    NamedBinder{"Engine.RectTransform", &regRectTransform},
    NamedBinder{"Engine.Ray", &regRay},
    NamedBinder{"Engine.RaycastHit", &regRaycastHit},
    NamedBinder{"Engine.CameraClearFlags", &regEngineEnum<engine::CameraClearFlags>},
    NamedBinder{"Engine.DepthTextureMode", &regEngineEnum<engine::DepthTextureMode>},
    NamedBinder{"Engine.Camera", &regCamera},
    NamedBinder{"Engine.Collider", &regCollider},
    NamedBinder{"Engine.BoxCollider", &regBoxCollider},
    NamedBinder{"Engine.SphereCollider", &regSphereCollider},
    NamedBinder{"Engine.Physics", &regPhysics},
    NamedBinder{"Engine.NavAgent", &regNavAgent},
    NamedBinder{"Engine.Renderer", &regRenderer},
    NamedBinder{"Engine.SpriteRenderer", &regSpriteRenderer},
    NamedBinder{"Engine.Mesh", &regMesh},
    NamedBinder{"Engine.MeshFilter", &regMeshFilter},
    NamedBinder{"Engine.MeshRenderer", &regMeshRenderer},
    NamedBinder{"Engine.Light", &regLight},
    NamedBinder{"Engine.Scene", &regScene},
    NamedBinder{"Engine.AsyncOperation", &regAsyncOperation},
    NamedBinder{"Engine.SceneManager", &regSceneManager},
    NamedBinder{"Engine.LoadSceneMode", &regEngineEnum<engine::LoadSceneMode>},
    NamedBinder{"Engine.Texture", &regTexture},
    NamedBinder{"Engine.Texture2D", &regTexture2D},
    NamedBinder{"Engine.Sprite", &regSprite},
    NamedBinder{"Engine.TextAsset", &regTextAsset},
    NamedBinder{"Engine.Font", &regFont},
    NamedBinder{"Engine.FontStyle", &regEngineEnum<engine::FontStyle>},
    NamedBinder{"Engine.Shader", &regShader},
    NamedBinder{"Engine.Material", &regMaterial},
    NamedBinder{"Engine.AudioClip", &regAudioClip},
    NamedBinder{"Engine.AnimationClip", &regAnimationClip},
    NamedBinder{"Engine.ObjectTemplate", &regObjectTemplate},
    NamedBinder{"Engine.AssetBundle", &regAssetBundle},
    NamedBinder{"Engine.Resources", &regResources},
    NamedBinder{"Engine.Caching", &regCaching},
    NamedBinder{"Engine.Ping", &regPing},
    NamedBinder{"Engine.RenderTexture", &regRenderTexture},
    NamedBinder{"Engine.Animation", &regAnimation},
    NamedBinder{"Engine.AudioSource", &regAudioSource},
};

// The UI toolkit's classes, bases first.
constexpr std::array kEngineUI{
    NamedBinder{"Engine.Canvas", &regCanvas},
    NamedBinder{"Engine.UI.CanvasScaler", &regCanvasScaler},
    NamedBinder{"Engine.UI.Graphic", &regGraphic},
    NamedBinder{"Engine.UI.MaskableGraphic", &regMaskableGraphic},
    NamedBinder{"Engine.UI.Image", &regImage},
    NamedBinder{"Engine.UI.RawImage", &regRawImage},
    NamedBinder{"Engine.UI.Text", &regText},
    NamedBinder{"Engine.UI.Mask", &regMask},
    NamedBinder{"Engine.UI.RectMask", &regRectMask},
    NamedBinder{"Engine.UI.MeshEffect", &regMeshEffect},
    NamedBinder{"Engine.UI.ShadowEffect", &regShadowEffect},
    NamedBinder{"Engine.UI.Selectable", &regSelectable},
    NamedBinder{"Engine.UI.Button", &regButton},
    NamedBinder{"Engine.UI.Slider", &regSlider},
    NamedBinder{"Engine.EventSystems.PointerEventData", &regPointerEventData},
    NamedBinder{"Engine.EventSystems.EventSystem", &regEventSystem},
    NamedBinder{"Engine.RectTransformUtility", &regRectTransformUtility},
    NamedBinder{"Engine.UI.ScrollRect", &regScrollRect},
    NamedBinder{"Engine.UI.ScrollRect.MovementType", &regEngineEnum<uikit::MovementType>},
    NamedBinder{"Engine.EventSystems.PointerDriver", &regPointerDriver},
    NamedBinder{"Engine.UI.InputField", &regInputField},
    NamedBinder{"Engine.UI.Scrollbar", &regScrollbar},
    NamedBinder{"Engine.UI.ContentSizeFitter", &regContentSizeFitter},
    NamedBinder{"Engine.UI.ToggleGroup", &regToggleGroup},
    NamedBinder{"Engine.RenderMode", &regEngineEnum<uikit::RenderMode>},
    NamedBinder{"Engine.UI.CanvasScaler.ScaleMode", &regEngineEnum<uikit::ScaleMode>},
    NamedBinder{"Engine.UI.Image.Type", &regEngineEnum<uikit::ImageType>},
};

// The tween stand-in's types.
constexpr std::array kTweening{
    NamedBinder{"Tweening.Ease", &regEngineEnum<tween::Ease>},
    NamedBinder{"Tweening.LoopType", &regEngineEnum<tween::LoopType>},
    NamedBinder{"Tweening.Tween", &regTween},
};

// A span parameter lets one helper serve the three constexpr tables, whose sizes differ and which
// are therefore different types. Table order is kept in the result, and that order carries the
// bases-first rule to whoever runs the functions.
std::vector<RegisterFunction> functionsOf(std::span<const NamedBinder> binders) {
    // A fresh vector is built on each call and belongs to the caller, so reordering or trimming it
    // cannot disturb the constant tables.
    std::vector<RegisterFunction> functions;
    // The script name is dropped here; binderName finds it again later by searching the same
    // tables for the function pointer.
    for (const NamedBinder& binder : binders) functions.push_back(binder.reg);
    return functions;
}

// Each record joins a list's name, its order attribute and the address of its GetBindList, so no
// functions are collected until someone calls through the record. The rows stand in rising order:
// 0 for BindEngine, 1 for BindEngineUI, 2 for both BindDll and BindEngineAds, then BindCustom. A
// new list needs a row here to be reachable through binderLists or getBindList, and the array size
// of 5 has to grow with it.
const std::array<BinderList, 5> kLists{{
    {"BindEngine", BindEngine::binder, &BindEngine::GetBindList},
    {"BindEngineUI", BindEngineUI::binder, &BindEngineUI::GetBindList},
    {"BindDll", BindDll::binder, &BindDll::GetBindList},
    {"BindEngineAds", BindEngineAds::binder, &BindEngineAds::GetBindList},
    {"BindCustom", BindCustom::binder, &BindCustom::GetBindList},
}};

}  // namespace

// To expose another engine type, add its row to kEngine after the row of its base.
// Engine.Component, Engine.Behaviour and Engine.ScriptBehaviour stand in that order for this
// reason.
std::vector<RegisterFunction> BindEngine::GetBindList() { return functionsOf(kEngine); }

// These classes are listed apart from kEngine and carry order 1 against 0. Within the table the
// same rule holds, so Engine.UI.Graphic precedes Engine.UI.MaskableGraphic, which precedes
// Engine.UI.Image.
std::vector<RegisterFunction> BindEngineUI::GetBindList() { return functionsOf(kEngineUI); }

// The result has three functions: the two enum registrations for Ease and LoopType, then the one
// for Tween.
std::vector<RegisterFunction> BindDll::GetBindList() { return functionsOf(kTweening); }

// The list contributes no functions but keeps its row in kLists, so a lookup by its name still
// matches a record and the table stays at five. Since it has no NamedBinder table, binderName has
// no loop for it; functions added here would need one to be named in the logs.
std::vector<RegisterFunction> BindEngineAds::GetBindList() { return {}; }

// The span points at kLists, which has static storage, so a caller may keep it without copying the
// records. TarvixSvr hands it to the binding routine as well as to collectBindLists.
std::span<const BinderList> binderLists() { return kLists; }

// The name must match exactly, including case: "BindDll" gives the three tween functions, while
// "binddll" gives an empty vector. The functions are collected anew on each call.
std::vector<RegisterFunction> getBindList(std::string_view listName) {
    // A linear scan is enough for five rows. The names are distinct, so the first match is the
    // only one.
    for (const BinderList& list : kLists)
        if (list.name == listName) return list.GetBindList();
    // An unknown name gives the same empty vector as "BindEngineAds", so a caller cannot tell the
    // two apart from the result alone.
    return {};
}

// Turns a bare function pointer back into a readable name by searching the tables in turn, the
// reverse of what functionsOf discards. The enum rows can be told apart because regEngineEnum is
// instantiated for a different type in each, giving each its own pointer. The returned view refers
// to the name held by the matching table row or slot and is not a copy.
std::string_view binderName(RegisterFunction function) {
    // The engine table is searched first; a pointer found here ends the search before the later
    // tables are looked at.
    for (const NamedBinder& binder : kEngine)
        if (binder.reg == function) return binder.name;
    // Each table needs a loop of its own, because the arrays have different lengths and so
    // different types. A table added to this file stays nameless in the logs until it gets a loop
    // here.
    for (const NamedBinder& binder : kEngineUI)
        if (binder.reg == function) return binder.name;
    // For example, the function registered for tween::LoopType passes both earlier loops without a
    // match and yields "Tweening.LoopType" here.
    for (const NamedBinder& binder : kTweening)
        if (binder.reg == function) return binder.name;
    // The custom list keeps its names in its own slots, so the lookup is left to BindCustom. A
    // null slot means that the function is not one of its own.
    if (const BindCustom::Slot* slot = BindCustom::slotOf(function)) return slot->name;
    // An unknown function still gets printable text, so log code can use the result without a
    // check.
    return "?";
}

}  // namespace tarvix::bridge
