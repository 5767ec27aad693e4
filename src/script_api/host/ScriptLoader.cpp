// ScriptLoader: package names, development search paths and the "ls.txt" set-up.
#include "script_api/host/ScriptLoader.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/native/common/Easy.hpp"

namespace tarvix::script_api {

namespace {

namespace fs = std::filesystem;

// Finds and reads Lua source for the host, in one of two modes held in fromZip. chooseMode runs
// first and settles the mode; in development mode it also turns the text of "ls.txt" into search
// patterns. LoaderDelegate then serves each request, either from the package by a "script/" name
// or from disk through FindFile, which tries the patterns in the order they were added. The mode
// and the patterns are the only state, and loading does not change them.
constexpr std::string_view kLuaSuffix = ".lua";
constexpr std::string_view kPattern = "?.lua";
constexpr const char* kDevelopmentFile = "ls.txt";

// Accepts "/a", "\a" and a drive form such as "C:a", where no slash is needed after the colon. The
// cast keeps std::isalpha defined for bytes above 127.
bool isRooted(const std::string& path) {
    return path.starts_with('/') || path.starts_with('\\') ||
           (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

std::string replaceAll(std::string text, char from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself holds `from` is
    // not expanded again and the loop ends: "d/?.lua" with "x?" gives "d/x?.lua".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
    return text;
}

// Binary mode keeps the bytes as stored, line breaks included, which is why setUpDevelopment trims
// both "\r" and "\n".
std::string wholeText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::Exception("IOException", "cannot read " + path.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw core::Exception("IOException", "cannot read " + path.string());
    return text;
}

// Works byte by byte; the lambda takes unsigned char because std::tolower is undefined for
// negative values.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<std::vector<uint8_t>> ScriptLoader::LoaderDelegate(const std::string& fileName) const {
    if (fromZip) return native::Easy::GetPkgFileData(PackageName(fileName), true);
    const std::optional<std::string> path = FindFile(fileName);
    std::error_code error;
    // FindFile returns "" for an empty name and a rooted path without looking at the disk, so both
    // are checked here. The error_code overload reports a failed query as "not a file" instead of
    // throwing.
    if (!path || path->empty() || !fs::is_regular_file(*path, error)) return std::nullopt;
    const std::string text = wholeText(*path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::optional<std::string> ScriptLoader::FindFile(const std::string& fileName) const {
    if (fileName.empty()) return std::string();
    if (isRooted(fileName))
        return fileName.ends_with(kLuaSuffix) ? fileName : fileName + std::string(kLuaSuffix);
    std::string name = fileName;
    // The pattern brings its own ".lua"; without this cut "a/b.lua" would be looked up as
    // "a/b.lua.lua".
    if (name.ends_with(kLuaSuffix)) name.resize(name.size() - kLuaSuffix.size());
    std::error_code error;
    // The first match wins, so the order of AddSearchPath calls is the priority. With the pattern
    // "D:/p/Game/?.lua" the name "a/b" is tried as "D:/p/Game/a/b.lua".
    for (const std::string& pattern : searchPaths) {
        const std::string path = replaceAll(pattern, '?', name);
        if (fs::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}

void ScriptLoader::AddSearchPath(const std::string& path) { searchPaths.push_back(ToPackagePath(path)); }

std::string ScriptLoader::PackageName(const std::string& fileName) { return "script/" + FileName(fileName); }

std::string ScriptLoader::FileName(const std::string& fileName) {
    return fileName.ends_with(kLuaSuffix) ? fileName : fileName + std::string(kLuaSuffix);
}

std::string ScriptLoader::ToPackagePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // An empty path gets no slash, so its pattern stays the relative "?.lua" and does not become
    // "/?.lua" at the root.
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path + std::string(kPattern);
}

bool ScriptLoader::chooseMode(const fs::path& currentDir) {
    std::error_code error;
    const fs::path file = currentDir / kDevelopmentFile;
    // The build flag is tested first, so other builds never query the disk here. A failed query
    // counts as absent and also gives package mode.
    fromZip = !kDevelopmentBuild || !fs::exists(file, error);
    if (fromZip) return true;
    const std::string base = currentDir.string() + "/";
    engine::EngineLog::Log("lua OnStart 3" + base);
    const std::string text = wholeText(file);
    engine::EngineLog::Log("===============>>>OnStart luaPath:" + lowerCase(text) + "; curDir:" + base);
    setUpDevelopment(base, text);
    return false;
}

// Appends to searchPaths without clearing them. For base "D:/p/" and text "Sub/?.lua\n" the text
// becomes "sub", the root "D:/p/sub/" and the first pattern "D:/p/sub/Game/?.lua"; only the text
// is lower-cased, not the base or the folder names.
void ScriptLoader::setUpDevelopment(const std::string& base, std::string text) {
    text = lowerCase(std::move(text));
    while (text.ends_with('\n') || text.ends_with('\r')) text.pop_back();
    // Cuts six characters, the pattern and the separator before it; the minimum covers a text that
    // is just "?.lua", which has five.
    if (text.ends_with(kPattern)) text.resize(text.size() - std::min(text.size(), kPattern.size() + 1));
    std::string root = base + text;
    if (!root.ends_with('/')) root += '/';
    // This order is the search priority; ToPackagePath turns the backslashes into "/".
    for (const char* folder : {"Game", "Tarvix", "Game\\Client", "Game\\ClientCommon"})
        AddSearchPath(root + folder);
}

}  // namespace tarvix::script_api
