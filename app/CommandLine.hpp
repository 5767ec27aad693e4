// CommandLine: the options of the tarvix executable, for the client and for script mode.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvix::app {

// Options take their value as "--name value" or "--name=value"; "--" ends the options.
struct Options {
    std::optional<std::filesystem::path> dataRoot;  // --data DIR; the default root when absent
    int64_t maxFrames = -1;                         // --frames N; -1 runs until quit
    std::optional<double> frameTime;                // --dt SECONDS: a stepped clock, exactly this a frame
    std::optional<std::filesystem::path> script;    // script mode: the main file
    bool help = false;                              // --help
    bool version = false;                           // --version
};

// A bad command line; the message says what is wrong.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program name (and, for script mode, without "script"). The client takes no
// plain argument; script mode takes exactly one, an existing file, unless --help or --version is
// given. Fails with CommandLineError.
Options ParseCommandLine(std::span<const std::string_view> args);
Options ParseScriptCommandLine(std::span<const std::string_view> args);

std::string UsageText();
std::string VersionText();

}  // namespace tarvix::app
