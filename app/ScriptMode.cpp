// ScriptMode: the command line, the loader of the script's folder, the boot and the frame steps.
#include "ScriptMode.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "CommandLine.hpp"
#include "Layers.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "script_api/host/ScriptLoader.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::app {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFrameRate = 60;

std::optional<std::vector<uint8_t>> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A script name resolves as the client's package loader resolves it (ScriptLoader::FileName), below
// the folder: "a/b" names folder/a/b.lua, "a.b" and "a.b.lua" name folder/a.b.lua. Names with an
// empty segment or a backslash name nothing, and so does a file that ".." or symbolic links resolve
// to outside the folder: no script is read from outside it.
std::optional<fs::path> moduleFile(const fs::path& folder, std::string_view name) {
    const std::string fileName = script_api::ScriptLoader::FileName(std::string(name));
    fs::path file = folder;
    size_t start = 0;
    while (start <= fileName.size()) {
        const size_t slash = std::min(fileName.find('/', start), fileName.size());
        const std::string_view segment = std::string_view(fileName).substr(start, slash - start);
        if (segment.empty() || segment.find('\\') != std::string_view::npos) return std::nullopt;
        file /= std::string(segment);
        start = slash + 1;
    }
    std::error_code failure;
    const fs::path root = fs::canonical(folder, failure);
    if (failure) return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(file, failure);
    if (failure) return std::nullopt;
    if (std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end()).first != root.end())
        return std::nullopt;
    return file;
}

// The main file by the name it was given, every other script from the main file's folder.
void installLoader(const fs::path& mainFile) {
    const std::string mainName = mainFile.string();
    const fs::path folder = mainFile.parent_path();
    bridge::TarvixState::loaderDelegate = [mainName, folder](const std::string& name,
                                                             std::string& absoluteName) {
        std::optional<fs::path> file = name == mainName ? fs::path(mainName) : moduleFile(folder, name);
        if (!file) return std::optional<std::vector<uint8_t>>();
        std::optional<std::vector<uint8_t>> bytes = readFile(*file);
        if (bytes) absoluteName = fs::absolute(*file).string();
        return bytes;
    };
}

// The boot manager with its services for scripts, but none of the boot's steps.
void registerBootManagerWithoutBoot() {
    shell::StartUpRegistry::RegisterManager(shell::ManagerName::Game, [](engine::GameObject& owner) {
        core::Ref<shell::GameManager> manager = owner.AddComponent<shell::GameManager>();
        manager->runBoot = false;
        return core::Ref<shell::Manager>(manager);
    });
}

// The package in the data folder, as the boot sets it, so that packaged tables and files are read.
void usePackage() {
    const std::string& dataPath = engine::Application::DataPath();
    std::error_code failure;
    if (!fs::is_directory(dataPath, failure)) return;
    if (const int32_t code = native::Easy::SetAPKPath(dataPath); code != 1)
        engine::EngineLog::LogError("The package folder " + dataPath + " is refused with code " +
                                    std::to_string(code));
}

void stepFrames(const ScriptOptions& options, engine::ManualClock* clock) {
    if (!clock) {
        engine::FrameLoop::Run(options.maxFrames);
        return;
    }
    for (int64_t frame = 0; options.maxFrames < 0 || frame < options.maxFrames; ++frame) {
        clock->Advance(*options.frameTime);
        engine::FrameLoop::Step();
        if (engine::FrameLoop::QuitRequested()) break;
    }
    engine::FrameLoop::SendApplicationQuit();
}

int runScript(const ScriptOptions& options, const std::function<int()>& afterFrames) {
    std::shared_ptr<engine::ManualClock> clock;
    if (options.frameTime) clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    installLoader(options.file);
    int status = 0;
    {
        RegisterLayers();
        registerBootManagerWithoutBoot();
        shell::BuildSettings::Load();
        usePackage();
        // The managers on "GameManager" (among them the script host, which makes the bridge server)
        // and the "UpdateObject", as after the boot; the script gets the global function table too.
        shell::ShellStart::Run();
        // The entry component's services (web requests, telemetry, error reports) for the script.
        shell::Main::CreateEntry();
        core::Ref<script_api::LuaManager> host =
            shell::AppFacade::Instance().GetManager<script_api::LuaManager>(shell::ManagerName::Lua);
        bridge::StartStatus started = bridge::StartStatus::Done;
        const bool booted = host && host->Svr().init(nullptr, nullptr, bridge::LSF_EXTLIB);
        if (booted) {
            script_api::Export2Lua::Export(bridge::TarvixSvr::luaState()->L());
            host->Svr().start(options.file.string(), &started);
        }
        if (booted && started == bridge::StartStatus::Done) {
            bridge::TarvixSvr::luaState()->startTick();
            stepFrames(options, clock.get());
            if (afterFrames) status = afterFrames();
        } else {
            status = kScriptFailed;
        }
        engine::Application::NotifyQuitting();
        engine::EngineLog::DispatchPending();
        if (host) host->CloseServer();
    }
    bridge::TarvixState::loaderDelegate = nullptr;
    engine::FrameLoop::Shutdown();
    return status;
}

}  // namespace

int RunScriptMode(std::span<const std::string_view> args) {
    Options parsed;
    try {
        parsed = ParseScriptCommandLine(args);
    } catch (const CommandLineError& failure) {
        std::cerr << "tarvix script: " << failure.what() << "\nTry 'tarvix script --help'.\n";
        return kScriptBadCommandLine;
    }
    if (parsed.help || parsed.version) {
        std::cout << (parsed.help ? ScriptUsageText() : VersionText());
        return 0;
    }
    return RunScript({*parsed.script, parsed.maxFrames, parsed.frameTime, parsed.dataRoot});
}

int RunScript(const ScriptOptions& options, const std::function<int()>& afterFrames) {
    engine::Application::SetRoot(options.dataRoot.value_or(engine::Application::DefaultRoot()));
    engine::Time::SetTargetFrameRate(kFrameRate);
    return runScript(options, afterFrames);
}

std::string ScriptUsageText() {
    return "Usage: tarvix script FILE.lua [--data DIR] [--frames N] [--dt SECONDS]\n"
           "       tarvix script --version | --help\n"
           "Makes the client's managers on \"GameManager\" (the script host and the boot manager among\n"
           "them, without the boot's network and resource steps), boots the script bridge with the\n"
           "global function table, runs FILE.lua as the main file and its global \"main\", then steps\n"
           "frames until the script quits the application or N frames have run.\n"
           "\n"
           "  --data DIR    the application's folders, as for the client; the tables and files of the\n"
           "                package in DIR/app are read\n"
           "  --frames N    stop after N frames at the latest\n"
           "  --dt SECONDS  advance the clock by exactly SECONDS per frame, without waiting\n"
           "Options also take their value as --name=value; '--' ends the options.\n"
           "\n"
           "Scripts are named as in the client's package, below the folder of FILE.lua: require \"a/b\"\n"
           "reads a/b.lua; require \"a.b\" and dofile(\"a.b.lua\") read a.b.lua.\n"
           "Exit status: 0 after the run, 1 when the file does not compile, fails while its main chunk\n"
           "runs or its \"main\" fails, 2 for a bad command line, 130 after SIGINT and 143 after SIGTERM.\n";
}

}  // namespace tarvix::app
