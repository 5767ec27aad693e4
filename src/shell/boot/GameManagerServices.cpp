// GameManager: the services for scripts: lookups, pools, the rich text's asset lookup, the memory
// sampler and the loading view's forwarders.
#include <lua.hpp>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/native/common/Easy.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/entry/RequestRoutine.hpp"
#include "shell/settings/AppConst.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

// Wait between two samples; it is spent on a condition variable, so stopping does not have to sit
// it out.
constexpr auto kSamplePeriod = std::chrono::milliseconds(5000);

// The error handler of a lookup call: keeps the script error's text in the string its upvalue names.
int keepScriptError(lua_State* L) {
    // The light userdata points at a local of callLookup, which stays in scope for as long as the
    // protected call can reach this handler.
    auto* failure = static_cast<std::string*>(lua_touserdata(L, lua_upvalueindex(1)));
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    // Storing the text may fail to allocate, and a C++ exception must not unwind through Lua's C
    // frames. The message is given up instead, and the failure text stays empty.
    try {
        // Null for an error object that is neither string nor number: an error raised with a table
        // is kept as "(error object is a table value)".
        if (text)
            failure->assign(text, length);
        else
            *failure = std::string("(error object is a ") + luaL_typename(L, 1) + " value)";
    } catch (...) {
        failure->clear();
    }
    // Hands the error object on unchanged, as it is still the top of the stack.
    return 1;
}

// Calls a lookup function (held for the call: it may replace itself) and answers its first result. A
// script error is not reported here: it is raised to the caller, carrying the script's message.
core::Var callLookup(core::Ref<bridge::LuaFunction> lookup, std::span<const core::Var> args) {
    lua_State* L = lookup->L();
    bridge::LuaStackGuard restore(L);
    std::string failure;
    lua_pushlightuserdata(L, &failure);
    lua_pushcclosure(L, &keepScriptError, 1);
    // The handler's index also marks where results start: the arguments go above it, and after the
    // call the first result is at errfunc + 1. If the top is back at errfunc, the function
    // returned nothing and the answer is null.
    const int errfunc = lua_gettop(L);
    for (const core::Var& arg : args) bridge::TarvixObject::pushVar(L, arg);
    if (!lookup->callOnOwner(L, static_cast<int>(args.size()), errfunc))
        throw core::Exception("LuaException", failure);
    return lua_gettop(L) > errfunc ? bridge::TarvixObject::checkVar(L, errfunc + 1) : core::Var();
}

// The script function's result as a T, or null; another kind of value is a type error.
template <class T>
core::Var checkedResult(core::Var result, const char* expected) {
    // Null passes unchecked, so a script can answer "not found" without causing a type error.
    if (result.IsNull()) return result;
    if (!dynamic_cast<T*>(result.AsObject()))
        throw core::Exception(core::ExceptionKind::InvalidCast,
                              std::string("the lookup did not return a ") + expected);
    return result;
}

}  // namespace

// Replaces the shader lookup and disposes the one before it. The inequality test matters when the
// same function is set again: disposing it would leave a dead function stored. Setting null
// switches the lookup off, and GetLuaShader then answers null.
void GameManager::SetShaderCallBack(core::Ref<bridge::LuaFunction> luaFunction) {
    if (getShaderFunc && getShaderFunc != luaFunction) getShaderFunc->Dispose();
    getShaderFunc = std::move(luaFunction);
}

// Follows the same replacement rule as SetShaderCallBack, for the function GetLuaPrefab calls.
void GameManager::SetPrefabCallBack(core::Ref<bridge::LuaFunction> luaFunction) {
    if (getPrefabFunc && getPrefabFunc != luaFunction) getPrefabFunc->Dispose();
    getPrefabFunc = std::move(luaFunction);
}

// Null without a callback or when the script answers nil; a script error and a result of the wrong
// type reach the caller as exceptions.
core::Var GameManager::GetLuaShader(const std::string& sPath) {
    if (!getShaderFunc) return {};
    const core::Var args[] = {core::Var(sPath)};
    return checkedResult<engine::Shader>(callLookup(getShaderFunc, args), "shader");
}

// The script receives the bundle and the asset name as two separate arguments, in this order.
core::Var GameManager::GetLuaPrefab(const std::string& sAssetBundle, const std::string& sAssetName) {
    if (!getPrefabFunc) return {};
    const core::Var args[] = {core::Var(sAssetBundle), core::Var(sAssetName)};
    return checkedResult<engine::GameObject>(callLookup(getPrefabFunc, args), "scene object template");
}

core::Ref<engine::Sprite> GameManager::GetSprite(const std::string& sAssetBundle,
                                                 const std::string& name) const {
    auto bundle = resSprite.find(sAssetBundle);
    if (bundle == resSprite.end()) return nullptr;
    auto sprite = bundle->second.find(name);
    return sprite == bundle->second.end() ? nullptr : sprite->second;
}

// A texture that was destroyed while still listed counts as missing, so callers never receive a
// dead one.
core::Ref<engine::Texture> GameManager::GetTexture(const std::string& sAssetBundle) const {
    auto found = resTexture.find(sAssetBundle);
    if (found == resTexture.end() || !engine::EngineObject::IsAlive(found->second.get())) return nullptr;
    return found->second;
}

