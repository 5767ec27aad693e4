// GameManagerBinding: the boot manager's members for scripts.
#include "shell/boot/GameManagerBinding.hpp"

#include "bridge/binding/Bind.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "shell/boot/GameManager.hpp"

namespace tarvix::shell {

namespace {

using ScriptFunction = core::Ref<bridge::LuaFunction>;

// Calls the script function once with `arg`, then lets it go.
template <class T>
void callOnce(const ScriptFunction& function, const T& arg) {
    // The array lives until the call has returned, which is as long as the arguments are needed.
    const core::Var args[] = {core::Var(arg)};
    function->call(args);
    function->Dispose();
}

// A missing script function is passed on as an empty callback; wrapping it would make a callback
// that looks valid but calls through null. Otherwise the lambda shares ownership, so the function
// survives until the answer arrives. It is disposed after that call, so the callback is good for
// one answer.
void checkVersionInfo(GameManager& manager, ScriptFunction fFunc) {
    if (!fFunc) return manager.CheckVersionInfo(nullptr);
    manager.CheckVersionInfo([fFunc](int32_t code) { callOnce(fFunc, code); });
}

// Follows the same pattern as checkVersionInfo: the function is held until the texture is
// delivered, then disposed.
void startLoadViewLoaderBg(GameManager& manager, const std::string& loadBgPath, ScriptFunction func) {
    if (!func) return manager.StartLoadViewLoaderBg(loadBgPath, nullptr);
    manager.StartLoadViewLoaderBg(
        loadBgPath, [func](const core::Ref<engine::Texture>& texture) { callOnce(func, texture); });
}

core::Ref<engine::EngineObject> assetDelegate(GameManager& manager, const std::string& assetPath,
                                              core::Type* assetType) {
    return manager.AssetDelegate(assetPath, assetType);
}

// The binder is given a getter alone, so scripts can read the flag through this property but get
// no setter here.
bool getInitialize() { return GameManager::initialize; }

}  // namespace

// The quoted names are what scripts call, so renaming one breaks them even though the C++ still
// compiles. Members that take a script function as a one-time callback go through the wrappers
// above. The two finish reports may be repeated by scripts, since the hand-over happens once.
void regGameManager(lua_State* L) {
    bridge::ClassBinder<GameManager>(L, "GameManager")
        .staticProperty<"initialize", &getInitialize>()
        .method<"OnMainFinish", &GameManager::OnMainFinish>()
        .method<"OnThreadFinish", &GameManager::OnThreadFinish>()
        .method<"OnResourceInited", &GameManager::OnResourceInited>()
        .staticMethod<"DownloadError", &GameManager::DownloadError>()
        .staticMethod<"GetVersionUrl", &GameManager::GetVersionUrl>()
        .method<"CheckVersionInfo", &checkVersionInfo>()
        .method<"SetShaderCallBack", &GameManager::SetShaderCallBack>()
        .method<"SetPrefabCallBack", &GameManager::SetPrefabCallBack>()
        .method<"GetLuaShader", &GameManager::GetLuaShader>()
        .method<"GetLuaPrefab", &GameManager::GetLuaPrefab>()
        .method<"GetSprite", &GameManager::GetSprite>()
        .method<"GetTexture", &GameManager::GetTexture>()
        .method<"GetPrefabObject", &GameManager::GetPrefabObject>()
        .method<"PutPrefabObject", &GameManager::PutPrefabObject>()
        .method<"AssetDelegate", &assetDelegate>()
        .staticMethod<"GetAssetInfo", &GameManager::GetAssetInfo>()
        .method<"GetMemSize", &GameManager::GetMemSize>()
        .method<"SetViewProgress", &GameManager::SetViewProgress>()
        .method<"SetViewLoaderAutoRemove", &GameManager::SetViewLoaderAutoRemove>()
        .method<"GetLoadView", &GameManager::GetLoadView>()
        .method<"StartLoadViewLoaderBg", &startLoadViewLoaderBg>()
        .end();
}

}  // namespace tarvix::shell
