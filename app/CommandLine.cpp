/*
 * Turns the words of a command line into an Options value in two passes. SplitArguments cuts the
 * words into name and value pairs without judging the values, then Parse checks each pair and
 * stores it. The client and script entry points share Parse and differ only in its scriptMode
 * flag. Input that either pass refuses leaves as a CommandLineError, so a caller gets complete
 * options or none. The pairs are views into the caller's words, which must outlive them.
 */
#include "CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace tarvix::app {
namespace {

constexpr const char* kVersion = "0.1.0";

// SplitArguments refuses names outside this list and the two flags, so the last else in Parse can
// only mean --dt. A name added here needs its own branch there, or its value would land in
// frameTime.
bool TakesValue(std::string_view name) { return name == "--data" || name == "--frames" || name == "--dt"; }

template <class Number>
Number ParseNumber(const Argument& argument, bool (*valid)(Number), const char* what) {
    Number value{};
    const char* end = argument.value.data() + argument.value.size();
    auto [stop, failure] = std::from_chars(argument.value.data(), end, value);
    // from_chars is content with a valid prefix, so the stop position is compared too: "10x" stops
    // at the x and is refused. Overflow arrives as an error code, and the range check comes last
    // so that it sees only a parsed number.
    if (argument.value.empty() || failure != std::errc() || stop != end || !valid(value)) {
        throw CommandLineError(std::string(argument.name) + " needs " + what + ", not '" +
                               std::string(argument.value) + "'");
    }
    return value;
}

std::filesystem::path ParseDataRoot(std::string_view text) {
    std::filesystem::path root(text);
    std::error_code failure;
    // The error_code overload answers false for a path that cannot be examined, where the other
    // overload would throw a filesystem_error that callers catching CommandLineError would miss.
    if (text.empty() || !std::filesystem::is_directory(root, failure)) {
        throw CommandLineError("--data needs an existing folder, not '" + std::string(text) + "'");
    }
    return root;
}

Options Parse(std::span<const std::string_view> args, bool scriptMode) {
    Options options;
    std::vector<std::string_view> seen;
    for (const Argument& argument : SplitArguments(args, TakesValue)) {
        if (argument.name.empty()) {
            // The client refuses the first plain argument, script mode the second.
            if (!scriptMode || options.script)
                throw CommandLineError("unexpected argument '" + std::string(argument.value) + "'");
            options.script = std::filesystem::path(argument.value);
            continue;
        }
        // The short form -h has already become --help here, so "-h --help" counts as given twice.
        if (std::find(seen.begin(), seen.end(), argument.name) != seen.end())
            throw CommandLineError(std::string(argument.name) + " is given twice");
        seen.push_back(argument.name);
        if (argument.name == "--help") {
            options.help = true;
        } else if (argument.name == "--version") {
            options.version = true;
        } else if (argument.name == "--data") {
            options.dataRoot = ParseDataRoot(argument.value);
        } else if (argument.name == "--frames") {
            options.maxFrames = ParseCount(argument);
        } else {
            // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test.
            options.frameTime = ParseNumber<double>(
                argument, [](double s) { return std::isfinite(s) && s > 0; }, "a number of seconds above 0");
        }
    }
    // Checked after the loop because the file may stand before or after the options, and a request
    // for help or the version needs no file.
    if (scriptMode && !options.help && !options.version) {
        if (!options.script) throw CommandLineError("script needs a FILE.lua");
        std::error_code failure;
        if (!std::filesystem::is_regular_file(*options.script, failure))
            throw CommandLineError("script needs an existing file, not '" + options.script->string() + "'");
    }
    return options;
}

}  // namespace

std::vector<Argument> SplitArguments(std::span<const std::string_view> args,
                                     bool (*takesValue)(std::string_view name)) {
    std::vector<Argument> split;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "-" and an empty word count as plain arguments too.
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            split.push_back({{}, arg});
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first '=' separates: "--data=a=b" gives the value "a=b". Without one, substr up
        // to npos keeps the whole word as the name.
        size_t equals = arg.find('=');
        std::string_view name = arg.substr(0, equals);
        if (name == "-h") name = "--help";
        if (name != "--help" && name != "--version" && !takesValue(name))
            throw CommandLineError("unknown argument '" + std::string(arg) + "'");
        if (!takesValue(name)) {
            if (equals != std::string_view::npos)
                throw CommandLineError(std::string(name) + " takes no value");
            split.push_back({name, {}});
        } else if (equals != std::string_view::npos) {
            // "--data=" passes on an empty value; refusing it is left to the parser of that
            // option.
            split.push_back({name, arg.substr(equals + 1)});
        } else {
            if (i + 1 >= args.size()) throw CommandLineError(std::string(name) + " needs a value");
            // The next word is taken whatever it looks like, and the increment keeps the loop from
            // reading it again: in "--frames --dt", "--dt" becomes the value, which ParseCount
            // then refuses.
            split.push_back({name, args[++i]});
        }
    }
    return split;
}

// Zero and negative numbers are refused, so the -1 that means no frame limit can only come from
// leaving --frames out.
int64_t ParseCount(const Argument& argument) {
    return ParseNumber<int64_t>(
        argument, [](int64_t n) { return n >= 1; }, "a whole number of at least 1");
}

Options ParseCommandLine(std::span<const std::string_view> args) { return Parse(args, false); }

Options ParseScriptCommandLine(std::span<const std::string_view> args) { return Parse(args, true); }

std::string VersionText() { return std::string("tarvix ") + kVersion + "\n"; }

std::string UsageText() {
    return "Usage: tarvix [--data DIR] [--frames N] [--dt SECONDS]\n"
           "       tarvix script FILE.lua [--data DIR] [--frames N] [--dt SECONDS]\n"
           "       tarvix --version | --help\n"
           "Boots the Tarvix client headless from the application package in DIR/app (built with\n"
           "tools/mkpkg) and runs the game's scripts at the target frame rate until they quit. The\n"
           "script form runs FILE.lua on the script bridge instead ('tarvix script --help' tells more).\n"
           "\n"
           "  --data DIR    the application's folders: DIR/app (data, built-in resources in\n"
           "                DIR/app/Resources), DIR/streaming (the package index DIR/streaming/Pkg),\n"
           "                DIR/persistent and DIR/cache; app, persistent and cache are made when\n"
           "                missing; default $XDG_DATA_HOME/tarvix or ~/.local/share/tarvix\n"
           "  --frames N    stop after N frames at the latest\n"
           "  --dt SECONDS  step the clock by exactly SECONDS a frame without waiting (reproducible runs)\n"
           "  --version     show the version\n"
           "  --help        show this text\n"
           "Options also take their value as --name=value; '--' ends the options.\n"
           "\n"
           "The engine log goes to standard error. Exit status: 0 after a clean quit, 1 when the boot\n"
           "stops (no package in DIR/app, no scripts, a Main.lua that does not load, no script global\n"
           "Main), 2 for a bad command line, 130 after SIGINT and 143 after SIGTERM (both quit through\n"
           "the normal quit: quit events, settings saved). A boot dialog that nobody answers headless\n"
           "is logged once; the run then waits until --frames N have run or a signal ends it.\n";
}

}  // namespace tarvix::app