// Prefers an object from the pool that PutPrefabObject fills and makes a new instance only when
// that yields nothing. Null means there is neither a live pooled object nor a usable template.
core::Ref<engine::GameObject> GameManager::GetPrefabObject(const std::string& sAssetBundle,
                                                           const std::string& name) {
    // A pooled object that has been destroyed in the meantime is passed over, and the search goes
    // on to the templates.
    if (auto bundle = dictResPool.find(sAssetBundle); bundle != dictResPool.end())
        if (auto pool = bundle->second.find(name); pool != bundle->second.end())
            if (core::Ref<engine::GameObject> pooled = pool->second.Get();
                pooled && engine::EngineObject::IsAlive(pooled.get()))
                return pooled;
    auto bundle = resPrefab.find(sAssetBundle);
    if (bundle == resPrefab.end()) return nullptr;
    auto templates = bundle->second.find(name);
    if (templates == bundle->second.end() || templates->second.empty()) return nullptr;
    // Only the first entry listed under the name serves as the template; if it is not a scene
    // object, the answer is null.
    auto* original = dynamic_cast<engine::GameObject*>(templates->second.front().get());
    if (!original) return nullptr;
    // The caller gets a copy, so the listed template stays available for later calls.
    return engine::EngineObject::Instantiate(*original);
}

// Takes an object back for reuse. A limit of 0 means no bound; with a limit of 2, a third object
// returned while two are pooled is destroyed instead of kept.
void GameManager::PutPrefabObject(const std::string& sAssetBundle, const std::string& name,
                                  const core::Ref<engine::GameObject>& gameObject, int32_t limit) {
    auto& pools = dictResPool[sAssetBundle];
    // An existing pool is left as it is; the argument is used only to construct a new one.
    auto pool = pools.try_emplace(name, false).first;
    if (limit != 0 && pool->second.Count() >= limit) {
        engine::EngineObject::Destroy(gameObject.get());
        return;
    }
    // GetPrefabObject sets no position itself, so whoever takes the object out again has to place
    // it.
    Util::SetInvalidPos(gameObject.get());
    pool->second.Put(gameObject);
}

// Resolves a rich text path to a sprite. The requested type is ignored, and a path GetAssetInfo
// rejects gives null.
core::Ref<engine::EngineObject> GameManager::AssetDelegate(const std::string& assetPath,
                                                           const core::Type*) const {
    std::string bundle;
    std::string name;
    if (!GetAssetInfo(assetPath, bundle, name)) return nullptr;
    return GetSprite(bundle, name);
}

// Splits "bundle,name," at its first two commas: "ui/icons,coin,x" gives "ui/icons" and "coin",
// and the rest is ignored. Both outputs should arrive empty, because a part that already has text
// is not overwritten.
bool GameManager::GetAssetInfo(const std::string& assetPath, std::string& assetBundle, std::string& name) {
    size_t start = 0;
    bool firstComma = true;
    for (size_t i = 0; i < assetPath.size(); ++i) {
        if (assetPath[i] != ',') continue;
        if (firstComma) {
            if (assetBundle.empty()) assetBundle = assetPath.substr(0, i);
            firstComma = false;
            start = i + 1;
            continue;
        }
        if (name.empty()) name = assetPath.substr(start, i - start);
        return true;
    }
    // Fewer than two commas is a failure, yet assetBundle may have been filled by then: "a,b"
    // leaves "a" in it.
    return false;
}

// Starts the sampling thread on first use and answers the latest stored sample without waiting for
// a new one. The thread captures this object, so stopSampler has to join it before the object goes
// away.
int64_t GameManager::GetMemSize() {
    if (!thread.joinable()) {
        thread = std::thread([this] {
            std::unique_lock lock(m_samplerLock);
            while (!m_samplerStop) {
                // The measurement runs unlocked, so stopSampler can set its flag meanwhile.
                lock.unlock();
                memSize.store(native::Easy::GetCurrentMemUsageKB(), std::memory_order_relaxed);
                lock.lock();
                // The predicate is checked before sleeping as well, so a stop requested during the
                // measurement ends the loop at once.
                m_samplerWake.wait_for(lock, kSamplePeriod, [this] { return m_samplerStop; });
            }
        });
    }
    // Relaxed order is enough because the number stands alone and no other data is published with
    // it.
    return memSize.load(std::memory_order_relaxed);
}

void GameManager::stopSampler() {
    if (!thread.joinable()) return;
    {
        // Setting the flag under the lock keeps it from slipping between the sampler's check and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(m_samplerLock);
        m_samplerStop = true;
    }
    m_samplerWake.notify_all();
    // Waits at most for a measurement in progress, not for the rest of the period.
    thread.join();
}

void GameManager::SetViewProgress(float progress) {
    if (viewLoader) viewLoader->SetProgress(progress);
}

void GameManager::SetViewLoaderAutoRemove() {
    if (viewLoader) viewLoader->SetAutoRemove();
}

// Loads a ".jpg" below the streaming path and passes it to func as a texture. A failed request, an
// empty func or bytes that do not decode end it without any call.
void GameManager::StartLoadViewLoaderBg(const std::string& loadBgPath, TextureCallback func) {
    const std::string url =
        AppConst::GetStreamingProtocol() + AppConst::GetRealStreamingPath() + "/" + loadBgPath + ".jpg";
    // The handler runs after this method has returned, hence the copies of func and url.
    StartCoroutine(
        core::MakeRef<RequestRoutine>(web::WebRequest::Get(url), [func, url](web::WebRequest& request) {
            if (!request.Succeeded() || !func) return;
            auto texture = core::MakeRef<engine::Texture2D>(1, 1, url);
            if (texture->LoadImage(request.Bytes())) func(texture);
        }));
}

}  // namespace tarvix::shell
