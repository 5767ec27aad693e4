// Main: the start sequence, the start-up gate, low memory, the per-frame hook and the package
// version check.
#include "platform/core/Convert.hpp"
#include "platform/device/CrashReporter.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Caching.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/SystemInfo.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/Time.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/device/RuvoSDKCallback.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/entry/Main.hpp"
#include "shell/entry/RequestRoutine.hpp"
#include "shell/events/KeyMgr.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/facade/UpdateComponent.hpp"
#include "shell/reports/LogSaver.hpp"
#include "shell/settings/AppConst.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using engine::EngineLog;

// Brings the shell up in one pass, then holds at a gate until the SDK has initialised. Start sets
// up logging, crash reports and settings in a fixed order; it opens the gate at once when no SDK
// is used or its init is complete, and otherwise subscribes to the init message while Update times
// the wait. Opening the gate runs the start command and installs the static per-frame hook, which
// handles keys, orientation and the back key. The instance in `main` and the settings in
// SystemDefine are the state these steps share.
constexpr int32_t kFrameRate = 60;
constexpr float kLowMemoryQuietSeconds = 300.0f;
constexpr float kLowMemoryWindowSeconds = 5.0f;
constexpr float kOrientationPollSeconds = 1.0f;
constexpr int32_t kEscape = 27;

// A missing script host counts as not loaded, so callers need no null check of their own.
bool scriptsLoaded() {
    IScriptHost* host = IScriptHost::Find();
    return host && host->LuaLoadComplete();
}

}  // namespace

void Main::logDevice() {
    const engine::DeviceDescription& d = engine::SystemInfo::Device();
    EngineLog::Log(TextFormat::Format(
        "@@!!DeviceInfo| DeviceType: {0} OsName: {1} memorySize: {2} deviceName: {3} deviceModel: {4}",
        {core::Var(d.deviceType), core::Var(d.operatingSystem), core::Var(d.systemMemorySize),
         core::Var(d.deviceName), core::Var(d.deviceModel)}));
    EngineLog::Log(TextFormat::Format(
        "@@!!ProcessInfo| procCount: {0} processorFrequency: {1}  processorType {2}",
        {core::Var(d.processorCount), core::Var(d.processorFrequency), core::Var(d.processorType)}));
    EngineLog::Log(TextFormat::Format("@@!!GfxInfo| gfxDeviceName: {0} gfxShaderLevel: {1} gfxMemorySize {2}",
                                      {core::Var(d.graphicsDeviceName), core::Var(d.graphicsShaderLevel),
                                       core::Var(d.graphicsMemorySize)}));
}

