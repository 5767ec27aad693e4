// ClientMode: the client's first scene, the boot on the frame loop, the failure that ends it, and
// the shutdown.
#include "ClientMode.hpp"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Layers.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/boot/BootRegistration.hpp"
#include "shell/boot/FirstScene.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::app {

namespace {

// Per frame at most, on a stepped clock, while the script load runs on its worker.
constexpr int kLoadWaitMs = 100;

script_api::LuaManager* scriptHost() {
    return shell::AppFacade::Instance().GetManager<script_api::LuaManager>(shell::ManagerName::Lua);
}

// Ends the run once the boot has stopped; on a stepped clock a frame waits (bounded) for the script
// load on its worker, so a stepped run is reproducible.
class BootWatch final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(BootWatch)

public:
    void Update() override {
        if (!shell::GameManager::BootFailure().empty()) engine::FrameLoop::RequestQuit();
        shell::GameManager* boot = shell::GameManager::Instance();
        if (!steppedClock || !boot) return;
        // Until the resource start-up is done the boot waits on downloads and workers: a stepped
        // frame leaves them a moment instead of spinning.
        if (!shell::GameManager::initialize) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        script_api::LuaManager* host = scriptHost();
        if (!host || !boot->ScriptLoadStarted() || boot->threadFinish) return;
        for (int waited = 0; waited < kLoadWaitMs && !host->LoadRanOnWorker(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    bool steppedClock = false;  // frames do not wait for real time
};

TARVIX_DEFINE_TYPE(BootWatch, "Tarvix.BootWatch", engine::ScriptBehaviour)

// The persistent "GameManager" goes, so the boot's release steps run and the script host calls the
// scripts' OnDestroy; then the server that the scripts' objects keep alive is closed.
void shutDown() {
    core::Ref<script_api::LuaManager> host(scriptHost());
    if (engine::GameObject* gameManager = engine::GameObject::Find("GameManager"))
        engine::EngineObject::DestroyImmediate(gameManager);
    if (host) host->CloseServer();
}

// Why the data folder holds no application package to boot from, empty when it holds one.
std::string missingPackage() {
    const std::string& dataPath = engine::Application::DataPath();
    std::error_code failure;
    if (std::filesystem::is_directory(dataPath, failure) && !std::filesystem::is_empty(dataPath, failure) &&
        !failure)
        return {};
    return "there is no application package in " + dataPath + " (tools/mkpkg builds one)";
}

}  // namespace

int RunClientMode(int64_t maxFrames, bool steppedClock) {
    if (const std::string missing = missingPackage(); !missing.empty()) {
        engine::EngineLog::LogError("Boot stopped: " + missing);
        return kClientBootFailed;
    }
    RegisterLayers();
    shell::RegisterBoot();
    shell::BuildSettings::Load();
    int status = 0;
    try {
        core::Ref<BootWatch> watch =
            core::MakeRef<engine::GameObject>("BootWatch")->AddComponent<BootWatch>();
        engine::EngineObject::DontDestroyOnLoad(watch->GetGameObject());
        watch->steppedClock = steppedClock;
        shell::FirstScene::Build();
        engine::FrameLoop::Run(maxFrames);
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("Boot stopped: ") + failure.what());
        status = kClientBootFailed;
    }
    if (const std::string& failure = shell::GameManager::BootFailure(); !failure.empty()) {
        engine::EngineLog::LogError("Boot stopped: " + failure);
        status = kClientBootFailed;
    }
    engine::Application::NotifyQuitting();
    shutDown();
    return status;
}

}  // namespace tarvix::app
