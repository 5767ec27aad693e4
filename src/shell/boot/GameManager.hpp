// GameManager: the manager "GameManager": the boot from the loading view to the scripts' start,
// its dialogs and release steps, and the services it offers scripts (lookups, pools, the rich
// text's asset lookup, the memory sampler, the loading view's forwarders).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "shell/boot/BootPorts.hpp"
#include "shell/boot/MsgBox.hpp"
#include "shell/boot/StepRoutine.hpp"
#include "shell/boot/ViewLoader.hpp"
#include "shell/facade/Manager.hpp"
#include "shell/pools/TUSObjectPool.hpp"

namespace tarvix::shell {

// Main thread only, except the memory sampler, which writes memSize alone.
class GameManager final : public Manager {
    TARVIX_OBJECT(GameManager)

public:
    // Telemetry states of the boot's marks.
    enum BootStep : int32_t { eStart = 1, eStep2 = 2, eStep3 = 3, eStep4 = 4, eStep5 = 5, eStep6 = 6 };
    // A texture for StartLoadViewLoaderBg's callback.
    using TextureCallback = std::function<void(core::Ref<engine::Texture>)>;
    // A code for CheckVersionInfo's callback.
    using CodeCallback = std::function<void(int32_t)>;

    GameManager();
    ~GameManager() override;

    static inline bool initialize = false;  // the resource start-up finished

    // The live boot manager, or null.
    static GameManager* Instance();
    // Why the boot stopped, empty while it has not (the client ends with a failure then).
    static const std::string& BootFailure() { return s_bootFailure; }
    // Forgets the statics (tests).
    static void ResetForTests();

    // Hand-over: each report is counted once; the second one starts the scripts.
    void OnMainFinish();
    void OnThreadFinish();
    // The script host's report: `failure` empty when "Main.lua" loaded, else the reason (the boot
    // then stops with it).
    void ScriptLoadFinished(const std::string& failure);
    void OnResourceInited();
    // The loader's download-failure callback: one dialog whose buttons both quit.
    static void DownloadError(const std::string& md5Name);

    // Version query.
    static std::string GetVersionUrl();
    // Reports the manifest state to `fFunc` (codes of VersionQuery); it may be empty.
    void CheckVersionInfo(CodeCallback fFunc);

    // Services for scripts.
    void SetShaderCallBack(core::Ref<bridge::LuaFunction> luaFunction);
    void SetPrefabCallBack(core::Ref<bridge::LuaFunction> luaFunction);
    core::Var GetLuaShader(const std::string& sPath);
    core::Var GetLuaPrefab(const std::string& sAssetBundle, const std::string& sAssetName);
    core::Ref<engine::Sprite> GetSprite(const std::string& sAssetBundle, const std::string& name) const;
    core::Ref<engine::Texture> GetTexture(const std::string& sAssetBundle) const;
    core::Ref<engine::GameObject> GetPrefabObject(const std::string& sAssetBundle, const std::string& name);
    void PutPrefabObject(const std::string& sAssetBundle, const std::string& name,
                         const core::Ref<engine::GameObject>& gameObject, int32_t limit);
    core::Ref<engine::EngineObject> AssetDelegate(const std::string& assetPath,
                                                  const core::Type* assetType) const;
    // Bundle and name of "bundle,name," (the trailing comma is required).
    static bool GetAssetInfo(const std::string& assetPath, std::string& assetBundle, std::string& name);
    int64_t GetMemSize();
    void SetViewProgress(float progress);
    void SetViewLoaderAutoRemove();
    ViewLoader* GetLoadView() const { return viewLoader.get(); }
    // The script host was started (its load runs on the task pool until OnThreadFinish).
    bool ScriptLoadStarted() const { return m_scriptStarted; }
    void StartLoadViewLoaderBg(const std::string& loadBgPath, TextureCallback func);

    core::Ref<ViewLoader> viewLoader;              // the loading view
    core::Ref<core::Object> resHelper;             // bundle counter, taken at creation
    std::vector<std::string> preMinLoadPaths;      // md5 names of the minimum start-up set
    uint64_t startTime = 0;                        // native clock when the resource loading began
    bool mainFinish = false;                       // the main-thread boot work is done
    bool threadFinish = false;                     // the script load on the worker pool is done
    bool runBoot = true;                           // false: Start runs no boot step (script mode)
    core::Ref<bridge::LuaFunction> getShaderFunc;  // script shader lookup
    core::Ref<bridge::LuaFunction> getPrefabFunc;  // script template lookup
    // Pooled objects by bundle and name; a pool is made on first put.
    std::map<std::string, std::map<std::string, TUSObjectPool<engine::GameObject>>> dictResPool;
    std::map<std::string, std::map<std::string, core::Ref<engine::Sprite>>> resSprite;  // no writer
    std::map<std::string, std::map<std::string, std::vector<core::Ref<engine::EngineObject>>>> resPrefab;
    std::map<std::string, core::Ref<engine::Texture>> resTexture;  // no writer

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Steps InitializeAssetBundleManager();
    Steps QueryVersion(std::string serverAddress);
    Steps LoadResources();
    Steps CheckVersion(CodeCallback fFunc);
    // One dialog with two buttons; resumes once clicked and discarded. OK leaves `retry` true.
    Steps RetryDialog(std::string title, std::string text, bool& retry);
    void processLoadState();
    void stopBoot(const std::string& reason);
    // A boot routine whose failure stops the boot.
    core::Ref<StepRoutine> bootStep(Steps steps);
    void stopSampler();
    static void rig(int32_t state);
    void logCost(const std::string& tag) const;

    static inline std::string s_bootFailure;
    static inline std::unique_ptr<MsgBox> s_downloadErrorBox;  // the download-failure dialog
    std::shared_ptr<IBootCounter> m_counter;                   // start-up downloads
    bool m_handedOver = false;                                 // OnMainStart ran
    bool m_scriptStarted = false;                              // the script host's InitStart ran
    bool m_quitting = false;                                   // a boot dialog quit the application
    std::atomic<int64_t> memSize{0};                           // last sample in KB
    std::thread thread;                                        // the memory sampler
    std::mutex m_samplerLock;                                  // guards m_samplerStop
    std::condition_variable m_samplerWake;                     // ends the sampler's sleep early
    bool m_samplerStop = false;                                // the sampler is to end
};

}  // namespace tarvix::shell
