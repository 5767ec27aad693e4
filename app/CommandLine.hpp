// CommandLine: the options of the tarvix executable, for the client and for script mode.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// One word of a command line: an option with its value, or a plain argument.
struct Argument {
    std::string_view name;   // "--frames" for options, empty for a plain argument
    std::string_view value;  // the option's value or the plain argument
};

// Splits "--name=value", "--name value", the flags --help (or -h) and --version, and plain
// arguments; after "--" all are plain. An option `takesValue` refuses is an unknown argument.
// Fails with CommandLineError.
std::vector<Argument> SplitArguments(std::span<const std::string_view> args,
                                     bool (*takesValue)(std::string_view name));
// The option's value as a whole number of at least 1; fails with CommandLineError.
int64_t ParseCount(const Argument& argument);

// `args` without the program name (and, for script mode, without "script"). The client takes no
// plain argument; script mode takes exactly one, an existing file, unless --help or --version is
// given. Fails with CommandLineError.
Options ParseCommandLine(std::span<const std::string_view> args);
Options ParseScriptCommandLine(std::span<const std::string_view> args);

std::string UsageText();
std::string VersionText();

}  // namespace tarvix::app
