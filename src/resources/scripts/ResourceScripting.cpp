/*
 * Connects the resource manager to scripts through three routes: a bound class, two global
 * functions and extra members of "Export2Lua". The small adapters below turn script arguments into
 * the form the manager takes, choosing an asset kind, turning a name array into a vector or
 * wrapping a script function as a framework callback. Class methods receive the manager they were
 * called on, while the global functions look it up through the facade and do nothing when there is
 * none. The registration function only hands function pointers and types to the registries, so it
 * has to run before those registries are used to bind a Lua state.
 */
#include "resources/scripts/ResourceScripting.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/export/GlobalExport.hpp"
#include "script_api/globals/NameArrayArgument.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::resources {

namespace {

using engine::AssetKind;
using Function = ResourceManager::ScriptFunction;
using NameArray = ResourceManager::ScriptNames;
using RLM = ResourceLoaderManager;

// Copies a script name array into a vector in the same order. A null array gives an empty vector,
// so callers need no null test of their own.
std::vector<std::string> ToVector(const NameArray& names) {
    std::vector<std::string> list;
    if (!names) return list;
    for (int32_t i = 0; i < names->Length(); ++i) list.push_back((*names)[i]);
    return list;
}

// The asset kind is fixed at compile time, so each script method name gets its own instance. The
// script function goes in as `func` with no framework callback, which means it receives the assets
// as separate arguments.
template <AssetKind Kind>
void loadOne(ResourceManager& m, const std::string& abName, const std::string& assetName, Function func) {
    // An empty asset name leaves `names` unset, which requests all assets of this kind in the
    // bundle. A name such as "Hero" becomes a one-element list instead.
    ResourceManager::Names names;
    if (!assetName.empty()) names = std::vector<std::string>{assetName};
    m.LoadBundleAssets(abName, std::move(names), Kind, std::move(func), nullptr);
}
// Array form of loadOne. The optional is set here even for a null array, which arrives as a
// present but empty list rather than as an unset one.
template <AssetKind Kind>
void loadMany(ResourceManager& m, const std::string& abName, NameArray assetNames, Function func) {
    m.LoadBundleAssets(abName, ToVector(assetNames), Kind, std::move(func), nullptr);
}
// Sync and non-sync atlas methods differ only in the flag passed on. One name is sent as a
// one-element list, so both atlas adapters end in the same LoadAtlas call.
template <bool Sync>
void atlasOne(ResourceManager& m, const std::string& abName, const std::string& assetName, Function func) {
    m.LoadAtlas(abName, {assetName}, Sync, std::move(func), nullptr);
}
template <bool Sync>
void atlasMany(ResourceManager& m, const std::string& abName, NameArray assetNames, Function func) {
    m.LoadAtlas(abName, ToVector(assetNames), Sync, std::move(func), nullptr);
}
// The framework callback of the object requests, made from a script function: it is called once
// with the loaded assets as one array (nil when the request failed), then disposed.
ResourceManager::AssetsCallback AssetsToScript(Function func) {
    // The closure owns the function reference, which keeps the function alive until the request
    // answers. With no function there is nothing to call or dispose, and the assets are left
    // alone.
    return [func = std::move(func)](const ResourceManager::Assets* assets) {
        if (!func) return;
        core::Var array;
        if (assets) {
            // The array has one slot per requested asset, typed as engine objects. Missing assets
            // stay as null slots, so three names with the second missing give asset, null, asset,
            // and positions still match the names.
            auto objects = core::MakeRef<core::Array<core::Ref<core::Object>>>(
                static_cast<int32_t>(assets->size()), engine::EngineObject::StaticType());
            for (size_t i = 0; i < assets->size(); ++i) (*objects)[static_cast<int32_t>(i)] = (*assets)[i];
            array = core::Var(core::Ref<core::Object>(objects));
        }
        // One argument is passed in either case: the array, or the untouched `array` value when
        // the request failed. Dispose comes after the call because the function must not be used
        // once it is disposed, which also makes this callback good for a single answer.
        func->call(std::span<const core::Var>(&array, 1));
        func->Dispose();
    };
}
// Unlike loadOne, no asset kind is given and the script function travels inside the framework
// callback. The script therefore gets one array even for a single asset.
void loadObject(ResourceManager& m, const std::string& abName, const std::string& assetName, Function func) {
    m.LoadObject(abName, assetName, AssetsToScript(std::move(func)));
}
void loadObjects(ResourceManager& m, const std::string& abName, NameArray assetNames, Function func) {
    m.LoadObjects(abName, ToVector(assetNames), AssetsToScript(std::move(func)));
}
void loadIcon(ResourceManager& m, const std::string& path, Function func) {
    m.LoadFile(path, ResourceType::Texture, std::move(func), nullptr);
}
// The caller states the format through `isWav`; the path's extension is not looked at here.
void loadAudio(ResourceManager& m, const std::string& path, bool isWav, Function func) {
    m.LoadFile(path, isWav ? ResourceType::AudioClipWAV : ResourceType::AudioClipOGG, std::move(func),
               nullptr);
}
// Scripts pass the resource type as its number, which is cast straight to the enum, so the numbers
// scripts use depend on the order and values of ResourceType.
std::string changeLangData(ResourceManager& m, const std::string& path, int32_t type) {
    return m.ChangeLangDataResName(path, static_cast<ResourceType>(type));
}
// The unnamed parameters are accepted and ignored. They hold the places in the script's argument
// list, so removing one would shift `func` and `progressFunc`, the seventh and eighth arguments
// after the manager.
void loadScene(ResourceManager& m, const std::string& sceneAssetBundle, uint32_t,
               const std::string& sceneName, const std::string&, float, float, Function func,
               Function progressFunc) {
    m.LoadScene(sceneAssetBundle, sceneName, std::move(func), std::move(progressFunc));
}
// Short form of LoadOriginalSceneEx with `isAdd` fixed to false; scripts that want an additive
// load call the Ex method.
void loadOriginalScene(ResourceManager& m, const std::string& sceneName, Function func,
                       Function progressFunc) {
    m.LoadOriginalSceneEx(sceneName, false, std::move(func), std::move(progressFunc));
}
// Has no effect; it keeps the method name callable from scripts.
void unloadCurrSceneAB(ResourceManager&) {}
void addWXRes(ResourceManager& m, NameArray paths) { m.AddWXDownloadRes(ToVector(paths)); }
void addWXAB(ResourceManager& m, NameArray names) { m.AddWXDownloadAB(ToVector(names)); }
// Running is a static member, so this switch is shared by the class property and by
// "PreLoadEnable" of "Export2Lua".
bool getRunning() { return ResourceManager::Running; }
void setRunning(bool on) { ResourceManager::Running = on; }
// The manager argument is needed only so that these can be bound as instance methods; the work is
// done by static functions of the loader manager. Both preload forms pass no callbacks, so a
// script learns just the returned bool.
std::string md5Of(ResourceManager&, const std::string& name) { return RLM::GetResMD5Name(name); }
bool preload(ResourceManager&, const std::string& name) { return RLM::PreloadResource(name, nullptr); }
bool preloadMD5(ResourceManager&, const std::string& md5Name) {
    return RLM::PreloadResourceMD5(md5Name, nullptr, nullptr);
}

// Names bound with two functions take either a single asset name or a name array. "ToggleWifi" and
// "isToggleWifi" are the same field, so writing one changes the other. Setting the "StartLoad" and
// "WXStartLoad" properties runs the manager's setters, whereas "WXStopDownload" and
// "WXStartDownload" change the flag directly. A renamed string here breaks the scripts that use
// it, without any compile error.
void regResourceManager(lua_State* L) {
    bridge::ClassBinder<ResourceManager>(L, "ResourceManager")
        .method<"LoadPrefab", &loadOne<AssetKind::Template>, &loadMany<AssetKind::Template>>()
        .method<"LoadFont", &loadOne<AssetKind::Font>, &loadMany<AssetKind::Font>>()
        .method<"LoadAnima", &loadOne<AssetKind::AnimationClip>, &loadMany<AssetKind::AnimationClip>>()
        .method<"LoadTexture", &loadOne<AssetKind::Texture>, &loadMany<AssetKind::Texture>>()
        .method<"LoadShader", &loadOne<AssetKind::Shader>, &loadMany<AssetKind::Shader>>()
        .method<"LoadMaterial", &loadOne<AssetKind::Material>, &loadMany<AssetKind::Material>>()
        .method<"LoadAudioByAB", &loadOne<AssetKind::AudioClip>, &loadMany<AssetKind::AudioClip>>()
        .method<"LoadObject", &loadObject>()
        .method<"LoadObjects", &loadObjects>()
        .method<"LoadAtlasPrefab", &atlasOne<false>, &atlasMany<false>>()
        .method<"LoadAtlasPrefabSync", &atlasOne<true>, &atlasMany<true>>()
        .method<"LoadIcon", &loadIcon>()
        .method<"LoadAudio", &loadAudio>()
        .method<"LoadRes", &ResourceManager::LoadRes>()
        .method<"UnloadUnusedRes", &ResourceManager::UnloadUnusedRes>()
        .method<"UnloadAssetBundle", &ResourceManager::UnloadAssetBundle>()
        .method<"UnloadAssetBundleByRefCount", &ResourceManager::UnloadAssetBundleByRefCount>()
        .method<"StartNotify", &ResourceManager::StartNotify>()
        .method<"EndNotify", &ResourceManager::EndNotify>()
        .method<"ChangeLangResName", &ResourceManager::ChangeLangResName>()
        .method<"ChangeLangDataResName", &changeLangData>()
        .method<"LoadScene", &loadScene>()
        .method<"LoadOriginalScene", &loadOriginalScene>()
        .method<"LoadOriginalSceneEx", &ResourceManager::LoadOriginalSceneEx>()
        .method<"AppLoadScene", &ResourceManager::AppLoadScene>()
        .method<"UnloadSceneAsync", &ResourceManager::UnloadSceneAsync>()
        .staticMethod<"UnloadCurScene", &ResourceManager::UnloadCurScene>()
        .method<"UnloadCurrSceneAB", &unloadCurrSceneAB>()
        .staticMethod<"NeedFreeMemoryWhenSwitchScene", &ResourceManager::NeedFreeMemoryWhenSwitchScene>()
        .property<"StartLoad", &ResourceManager::StartLoad, &ResourceManager::SetStartLoad>()
        .method<"Reset", &ResourceManager::Reset>()
        .method<"ReDownLoad", &ResourceManager::ReDownLoad>()
        .field<"ToggleWifi", &ResourceManager::ToggleWifi>()
        .field<"isToggleWifi", &ResourceManager::ToggleWifi>()
        .staticProperty<"Running", &getRunning, &setRunning>()
        .method<"AddWXDownloadRes", &addWXRes>()
        .method<"AddWXDownloadAB", &addWXAB>()
        .property<"WXStartLoad", &ResourceManager::WXStartLoad, &ResourceManager::SetWXStartLoad>()
        .method<"WXStopDownload", &ResourceManager::WXStopDownload>()
        .method<"WXStartDownload", &ResourceManager::WXStartDownload>()
        .method<"WXSetUpdateSpaceTime", &ResourceManager::WXSetUpdateSpaceTime>()
        .method<"IsWXDownLoadFinish", &ResourceManager::IsWXDownLoadFinish>()
        .staticMethod<"GetWatchFileTotalSize", &ResourceManager::GetWatchFileTotalSize>()
        .staticMethod<"GetWatchFileDownloadedSize", &ResourceManager::GetWatchFileDownloadedSize>()
        .staticMethod<"IsOnDiskByABName", &ResourceManager::IsOnDiskByABName>()
        .staticMethod<"IsOnDiskByMD5", &ResourceManager::IsOnDiskByMD5>()
        .method<"GetResMD5Name", &md5Of>()
        .method<"PreloadResource", &preload>()
        .method<"PreloadResourceMD5", &preloadMD5>()
        .field<"SimulateAssetBundle", &ResourceManager::SimulateAssetBundle>()
        .end();
}

void unloadCurScene() { ResourceManager::UnloadCurScene(); }
// Byte counts go out as double here, while the class methods of the same name return int64_t. A
// double holds whole numbers exactly up to 2^53, far above usual download sizes.
double watchTotal() { return static_cast<double>(ResourceManager::GetWatchFileTotalSize()); }
double watchDownloaded() { return static_cast<double>(ResourceManager::GetWatchFileDownloadedSize()); }
// Sets a field of the manager instance, so a call made before the manager exists is dropped and
// not remembered for later.
void toggleWifi(bool on) {
    if (ResourceManager* manager = CurrentResourceManager()) manager->ToggleWifi = on;
}
// Needs no manager, because the switch is static; it can be set before the manager is made.
void preLoadEnable(bool on) { ResourceManager::Running = on; }

void AddResourceMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"UnloadCurScene", &unloadCurScene>()
        .staticMethod<"GetWatchFileTotalSize", &watchTotal>()
        .staticMethod<"GetWatchFileDownloadedSize", &watchDownloaded>()
        .staticMethod<"ResourceDownLoadToggleWifi", &toggleWifi>()
        .staticMethod<"PreLoadEnable", &preLoadEnable>();
}

}  // namespace

