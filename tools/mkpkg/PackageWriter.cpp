// PackageWriter: hashed names, copied resources and the development tree.
#include "mkpkg/PackageWriter.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/native/common/Easy.hpp"

namespace tarvix::mkpkg {

namespace {

namespace fs = std::filesystem;

constexpr const char* kResources = "Resources";
constexpr const char* kScripts = "script";
constexpr const char* kBuildSettings = "build-settings.txt";  // read by the client under this name
constexpr const char* kDevelopmentFolder = "lua";
constexpr const char* kDevelopmentText = "lua/?.lua";

// copy_file creates no folders, so the parents come first. Overwriting lets a package be written
// again over an earlier one.
void copyInto(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

PackageSummary WritePackage(const fs::path& source, const fs::path& out, bool development) {
    // Checked before anything is created, so a wrong source leaves no output folder behind.
    if (!fs::is_directory(source)) throw std::invalid_argument("no source folder " + source.string());
    const fs::path app = out / "app";
    fs::create_directories(app / "Pkg");
    PackageSummary summary;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = entry.path().lexically_relative(source);
        // Forward slashes on each platform, so the same file gets the same MD5 name wherever the
        // package is built.
        const std::string plainPath = relative.generic_string();
        const std::string top = relative.begin()->string();
        // Compares the whole relative path: a build-settings.txt in a subfolder is hashed like
        // other files.
        if (relative == kBuildSettings) {
            copyInto(entry.path(), app / kBuildSettings);
            summary.buildSettings = true;
        } else if (top == kResources) {
            copyInto(entry.path(), app / relative);
            ++summary.resources;
        } else if (development && top == kScripts) {
            // Drops the leading "script": script/ui/main.lua goes to lua/Game/ui/main.lua. Without
            // `development` scripts fall through to the hashed branch.
            copyInto(entry.path(), out / kDevelopmentFolder / "Game" / relative.lexically_relative(kScripts));
            ++summary.plain;
        } else {
            // Hashed files lie flat in app, since the folders are part of the hashed text.
            copyInto(entry.path(), app / native::Easy::MD5String(plainPath));
            ++summary.hashed;
        }
    }
    // Rewritten or removed on each run, so it matches the mode of the latest one; removing an
    // absent file is no error.
    const fs::path lsFile = out / "ls.txt";
    if (development)
        std::ofstream(lsFile, std::ios::binary) << kDevelopmentText;
    else
        fs::remove(lsFile);
    return summary;
}

}  // namespace tarvix::mkpkg
