// GameManager: the boot sequence, its hand-over to the scripts and its release steps.
#include "shell/boot/GameManager.hpp"

#include <filesystem>

#include "bridge/state/LuaDebugger.hpp"
#include "platform/core/Trim.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/native/common/Easy.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "platform/uikit/Image.hpp"
#include "shell/boot/BootProgress.hpp"
#include "shell/boot/TweenSequence.hpp"
#include "shell/diagnostics/FPSCounter.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/settings/AppConst.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/tasks/TaskMgr.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

// Runs the boot as nested coroutines: Start launches InitializeAssetBundleManager, which settles
// the version source and then waits for LoadResources. That step downloads the start-up set,
// starts the script host and goes on loading tables while the scripts load elsewhere. The two
// sides meet in processLoadState, which starts the scripts once mainFinish and threadFinish are
// both set, in whichever order they come. A failure goes to stopBoot, whose stored reason also
// blocks that hand-over. The subsystems are reached through ports, and OnDestroy releases them in
// a fixed order.
TARVIX_DEFINE_TYPE(GameManager, "GameManager", Manager)

namespace {

using engine::EngineLog;

constexpr int32_t kBootWorkers = 5;
constexpr int32_t kBootPreloads = 10;
constexpr float kTallScreen = 1.7786666f;
constexpr float kPreRollFadeSeconds = 2.0f;
constexpr const char* kDownloadListBundle = "configs/oskim_ResourcesDownLoad";
constexpr const char* kPreMinTable = "configs/oskim_ResourcesDownLoad/PreMiniDownloadAndroid";

// Set by Awake without ownership. Read it through Instance, which also turns an object the engine
// has already destroyed into null.
GameManager* g_instance = nullptr;

// For steps that cannot go on without the port: the exception becomes the boot's failure reason,
// through Start's catch or through bootStep. Code that can do without the port asks BootPorts
// itself and tests for null.
IBootResources& resources() {
    IBootResources* port = BootPorts::Resources();
    if (!port)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "the resources' boot port is not installed");
    return *port;
}

// Makes the object fill its parent: the anchors span it from corner to corner and the offsets are
// zero. The offsets are measured from the anchors, so they are set after them, and the scale is
// reset last because reparenting may have changed it. Without a RectTransform only the parent and
// the scale are set.
void stretchOver(engine::GameObject& object, engine::Transform* parent) {
    object.GetTransform()->SetParent(parent, true);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(object.GetTransform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    object.GetTransform()->SetLocalScale({1, 1, 1});
}

// The pre-roll: "PreventTips" over "TopCanvas", its image "Tips" faded in and out; `ended` is set
// once it is over (at once without the template or its image).
void startPreRoll(const std::shared_ptr<bool>& preRollEnded) {
    if (core::Ref<engine::ObjectTemplate> preRoll =
            engine::Resources::Load<engine::ObjectTemplate>("PreventTips")) {
        core::Ref<engine::GameObject> tips = preRoll->Create();
        engine::EngineObject::DontDestroyOnLoad(tips.get());
        engine::GameObject* topCanvas = engine::GameObject::Find("TopCanvas");
        if (topCanvas) engine::EngineObject::DontDestroyOnLoad(topCanvas);
        stretchOver(*tips, topCanvas ? topCanvas->GetTransform() : nullptr);
        engine::Transform* child = tips->GetTransform()->Find("Tips");
        uikit::Image* image = child ? child->GetGameObject()->GetComponent<uikit::Image>() : nullptr;
        if (image) {
            // The image starts transparent, so the first fade runs from 0 to 1 and the second back
            // to 0, two seconds each: the pre-roll takes about four seconds.
            image->SetColor({1, 1, 1, 0});
            core::Ref<TweenSequence> fade = TweenSequence::Create(*tips);
            // The sequence stores the completion callback, so a strong reference to the sequence
            // inside it would be a cycle that keeps it alive.
            core::WeakRef<TweenSequence> weakFade(fade.get());
            core::WeakRef<engine::GameObject> weakTips(tips.get());  // the sequence lives on it
            fade->AppendFade(*image, 1, kPreRollFadeSeconds)
                .AppendFade(*image, 0, kPreRollFadeSeconds)
                .OnComplete([weakFade, weakTips, preRollEnded] {
                    if (core::Ref<TweenSequence> done = weakFade.Lock()) done->Kill();
                    if (core::Ref<engine::GameObject> object = weakTips.Lock())
                        engine::EngineObject::Destroy(object.get());
                    *preRollEnded = true;
                });
        } else {
            // Without the image there is nothing to fade, so the object goes at once and the flag
            // is set here; otherwise the boot would wait for a completion that never comes.
            engine::EngineObject::Destroy(tips.get());
            *preRollEnded = true;
        }
    } else {
        EngineLog::LogWarning("InitializeAssetBundleManager: no pre-roll template \"PreventTips\"");
        *preRollEnded = true;
    }
}

}  // namespace

