// ScriptMode: `tarvix script FILE.lua [--data DIR] [--frames N] [--dt SECONDS]`, a developer mode
// that runs one script file on the bridge server.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarvix::app {

// Exit status of the mode: 0 after the frames ran (or the script quit), 1 when the bridge did not
// start or the file did not compile, failed while its main chunk ran, or its global "main" failed,
// 2 for a bad command line.
constexpr int kScriptFailed = 1;
constexpr int kScriptBadCommandLine = 2;

// `args` are the words after "script". Bad arguments are reported on standard error.
int RunScriptMode(std::span<const std::string_view> args);

std::string ScriptUsageText();

}  // namespace tarvix::app
