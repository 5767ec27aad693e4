// ScriptMode: the command line, the loader of the script's folder, the boot and the frame steps.
#include "ScriptMode.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::app {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFrameRate = 60;

// The script mode's command line: the file, --frames, --dt and --data (see CommandLine).
struct ScriptOptions {
    fs::path file;                    // the main file
    int64_t maxFrames = -1;           // --frames N; -1 steps until the script quits
    std::optional<double> frameTime;  // --dt SECONDS: every frame advances the clock by exactly this
    std::optional<fs::path> dataRoot;  // --data DIR
};

ScriptOptions parseScriptOptions(std::span<const std::string_view> args) {
    Options parsed = ParseScriptCommandLine(args);
    if (!parsed.script) throw CommandLineError("script needs a FILE.lua");
    return {*parsed.script, parsed.maxFrames, parsed.frameTime, parsed.dataRoot};
}

std::optional<std::vector<uint8_t>> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "a.b" names folder/a/b.lua. Names with an empty segment or a path separator name nothing, and so
// does a file that symbolic links resolve to outside the folder: no module is read from outside it.
std::optional<fs::path> moduleFile(const fs::path& folder, std::string_view name) {
    fs::path file = folder;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        const std::string_view segment = name.substr(start, dot - start);
        if (segment.empty() || segment.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
        file /= std::string(segment);
        start = dot + 1;
    }
    file += ".lua";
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

int runScript(const ScriptOptions& options) {
    std::shared_ptr<engine::ManualClock> clock;
    if (options.frameTime) clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    installLoader(options.file);
    int status = 0;
    {
        RegisterLayers();
        shell::BuildSettings::Load();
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
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << ScriptUsageText();
        return 0;
    }
    ScriptOptions options;
    try {
        options = parseScriptOptions(args);
    } catch (const CommandLineError& failure) {
        std::cerr << "tarvix script: " << failure.what() << "\nTry 'tarvix script --help'.\n";
        return kScriptBadCommandLine;
    }
    engine::Application::SetRoot(options.dataRoot.value_or(engine::Application::DefaultRoot()));
    engine::Time::SetTargetFrameRate(kFrameRate);
    return runScript(options);
}

std::string ScriptUsageText() {
    return "Usage: tarvix script FILE.lua [--data DIR] [--frames N] [--dt SECONDS]\n"
           "Makes the managers on \"GameManager\" (the script host among them) and boots the script\n"
           "bridge with the global function table, runs FILE.lua as the main file and its global\n"
           "\"main\", then steps frames until the script quits the application or N frames have run.\n"
           "\n"
           "  --data DIR    the application's folders, as for the client\n"
           "  --frames N    stop after N frames at the latest\n"
           "  --dt SECONDS  advance the clock by exactly SECONDS per frame, without waiting\n"
           "Options also take their value as --name=value; '--' ends the options.\n"
           "\n"
           "require \"a.b\" reads a/b.lua from the folder of FILE.lua. Exit status: 0 after the run,\n"
           "1 when the file does not compile, fails while its main chunk runs or its \"main\" fails,\n"
           "2 for a bad command line, 130 after SIGINT and 143 after SIGTERM.\n";
}

}  // namespace tarvix::app