ResourceManager* CurrentResourceManager() {
    // Looked up on each call instead of being cached. The callers in this unit test the result for
    // null before using it.
    return shell::AppFacade::Instance().GetManager<ResourceManager>(shell::ManagerName::Resource);
}

int WXDownloadRes(lua_State* L) {
    // The argument is read before the manager is looked up. If either is absent the call is
    // ignored without a Lua error, and returning 0 tells Lua that there are no results.
    auto paths = script_api::NameArrayArgument(L);
    ResourceManager* manager = CurrentResourceManager();
    if (paths && manager) manager->AddWXDownloadRes(*paths);
    return 0;
}

int WXDownloadAB(lua_State* L) {
    auto names = script_api::NameArrayArgument(L);
    ResourceManager* manager = CurrentResourceManager();
    if (names && manager) manager->AddWXDownloadAB(*names);
    return 0;
}

void RegisterResourceScripting() {
    shell::StartUpRegistry::RegisterManager<ResourceManager>(shell::ManagerName::Resource);
    engine::ComponentRegistry::Register<ResourceManager>();
    // Only the function's address is stored here. It needs a lua_State, so the class is bound
    // later, when the binder list is run.
    bridge::BindCustom::fill("ResourceManager", &regResourceManager);
    script_api::GlobalExport::fill("WXDownloadRes", &WXDownloadRes);
    script_api::GlobalExport::fill("WXDownloadAB", &WXDownloadAB);
    script_api::Export2Lua::addMembers(&AddResourceMembers);
}

}  // namespace tarvix::resources
