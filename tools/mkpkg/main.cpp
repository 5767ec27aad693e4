// mkpkg: command line of the package builder.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "mkpkg/PackageWriter.hpp"

namespace {

// Printed to standard output for --help and to standard error after a usage mistake.
constexpr const char* kUsage =
    "usage: mkpkg [--dev] SOURCE OUT\n"
    "       mkpkg --help\n"
    "Writes the application package OUT/app from SOURCE: SOURCE/Resources (the built-in\n"
    "resources, AssetBundleServerURL.txt among them) and SOURCE/build-settings.txt as they are,\n"
    "every other file under the MD5 name of its path; with --dev the scripts below SOURCE/script\n"
    "go to the development tree OUT/lua/Game and OUT/ls.txt instead.\n";

}  // namespace

// Returns 0 on success or help, 1 when writing the package fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    // The views point into argv, which outlives them.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool development = false;
    std::vector<std::string_view> paths;
    // Options may stand before, between or after the paths. Arguments act in order, so an unknown
    // option ahead of --help still ends with 2. Apart from -h, a word with a single dash counts as
    // a path.
    for (std::string_view arg : args) {
        if (arg == "--dev")
            development = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg.starts_with("--")) {
            std::cerr << "mkpkg: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else
            paths.push_back(arg);
    }
    if (paths.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // The summary is printed only after WritePackage returns, so a failed run reports no
        // counts.
        const tarvix::mkpkg::PackageSummary summary =
            tarvix::mkpkg::WritePackage(std::string(paths[0]), std::string(paths[1]), development);
        std::cout << summary.hashed << " hashed files, " << summary.resources << " resources";
        if (development) std::cout << ", " << summary.plain << " development scripts";
        if (summary.buildSettings) std::cout << ", the build settings";
        std::cout << ", written to " << paths[1] << "\n";
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "mkpkg: " << failure.what() << "\n";
        return 1;
    }
}