void Main::Start() {
    if (m_servicesOnly) return;
    logDevice();
    // Set after logDevice, so on the first start the device lines are logged before the filter is
    // raised to errors.
    if (!SystemDefine::fullLog) EngineLog::SetFilter(engine::LogType::Error);
    // The flag is set at the very end of Start, so a later instance stops here and cannot add the
    // listeners below a second time.
    if (started) return;
    engine::Time::SetTargetFrameRate(kFrameRate);
    main = this;
    Main* self = this;
    // Both low-memory hooks hold a raw pointer and compare it with `main` before using it, so a
    // notice does nothing once `main` points elsewhere.
    engine::Application::LowMemoryEvent().AddListener([self] {
        if (Main::main == self) self->OnLowMemory();
    });
    RuvoSDKCallback::onMemoryWarning = [self] {
        if (Main::main == self) self->OnLowMemory();
    };
    initRig();
    // Must run before the gate check below, which reads the usingSdk flag that this step may set.
    initSdk();
    device::CrashReporter::Current().Init(SystemDefine::crashReportAppId);
    device::CrashReporter::Current().EnableExceptionHandler();
    RuvoSDKCallback::InitCallback();
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    sdk.Init();
    // The parameter is read from the SDK, so this follows its Init.
    SystemDefine::InitDefine(sdk.GetGameCustomParam("bServer"));
    LogSaver::Start();
    AndroidTool::instance();
    SendFirstActive();
    // The init may already have completed by now; waiting for its message would then leave the
    // gate shut, so that case opens it directly.
    if (!SystemDefine::usingSdk || RuvoSDKCallback::bInitComplete) {
        OnWritePermissionSuc();
    } else {
        m_gateWaiting = true;
        m_gateSince = engine::Time::ScaledTime();
        // The SDK's event outlives this call. A weak reference lets the component be destroyed
        // meanwhile, and the message is then ignored.
        core::WeakRef<Main> weak(this);
        sdk.OnInitSuc.Add([weak] {
            if (core::Ref<Main> entry = weak.Lock()) entry->ReqWritePermission();
        });
    }
    core::WeakRef<Main> weak(this);
    sdk.OnGetNotchScreenSuc.Add([weak](int32_t code) {
        if (core::Ref<Main> entry = weak.Lock()) entry->OnGetNotchSreenSuc(code);
    });
    engine::Caching::SetCompressionEnabled(false);
    if (engine::GameObject* camera = engine::GameObject::Find("UICamera"))
        engine::EngineObject::DontDestroyOnLoad(camera);
    if (!GetGameObject()->GetComponent<NotifyPushMono>()) GetGameObject()->AddComponent<NotifyPushMono>();
    started = true;
}

void Main::Update() {
    if (!m_gateWaiting || m_gateOpen || m_gateReported) return;
    // A wait that began at 12 s is reported by the first frame at or after 42 s. The report does
    // not end the wait: a later init message still opens the gate.
    if (engine::Time::ScaledTime() - m_gateSince < kGateReportSeconds) return;
    m_gateReported = true;
    EngineLog::LogError("The start waits for the SDK's initialisation message: none came within 30 s");
}

void Main::initSdk() {
    // The presence of a text asset named "SDK" is the switch; its content is not read. The flag is
    // never cleared here, so one that is already true stays true without the asset.
    if (engine::Resources::Load<engine::TextAsset>("SDK")) SystemDefine::usingSdk = true;
    EngineLog::Log(TextFormat::Format("usingSdk {0} ", {core::Var(SystemDefine::usingSdk)}));
}

void Main::OnWritePermissionSuc() {
    // A repeated init message ends here; without this check it would run the start command again.
    if (m_gateOpen) return;
    m_gateOpen = true;
    m_gateWaiting = false;
    UpdateComponent& update = ShellStart::Run();
    update.OnUpdateHandle = UpdateComponent::UpdateHandle::FromFunction(&Main::OnUpdateHandle);
}

// Just the code 1 sets the flag; another value, such as 0 or 2, clears it.
void Main::OnGetNotchSreenSuc(int32_t nFullSreen) { SystemDefine::bLiuhaiPing = nFullSreen == 1; }

void Main::OnLowMemory() {
    const float now = engine::Time::ScaledTime();
    // Notices up to 300 s of engine time are dropped, and so are those within 5 s of a handled
    // one: after one at 400 s, the next counts once the time is past 405 s.
    if (now <= kLowMemoryQuietSeconds || now <= lastClearMemoryTime) return;
    lastClearMemoryTime = now + kLowMemoryWindowSeconds;
    // The scripts are told before the clearing, which runs whether or not they have loaded.
    if (scriptsLoaded()) Util::PCallMethod("", "OnLowMemory", {});
    Util::ClearMemory();
}

