#include "CommandLine.hpp"

#include <charconv>
#include <system_error>

namespace tarvix::app {
namespace {

int64_t ParseFrameCount(std::string_view text) {
    int64_t frames = 0;
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, frames);
    if (text.empty() || failure != std::errc() || stop != end || frames < 1) {
        throw CommandLineError("--frames needs a whole number of at least 1, not '" + std::string(text) +
                               "'");
    }
    return frames;
}

std::filesystem::path ParseDataRoot(std::string_view text) {
    std::filesystem::path root(text);
    std::error_code failure;
    if (text.empty() || !std::filesystem::is_directory(root, failure)) {
        throw CommandLineError("--data needs an existing folder, not '" + std::string(text) + "'");
    }
    return root;
}

}  // namespace

Options ParseCommandLine(std::span<const std::string_view> args) {
    Options options;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg != "--data" && arg != "--frames")
            throw CommandLineError("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= args.size()) throw CommandLineError(std::string(arg) + " needs a value");
        std::string_view value = args[++i];
        if (arg == "--data") {
            if (options.dataRoot) throw CommandLineError("--data is given twice");
            options.dataRoot = ParseDataRoot(value);
        } else {
            if (framesGiven) throw CommandLineError("--frames is given twice");
            options.maxFrames = ParseFrameCount(value);
            framesGiven = true;
        }
    }
    return options;
}

std::string UsageText() {
    return "Usage: tarvix [--data DIR] [--frames N]\n"
           "       tarvix script FILE.lua [--frames N] [--dt SECONDS]\n"
           "Boots the Tarvix client headless from the application package in DIR/app (built with\n"
           "tools/mkpkg) and runs the game's scripts at the target frame rate until they quit. The\n"
           "script form runs FILE.lua on the script bridge instead ('tarvix script --help' tells more).\n"
           "\n"
           "  --data DIR   the application's folders: DIR/app (data, built-in resources in\n"
           "               DIR/app/Resources), DIR/persistent, DIR/streaming and DIR/cache;\n"
           "               default $XDG_DATA_HOME/tarvix or ~/.local/share/tarvix\n"
           "  --frames N   stop after N frames at the latest\n"
           "  --help       show this text\n"
           "\n"
           "The engine log goes to standard error. Exit status: 0 after a clean quit, 1 when the boot\n"
           "stops (no scripts, a Main.lua that does not load, no script global Main), 2 for a bad\n"
           "command line.\n";
}

}  // namespace tarvix::app