GameManager::GameManager() = default;

// A std::thread that is still joinable when destroyed ends the process, so the sampler is stopped
// here too, even if OnDestroy did not run. The pointer is cleared only if it is this manager's,
// which leaves a newer manager registered.
GameManager::~GameManager() {
    stopSampler();
    if (g_instance == this) g_instance = nullptr;
}

GameManager* GameManager::Instance() {
    return engine::EngineObject::IsAlive(g_instance) ? g_instance : nullptr;
}

void GameManager::ResetForTests() {
    initialize = false;
    s_bootFailure.clear();
    s_downloadErrorBox.reset();
}

// Without a live entry component the mark is dropped, so the boot does not depend on it.
void GameManager::rig(int32_t state) {
    if (Main::main) Main::main->Rig(1, "2", state, 0);
}

// The cost is counted from startTime, which LoadResources sets; before that it is 0 and the line
// would show the plain clock value.
void GameManager::logCost(const std::string& tag) const {
    EngineLog::Log(TextFormat::Format("-=--- cost time {0}, {1}",
                                      {core::Var(tag), core::Var(native::Easy::GetRealTime() - startTime)}));
}

// Keeps the first reason, since later failures are often consequences of it; those are neither
// stored nor logged. It only records the stop: a running step has to return by itself after the
// call.
void GameManager::stopBoot(const std::string& reason) {
    if (!s_bootFailure.empty()) return;
    s_bootFailure = reason;
    EngineLog::LogError(reason);
}

void GameManager::Awake() {
    g_instance = this;
    // The callback looks the manager up on each call instead of capturing it, so it yields 0 when
    // no manager is alive.
    FPSCounter::memorySizeKB = [] {
        GameManager* manager = Instance();
        return manager ? manager->GetMemSize() : int64_t{0};
    };
    viewLoader = core::MakeRef<ViewLoader>();
    // Taken once here and handed back in OnDestroy; without the port it stays null and nothing is
    // returned.
    if (IBootResources* port = BootPorts::Resources()) resHelper = port->TakeResHelper();
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    bridge::LuaDebugger_Create();
}

void GameManager::Start() {
    engine::EngineObject::DontDestroyOnLoad(GetGameObject());
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
        if (auto* scaler = canvas->GetComponent<uikit::CanvasScaler>()) {
            // Both sizes become floats first, so the quotient keeps its fraction. A 1080 by 1920
            // screen gives about 1.7778, below the limit, and scales by height (1); 1080 by 2400
            // gives about 2.22 and scales by width (0).
            const float ratio =
                static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
            scaler->SetMatchWidthOrHeight(ratio < kTallScreen ? 1.0f : 0.0f);
        }
    // Script mode still gets the persistent object and the canvas scaling above, but none of the
    // boot.
    if (!runBoot) return;
    // These calls run outside any boot routine, so their exceptions are turned into a boot failure
    // here.
    try {
        resources().InitStaticInfo();
        viewLoader->Init();
    } catch (const std::exception& failure) {
        return stopBoot(failure.what());
    }
    // The pool is set up before the boot begins because the script load started by LoadResources
    // runs on it.
    if (auto* tasks = AppFacade::Instance().GetManager<TaskMgr>(ManagerName::Task))
        tasks->Setup(kBootWorkers);
    StartCoroutine(bootStep(InitializeAssetBundleManager()));
}

// Wraps the outer boot and its nested steps alike, so an exception in one of them reaches stopBoot
// with its text. The callback holds a plain pointer to this manager.
core::Ref<StepRoutine> GameManager::bootStep(Steps steps) {
    return StepRoutine::Make(std::move(steps), [this](const std::string& why) { stopBoot(why); });
}

void GameManager::Update() {
    if (viewLoader) viewLoader->Update();
}

