// ResourceManager: the manager "ResourceManager" through which scripts and components ask for
// assets, scenes and background downloads. Every request is a task stepped once per frame by the
// manager; results come back on the main thread. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Array.hpp"
#include "platform/engine/bundles/AssetKind.hpp"
#include "resources/loader/ResourceType.hpp"
#include "shell/boot/ViewLoader.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::resources {

class ResourceManager final : public shell::Manager {
    TARVIX_OBJECT(ResourceManager)

public:
    using Assets = std::vector<core::Ref<engine::EngineObject>>;
    // Receives the loaded assets, or null when the request failed.
    using AssetsCallback = std::function<void(const Assets*)>;
    // Receives the loaded object, or null.
    using ObjectCallback = std::function<void(engine::EngineObject*)>;
    using Names = std::optional<std::vector<std::string>>;
    using ScriptFunction = core::Ref<bridge::LuaFunction>;
    using ScriptNames = core::Ref<core::Array<std::string>>;

    // Bundle asset requests: the assets named (all of the kind when `names` is empty), in order,
    // a missing one as null. The framework callback gets them as one list, the script function as
    // separate arguments; a failed request gives null and no arguments.
    void LoadBundleAssets(std::string abName, Names names, std::optional<engine::AssetKind> kind,
                          ScriptFunction func, AssetsCallback callback);
    // Named assets with their sub-assets; the script function receives a table of name to asset.
    void LoadAtlas(std::string abName, std::vector<std::string> names, bool sync, ScriptFunction func,
                   AssetsCallback callback);
    // A loose file of that type.
    void LoadFile(std::string path, ResourceType type, ScriptFunction func, ObjectCallback callback);
    void LoadRes(const std::string& path, ScriptFunction func);

    // Any asset by name (the framework forms of the object requests).
    void LoadObject(const std::string& abName, const std::string& assetName, AssetsCallback callback) {
        LoadBundleAssets(abName, std::vector<std::string>{assetName}, std::nullopt, nullptr,
                         std::move(callback));
    }
    void LoadObjects(const std::string& abName, std::vector<std::string> assetNames,
                     AssetsCallback callback) {
        LoadBundleAssets(abName, std::move(assetNames), std::nullopt, nullptr, std::move(callback));
    }
    // One shader with a framework callback (the character shadow camera's form).
    void LoadShaderEx(const std::string& abName, const std::string& assetName, AssetsCallback callback) {
        LoadBundleAssets(abName, std::vector<std::string>{assetName}, engine::AssetKind::Shader, nullptr,
                         std::move(callback));
    }
    // After `time` seconds of game time, unloads every asset nothing holds and waits for that.
    void UnloadUnusedRes(float time);
    void UnloadAssetBundle(const std::string& abName, bool isThorough);
    void UnloadAssetBundleByRefCount(const std::string& abName, bool isThorough, int32_t refCount);
    // Atlas requests report to `view` from now on; both file counts start again at 0.
    void StartNotify(core::Ref<shell::ViewLoader> view);
    // Fills the view's bar and stops reporting to it.
    void EndNotify();
    std::string ChangeLangResName(const std::string& name);
    std::string ChangeLangDataResName(const std::string& path, ResourceType type);

    // Scenes.
    void LoadScene(const std::string& sceneAssetBundle, const std::string& sceneName, ScriptFunction func,
                   ScriptFunction progressFunc);
    void LoadOriginalSceneEx(const std::string& sceneName, bool isAdd, ScriptFunction func,
                             ScriptFunction progressFunc);
    void AppLoadScene(const std::string& sceneName, ScriptFunction func);
    void UnloadSceneAsync(const std::string& sceneName);
    static void UnloadCurScene();
    static bool NeedFreeMemoryWhenSwitchScene();

    // Background download lists.
    bool StartLoad() const { return _startLoad; }
    void SetStartLoad(bool on);
    void Reset();
    void ReDownLoad();
    void AddWXDownloadRes(const std::vector<std::string>& paths);
    void AddWXDownloadAB(const std::vector<std::string>& names);
    bool WXStartLoad() const { return _WXstartLoad; }
    void SetWXStartLoad(bool on);
    void WXStopDownload() { _WXstartLoad = false; }
    void WXStartDownload() { _WXstartLoad = true; }
    void WXSetUpdateSpaceTime(float time) { WXUpdateSpaceTime = time; }
    bool IsWXDownLoadFinish() const;
    static int64_t GetWatchFileTotalSize();
    static int64_t GetWatchFileDownloadedSize();
    static bool IsOnDiskByABName(const std::string& name);
    static bool IsOnDiskByMD5(const std::string& md5Name);

    void Update() override;
    // The main and second background passes at game time `now` (called by Update).
    void UpdateBackgroundLists(double now);

    // The language folder of variants; empty when the build has none (the publisher SDK's "SPERES").
    static std::function<std::string()> LanguageFolder;

    bool SimulateAssetBundle = false;  // development switch: unloads do nothing
    bool ToggleWifi = false;           // background downloads on Wi-Fi only
    static bool Running;               // switch of the main background list
    static constexpr int32_t PreloadQueueMaxCount = 10;
    float WXUpdateSpaceTime = 0.5f;       // seconds between passes of the second list
    int32_t loadFileCount = 0;            // atlas requests started
    int32_t finishFileCount = 0;          // atlas requests finished while a view was set
    core::Ref<shell::ViewLoader> loader;  // the loading view atlas requests report to, or null
    size_t TaskCount() const { return m_tasks.size(); }

private:
    using Task = std::function<bool()>;  // true while it still runs
    void StartTask(Task task);
    void FilterOnDisk(std::vector<std::string>& list) const;
    void MainPass(double now);
    void SecondPass(double now);
    // One finished atlas request on the loading view: its bar and text.
    void ReportAtlasFinished();
    void SceneTask(std::string bundle, std::string scene, bool additive, bool originalForm,
                   ScriptFunction func, ScriptFunction progressFunc);

    std::vector<Task> m_tasks;  // running requests

    bool _startLoad = false;
    std::vector<std::string>* md5Infos = nullptr;  // the shell's download-info list itself, once switched on
    int32_t currentDownloadIndex = 0;
    double nextUpdateLoadTime = 0;
    double nextUpdateInternetReachability = 0;
    int32_t networkReachability = 0;

    bool _WXstartLoad = false;
    std::optional<std::vector<std::string>> WXmd5Infos;
    int32_t WXcurrentDownloadIndex = 0;
    double WXnextUpdateLoadTime = 0;

    std::string sDataIconsZH, sDataSoundsZH;  // language folders of loose files, made on first use
};

}  // namespace tarvix::resources
