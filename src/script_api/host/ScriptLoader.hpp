// ScriptLoader: where the script host reads script files, from the package or, in development
// builds, from the folders that "ls.txt" names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvix::script_api {

class ScriptLoader {
public:
    // Whether this build may read scripts from disk: development builds only, so that a planted
    // "ls.txt" cannot make a shipped client run scripts from disk.
    static constexpr bool kDevelopmentBuild =
#ifdef TARVIX_DEVELOPMENT_MODE
        true;
#else
        false;
#endif

    // The bytes of a script file, or nothing when it is not found (package mode: the package file
    // under the MD5 name of PackageName; development mode: FindFile). Read failures throw.
    std::optional<std::vector<uint8_t>> LoaderDelegate(const std::string& fileName) const;
    // Development lookup: "" for "", a rooted path as it is (".lua" appended when missing), else the
    // first search pattern whose "?" replaced by the name (one ".lua" stripped) is an existing file.
    std::optional<std::string> FindFile(const std::string& fileName) const;
    void AddSearchPath(const std::string& path);

    // "script/" followed by FileName.
    static std::string PackageName(const std::string& fileName);
    // The name as it is when it ends in ".lua", else with ".lua" appended: "a.b" is "a.b.lua" and
    // "a/b" is "a/b.lua" (a dot is no folder separator).
    static std::string FileName(const std::string& fileName);
    // "\" made "/", a "/" appended to a non-empty path without one, then "?.lua".
    static std::string ToPackagePath(std::string path);

    // Chooses the mode from "ls.txt" in `currentDir` (package mode when it is absent or the build
    // is no development build) and, in development mode, builds the search paths from it, logging
    // the set-up lines. Returns fromZip.
    bool chooseMode(const std::filesystem::path& currentDir);
    // The development search paths for the text of "ls.txt" below `base` (ending in "/"): the text
    // lower-cased and trimmed of its line break, a "?.lua" ending cut with the character before it.
    void setUpDevelopment(const std::string& base, std::string text);

    bool fromZip = true;                   // true: package mode
    std::vector<std::string> searchPaths;  // development patterns, each ending in "?.lua"
};

}  // namespace tarvix::script_api