Steps GameManager::InitializeAssetBundleManager() {
    IBootResources& res = resources();
    EngineLog::Log("InitializeAssetBundleManager");
    // The texture may arrive after the loading view is gone, so the callback holds the view weakly
    // and drops the texture then.
    core::WeakRef<ViewLoader> view(viewLoader.get());
    StartLoadViewLoaderBg("loadingbg", [view](core::Ref<engine::Texture> texture) {
        if (core::Ref<ViewLoader> loader = view.Lock()) loader->SetLoadViewBg(texture.get());
    });

    // Pre-roll: the tips fade in and out once.
    auto preRollEnded = std::make_shared<bool>(false);
    // The flag is shared, not a plain local, because the fade's callback sets it some frames later
    // and may outlive this coroutine's frame.
    startPreRoll(preRollEnded);
    while (!*preRollEnded) co_yield core::Var();

    // Bundles are simulated only if the first directory exists and the second does not, so adding
    // "Assets/NOEResources" is enough to switch to real bundles.
    res.SetSimulateAssetBundle(std::filesystem::is_directory("Assets/EResources") &&
                               !std::filesystem::is_directory("Assets/NOEResources"));
    res.SetDevelopmentAssetBundleServer();

    std::string address;
    if (core::Ref<engine::TextAsset> text =
            engine::Resources::Load<engine::TextAsset>("AssetBundleServerURL")) {
        address = std::string(core::Trim(text->Text()));
    }  // the text resource is released here
    // A configured address replaces the one from the text resource, and the loader receives it
    // with its leading marker still in place.
    if (SystemDefine::AssetBundleServerURL) {
        address = *SystemDefine::AssetBundleServerURL;
        res.SetSourceAssetBundleURL(address);
    }
    // A leading '|' marks CRC use and is cut off before the query: "|host/" gives true and
    // "host/". The emptiness test comes first because front() on an empty string is undefined.
    const bool usingCrc = !address.empty() && address.front() == '|';
    SystemDefine::usingCrc = usingCrc;
    if (!address.empty()) address.erase(0, 1);

    // Settles which version information is used, which has to happen before Initialize. With
    // bPingIOS the name is fixed, for instance "VersionInfo_1.2" for version "1.2", and no server
    // is asked; otherwise QueryVersion asks the address.
    if (usingCrc) {
        if (SystemDefine::bPingIOS) {
            EngineLog::Log(TextFormat::Format("InitializeAssetBundleManager bPingIOS ver= {0}",
                                              {core::Var(SystemDefine::sPingIOSResVersion)}));
            res.SetVersionInfoName("VersionInfo_" + SystemDefine::sPingIOSResVersion);
            EngineLog::Log("InitializeAssetBundleManager VersionInfoName " + res.VersionInfoName());
            res.SetUseCacheVersion(true);
        } else {
            co_yield core::Var(bootStep(QueryVersion(address)));
            // Asking the application to quit does not end this coroutine, so the flag is tested
            // after a step that may have shown a dialog.
            if (m_quitting) co_return;
        }
    }

    rig(eStep2);
    viewLoader->SetProcessStepText(0, Language::TipsGetVersionInfo);
    co_yield core::Var(res.Initialize());
    res.SetCheckCRC(usingCrc);
    // The version is tested before any dialog, so a good first load shows none. The loop ends
    // after LoadResources, when the player does not retry, or when the boot is quitting; a retry
    // reloads the version information and tests again.
    for (;;) {
        if (res.IsVersionLoaded()) {
            co_yield core::Var(bootStep(LoadResources()));
            break;
        }
        bool retry = false;
        co_yield core::Var(bootStep(
            RetryDialog(AppConst::sTextCannotConnectTitle, AppConst::sTextCannotConnect, retry)));
        if (!retry) break;
        co_yield core::Var(res.LoadVersionInfo());
        if (m_quitting) break;
    }
    EngineLog::Log("_____________ GameManager:InitializeAssetBundleManager() End!!!");
}

// Title and text are taken by value because the coroutine outlives the call. `retry` is a
// reference into the caller's frame, which stays alive while the caller waits; it is written only
// after a click, so the caller must preset it.
Steps GameManager::RetryDialog(std::string title, std::string text, bool& retry) {
    // The buttons' actions hold nothing of this frame or manager strongly: a dialog left behind at
    // shutdown may outlive both.
    auto ok = std::make_shared<bool>(false);
    core::WeakRef<GameManager> self(this);
    MsgBox box;
    box.Setup(
        title, text, AppConst::sTextReTry, AppConst::sTextQuit, [ok] { *ok = true; },
        [self] {
            // Set before Quit, so the waiting boot steps see it when they resume.
            if (core::Ref<GameManager> manager = self.Lock()) manager->m_quitting = true;
            engine::Application::Quit();
        });
    if (!box.GameObject()) {
        // Nobody can answer a dialog that could not be shown: the boot ends instead of waiting.
        m_quitting = true;
        stopBoot(title + ": " + text + " (the dialog could not be shown)");
        co_return;
    }
    co_yield core::Var(box.Update());
    box.Discard();
    retry = *ok;
}

