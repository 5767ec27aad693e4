// ClientMode: the boot driver on the frame loop, the failure that ends it, and the shutdown.
#include "ClientMode.hpp"

#include <chrono>
#include <string>
#include <thread>

#include "Layers.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/host/BootDriver.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::app {

namespace {

// Per frame at most, on a stepped clock, while the script load runs on its worker.
constexpr int kLoadWaitMs = 100;

// Ends the run once the boot has stopped.
class BootWatch final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(BootWatch)

public:
    void Update() override {
        if (!boot) return;
        if (boot->state() == script_api::BootDriver::State::Failed) engine::FrameLoop::RequestQuit();
        for (int waited = 0; steppedClock && waited < kLoadWaitMs && !boot->scriptLoadRan() &&
                             boot->state() == script_api::BootDriver::State::Loading;
             ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const script_api::BootDriver* boot = nullptr;  // the boot being watched
    bool steppedClock = false;                     // frames do not wait for real time
};

TARVIX_DEFINE_TYPE(BootWatch, "Tarvix.BootWatch", engine::ScriptBehaviour)

void openPackage() {
    const std::string& folder = engine::Application::DataPath();
    const int32_t code = native::Easy::SetAPKPath(folder);
    if (code != 1)
        engine::EngineLog::LogError("The package folder " + folder + " was refused (code " +
                                    std::to_string(code) + ")");
}

// The persistent "GameManager" goes, so the script host calls the scripts' OnDestroy; then the
// server that the scripts' objects keep alive is closed.
void shutDown() {
    auto* lua = shell::AppFacade::Instance().GetManager<script_api::LuaManager>(shell::ManagerName::Lua);
    core::Ref<script_api::LuaManager> host(lua);
    if (engine::GameObject* gameManager = engine::GameObject::Find("GameManager"))
        engine::EngineObject::DestroyImmediate(gameManager);
    if (host) host->CloseServer();
}

}  // namespace

int RunClientMode(int64_t maxFrames, bool steppedClock) {
    RegisterLayers();
    shell::BuildSettings::Load();
    openPackage();
    script_api::BootDriver boot;
    int status = 0;
    try {
        boot.Setup();
        core::Ref<BootWatch> watch =
            core::MakeRef<engine::GameObject>("BootWatch")->AddComponent<BootWatch>();
        watch->boot = &boot;
        watch->steppedClock = steppedClock;
        boot.InitStart();
        boot.MainLoadingFinished();
        engine::FrameLoop::Run(maxFrames);
        if (boot.state() == script_api::BootDriver::State::Failed) status = kClientBootFailed;
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("Boot stopped: ") + failure.what());
        status = kClientBootFailed;
    }
    boot.Abandon();
    engine::Application::NotifyQuitting();
    shutDown();
    return status;
}

}  // namespace tarvix::app
