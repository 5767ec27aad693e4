// CommandLine: the options of the tarvix executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvix::app {

struct Options {
    std::optional<std::filesystem::path> dataRoot;  // --data DIR; the default root when absent
    int64_t maxFrames = -1;                         // --frames N; -1 runs until quit
    bool help = false;                              // --help
};

// A bad command line; the message says what is wrong.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program name. Fails with CommandLineError.
Options ParseCommandLine(std::span<const std::string_view> args);

std::string UsageText();

}  // namespace tarvix::app