Steps GameManager::LoadResources() {
    IBootResources& res = resources();
    rig(eStep3);
    startTime = native::Easy::GetRealTime();
    const std::string& dataPath = engine::Application::DataPath();
    EngineLog::Log("SteamingPath " + dataPath);
    // A code other than 1 is only logged, and the boot goes on.
    if (const int32_t code = native::Easy::SetAPKPath(dataPath); code != 1)
        EngineLog::LogError("SetAPKPath failed with code " + std::to_string(code));
    res.SetErrorCallBack(&GameManager::DownloadError);

    // Kept as a member because the loader is given references to the counter, which therefore must
    // not depend on this coroutine's frame.
    m_counter = res.NewCounter();
    IBootCounter& counter = *m_counter;
    // Remembered so that the limit raised for the start-up can be put back once the tables are
    // loaded.
    const int32_t previousPreloads = res.MaxPreLoadingCount();
    res.SetMaxPreLoadingCount(kBootPreloads);

    // The download-list tables; the wait also ends when their preload failed or was dropped.
    EngineLog::Log("Start load data ResourcesDownLoad");
    res.PreloadResource(kDownloadListBundle, counter);
    // With nothing to download the total is 0 and the loop is skipped.
    while (counter.TotalBytes() > 0 && counter.BytesReceived() < counter.TotalBytes() &&
           res.PreloadSetCount() > 0)
        co_yield core::Var();
    // The micro package has its own table, whose name ends in "AndroidMicro.csv" instead of
    // "Android.csv".
    const std::string table = std::string(kPreMinTable) + (Util::GetMicroPKG() ? "Micro.csv" : ".csv");
    // A missing table or column adds no paths, and only the dependencies are loaded then.
    if (auto paths = res.TableColumn(table, "Path"))
        preMinLoadPaths.insert(preMinLoadPaths.end(), paths->begin(), paths->end());

    res.SetWatiForPlayerSure(true);
    std::shared_ptr<IStartupSet> startup = res.LoadAllDeps(counter);
    for (const std::string& md5Name : preMinLoadPaths) res.PreloadResourceMD5(md5Name, counter);
    // Read once, after all start-up requests were made and before the flag is lifted. The unit and
    // the share below both rest on it, so they do not jump while the download runs.
    const int64_t total = counter.TotalBytes();
    const BootProgress::Unit unit = BootProgress::ChooseUnit(total);
    res.SetWatiForPlayerSure(false);
    viewLoader->StartLoading(nullptr);

    const bool web = ViewLoader::IsWebVariant();
    if (total != 0) {
        viewLoader->nPreProcessStep = 0.25f;
        // Both conditions are needed: the start-up set and the separate md5 preloads finish
        // independently. With 3145728 of 12582912 bytes received the share is 0.25 and the text
        // gets 3.00, 12.00, "M" and 25.
        while (!startup->IsDone() || res.PreloadSetCount() > 0) {
            const int64_t received = counter.BytesReceived();
            const float share =
                static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
            const std::string text = BootProgress::DownloadText(received, total, unit);
            if (web) {
                viewLoader->SetResProgress(share);
                if (viewLoader->resLoadingText) viewLoader->resLoadingText->SetText(text);
            } else {
                viewLoader->SetProgress(share);
                viewLoader->SetProcessStepText(0, text);
            }
            co_yield core::Var();
        }
        viewLoader->SetProgress(0);
    } else {
        viewLoader->SetProcessStepText(0, TextFormat::Format(Language::TipsDownloadConfig, {core::Var(100)}));
        viewLoader->SetProgress(0.05f);
        if (web) {
            viewLoader->SetResProgress(1);
            if (viewLoader->resLoadingText) viewLoader->resLoadingText->SetText(viewLoader->resLoadedTip);
        }
    }
    // Looked at after the wait, since a finished set may still have failed; the scripts must not
    // start on incomplete resources.
    if (startup->HasError()) {
        stopBoot("Load base source error!");
        co_return;
    }

    EngineLog::Log("Start load data");
    rig(eStep4);
    native::Easy::SetCacheState(true);
    viewLoader->SetProcessStepText(0, Language::TipsStartScript);
    IScriptHost* host = IScriptHost::Find();
    // From here the script load runs beside this coroutine and reports through ScriptLoadFinished,
    // possibly before the tables are ready.
    if (!host || !host->InitStart()) {
        stopBoot(host ? "the binding of the script classes failed"
                      : "there is no script host \"LuaManager\"");
        co_return;
    }
    m_scriptStarted = true;
    rig(eStep5);

    res.ResetBackgroundLoad();
    co_yield core::Var(res.InitTables());
    res.SetMaxPreLoadingCount(previousPreloads);
    res.SetStartLoad(true);
    co_yield core::Var();

    if (IBootNet* net = BootPorts::Net()) net->SetDispatchLimits(5, 0, 1000);
    // This comes before OnMainFinish because that call may start the scripts at once, and they
    // should find `initialize` true and the rich text set up.
    OnResourceInited();
    rig(eStep6);
    OnMainFinish();
    EngineLog::Log("___________  GameMananger:LoadResources() end!!!");
}

