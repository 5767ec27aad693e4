/*
 * Turns the arguments of uishot into a ShotOptions or throws CommandLineError with a message for
 * the user. SplitArguments first pairs names with values, asking TakesValue which names expect
 * one. The loop then sorts the results into options and plain words, and the two plain words
 * become script and output only after all options have been read. Options left out keep the
 * defaults of the struct.
 */
#include "ShotCommandLine.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "app/CommandLine.hpp"

namespace tarvix::uishot {

namespace {

using app::Argument;
using app::CommandLineError;

bool TakesValue(std::string_view name) {
    return name == "--width" || name == "--height" || name == "--frames";
}

int32_t ParseSide(const Argument& argument) {
    const int64_t side = app::ParseCount(argument);
    // Compared while still 64 bits wide: 4294967936 would otherwise narrow to 640 and pass.
    if (side > kMaxSide)
        throw CommandLineError(std::string(argument.name) + " is at most " + std::to_string(kMaxSide) +
                               ", not " + std::to_string(side));
    return static_cast<int32_t>(side);
}

}  // namespace

ShotOptions ParseShotCommandLine(std::span<const std::string_view> args) {
    ShotOptions options;
    std::vector<std::string_view> plain;
    std::vector<std::string_view> seen;
    for (const Argument& argument : app::SplitArguments(args, TakesValue)) {
        if (argument.name.empty()) {
            plain.push_back(argument.value);
            continue;
        }
        // Names are compared without their values, so even repeating the same width is refused
        // rather than letting the last one win.
        if (std::find(seen.begin(), seen.end(), argument.name) != seen.end())
            throw CommandLineError(std::string(argument.name) + " is given twice");
        seen.push_back(argument.name);
        if (argument.name == "--help") {
            options.help = true;
        } else if (argument.name == "--version") {
            throw CommandLineError("unknown argument '--version'");
        } else if (argument.name == "--width") {
            options.width = ParseSide(argument);
        } else if (argument.name == "--height") {
            options.height = ParseSide(argument);
        } else {
            // Any name not matched above lands here as the frame count, so a new option needs its
            // own branch before this one.
            options.frames = app::ParseCount(argument);
        }
    }
    // Leaves before the file checks so that help works without a script, though a bad option
    // beside it has already thrown.
    if (options.help) return options;
    if (plain.size() != 2) throw CommandLineError("uishot needs a SCRIPT.lua and an OUT.png");
    options.script = plain[0];
    options.output = plain[1];
    std::error_code failure;
    // The error code turns a failed lookup into false, and so into the one exception type that
    // main catches.
    if (!std::filesystem::is_regular_file(options.script, failure))
        throw CommandLineError("no script file '" + options.script.string() + "'");
    return options;
}

// The defaults and the 8192 limit are typed out here and must change together with ShotOptions and
// kMaxSide.
std::string ShotUsageText() {
    return "Usage: uishot SCRIPT.lua OUT.png [--width W] [--height H] [--frames N]\n"
           "       uishot --help\n"
           "Runs SCRIPT.lua as `tarvix script` does (the client's managers and classes, its global\n"
           "\"main\"), steps N frames of 1/60 s (default 30), then draws every canvas on a W x H screen\n"
           "(default 640 x 360, at most 8192 a side) with the software rasterizer and writes OUT.png.\n"
           "Options also take their value as --name=value; '--' ends the options.\n"
           "Exit status: 0 after the picture is written; 1 when the script does not compile, fails\n"
           "while its main chunk or its \"main\" runs, logs an error, or OUT.png cannot be written;\n"
           "2 for a bad command line or a missing script.\n";
}

}  // namespace tarvix::uishot
