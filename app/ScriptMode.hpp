// ScriptMode: `tarvix script FILE.lua [--data DIR] [--frames N] [--dt SECONDS]`, a developer mode
// that runs one script file on the bridge server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvix::app {

// Exit status of the mode: 0 after the frames ran (or the script quit), 1 when the bridge did not
// start or the file did not compile, failed while its main chunk ran, or its global "main" failed,
// 2 for a bad command line.
constexpr int kScriptFailed = 1;
constexpr int kScriptBadCommandLine = 2;

// A script run: the file, --frames, --dt and --data (see CommandLine).
struct ScriptOptions {
    std::filesystem::path file;       // the main file
    int64_t maxFrames = -1;           // --frames N; -1 steps until the script quits
    std::optional<double> frameTime;  // --dt SECONDS: every frame advances the clock by exactly this
    std::optional<std::filesystem::path> dataRoot;  // --data DIR
};

// Runs the script as the mode does, on the application's folders below the data root. `afterFrames`,
// when given, runs once the frames have run and the script did not fail, while its objects and the
// bridge are still there; its result is then the status.
int RunScript(const ScriptOptions& options, const std::function<int()>& afterFrames = {});

// `args` are the words after "script". Bad arguments are reported on standard error.
int RunScriptMode(std::span<const std::string_view> args);

std::string ScriptUsageText();

}  // namespace tarvix::app