void Main::OnUpdateHandle() {
    KeyMgr::UpdateKey();
    const float now = engine::Time::ScaledTime();
    // Zero stands for "not polled yet": a first frame at 3 s just stores that time, and the first
    // poll comes once more than a second has passed, after 4 s.
    if (nUpdateTime == 0.0f) nUpdateTime = now;
    if (now - nUpdateTime > kOrientationPollSeconds) {
        nUpdateTime = now;
        const engine::DeviceOrientation orientation = engine::Input::GetDeviceOrientation();
        if (orientation != SystemDefine::curDeviceOrientation) {
            // Stored before the event is raised, so a handler that reads the setting sees the new
            // orientation.
            SystemDefine::curDeviceOrientation = orientation;
            if (AndroidTool::fAndroidOrientationChange.HasHandlers())
                AndroidTool::fAndroidOrientationChange.Raise(orientation);
        }
    }
    // The hook is static and can still be called after the component is destroyed, hence the
    // liveness check.
    if (engine::EngineObject::IsAlive(main)) main->CheckSendFirstActive(now);
    if (engine::Input::GetKeyDown(kEscape)) onBackKey();
}

void Main::onBackKey() {
    // Once the scripts are loaded, KeyMgr::UpdateKey has already passed them this key, so the
    // shell stays out. Before that the SDK's exit takes precedence over the shell's own dialog.
    if (scriptsLoaded()) return;
    if (SystemDefine::usingSdk) {
        RuvoSDKInterface::Instance().SDKExit();
        return;
    }
    if (msgQuit) return;
    msgQuit = std::make_unique<MsgBox>();
    // Captures nothing, because the dialog is static. Emptying msgQuit is what lets a later back
    // key open the dialog again after a cancel.
    const auto close = [](bool quit) {
        if (quit) engine::Application::Quit();
        if (msgQuit) msgQuit->Discard();
        msgQuit.reset();
    };
    msgQuit->Setup(
        AppConst::sTextQuitGameTitle, AppConst::sTextQuitGame, AppConst::sTextOK, AppConst::sTextCancel,
        [close] { close(true); }, [close] { close(false); });
}

void Main::initCheckData() {
    const std::string url =
        AppConst::GetStreamingProtocol() + AppConst::GetRealStreamingPath() + "/version.txt";
    // The url is captured by value, since the callback runs after this method has returned.
    StartRequest(web::WebRequest::Get(url), [url](web::WebRequest& request) {
        if (!request.Succeeded()) {
            if (!SystemDefine::usingSdk)
                EngineLog::LogError(TextFormat::Format("loadingBgPath={0} load Error", {core::Var(url)}));
            return;
        }
        std::vector<std::string> fields;
        const std::string& text = request.Text();
        // Splits at each bar and keeps empty fields: "a||b" gives "a", "" and "b". An empty text
        // still gives one empty field, so fields[0] exists in every case.
        for (size_t start = 0;;) {
            const size_t bar = text.find('|', start);
            fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // Every field is parsed before any setting changes, so a failure leaves them all as they were.
        try {
            const int64_t old = SystemDefine::version;
            const int64_t version = Util::IpToLong(fields[0]);
            // The review settings need at least four fields; with three or fewer, the version
            // alone is updated.
            const bool review = SystemDefine::bPingIOS && fields.size() > 3;
            const int32_t serverId = review ? core::Convert::To<int32_t>(core::Var(fields[3])) : 0;
            SystemDefine::version = version;
            EngineLog::Log(TextFormat::Format("initVersion old={0} newversion={1} ",
                                              {core::Var(old), core::Var(SystemDefine::version)}));
            if (review) {
                SystemDefine::sPingIOSResVersion = fields[1];
                SystemDefine::sPingIOSProduct = fields[2];
                SystemDefine::nPingIOSServerId = serverId;
                EngineLog::Log(TextFormat::Format(
                    "sPingIOSResVersion={0} sPingIOSProduct={1} ServerId = {2}",
                    {core::Var(SystemDefine::sPingIOSResVersion), core::Var(SystemDefine::sPingIOSProduct),
                     core::Var(SystemDefine::nPingIOSServerId)}));
            }
        } catch (const std::exception& failure) {
            EngineLog::LogError(std::string("CheckUpdateVersion:") + failure.what());
        }
    });
}

}  // namespace tarvix::shell