void GameManager::OnResourceInited() {
    EngineLog::Log("Initialize OK!!!");
    if (IBootRichText* richText = BootPorts::RichText()) {
        richText->Init();
        richText->SetEditorMode(false);
        // The rich text keeps this delegate and may outlive the manager; the lookup then gives
        // null.
        core::WeakRef<GameManager> self(this);
        richText->SetAssetDelegate([self](const std::string& assetPath, const core::Type* assetType) {
            core::Ref<GameManager> manager = self.Lock();
            return core::Ref<core::Object>(manager ? manager->AssetDelegate(assetPath, assetType) : nullptr);
        });
    }
    initialize = true;
}

void GameManager::OnMainFinish() {
    logCost("OnMainFinish");
    mainFinish = true;
    processLoadState();
}

// If this is the second report, the scripts start inside processLoadState, so the difference
// between the two logged costs includes their start.
void GameManager::OnThreadFinish() {
    logCost("OnThreadFinish1");
    threadFinish = true;
    processLoadState();
    logCost("OnThreadFinish2");
}

// On failure threadFinish stays false, so the hand-over cannot happen even if the main side
// finishes later.
void GameManager::ScriptLoadFinished(const std::string& failure) {
    if (!failure.empty()) return stopBoot("the scripts did not load: " + failure);
    OnThreadFinish();
}

// Called after each report, it does nothing until both are in. m_handedOver is set before the
// scripts run, so a repeated report, even one made by the scripts themselves, cannot start them
// twice.
void GameManager::processLoadState() {
    if (!mainFinish || !threadFinish || m_handedOver || !s_bootFailure.empty()) return;
    m_handedOver = true;
    // From now on a failed download no longer opens the boot's quit dialog.
    if (IBootResources* res = BootPorts::Resources()) res->SetErrorCallBack(nullptr);
    EngineLog::DispatchPending();  // the load's lines before the scripts' own
    IScriptHost* host = IScriptHost::Find();
    if (!host || !host->OnMainStart()) stopBoot("the scripts did not start (see the log)");
}

void GameManager::DownloadError(const std::string& md5Name) {
    // Removed first, so when several downloads fail together only the first one opens the dialog.
    if (IBootResources* res = BootPorts::Resources()) res->SetErrorCallBack(nullptr);
    EngineLog::LogError("DownloadError " + md5Name);
    const auto quit = [] { engine::Application::Quit(); };
    // One box: Setup discards a dialog that an earlier failure left.
    if (!s_downloadErrorBox) s_downloadErrorBox = std::make_unique<MsgBox>();
    s_downloadErrorBox->Setup(Language::TipsCanNotDownloadTitle,
                              TextFormat::Format(Language::TipsCanNotDownload, {core::Var(md5Name)}),
                              AppConst::sTextOK, AppConst::sTextQuit, quit, quit);
}

// The order matters: the network goes first, then the script functions while the script host is
// still open, then the host, and after it the resources its scripts may use. The helper goes back
// only after the resources' own release, and the static dialog is dropped here because it would
// otherwise outlive the manager.
void GameManager::OnDestroy() {
    FPSCounter::memorySizeKB = nullptr;
    if (IBootNet* net = BootPorts::Net()) net->Unload();
    for (core::Ref<bridge::LuaFunction>* function : {&getShaderFunc, &getPrefabFunc}) {
        if (*function) (*function)->Dispose();
        *function = nullptr;
    }
    if (IScriptHost* host = IScriptHost::Find()) host->Close();
    if (IBootResources* res = BootPorts::Resources()) {
        res->Destory();
        if (resHelper) res->PutResHelper(resHelper);
    }
    resHelper = nullptr;
    s_downloadErrorBox.reset();
    stopSampler();
    bridge::LuaDebugger_Destroy();
    EngineLog::Log("~GameManager was destroyed");
}

}  // namespace tarvix::shell
