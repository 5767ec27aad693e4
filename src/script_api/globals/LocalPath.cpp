// LocalPath: the checks that keep the scripts' file names inside the persistent data folder.
#include "script_api/globals/LocalPath.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"

namespace tarvix::script_api {

namespace {

namespace fs = std::filesystem;

// Turns a script's file name into a path below the persistent data folder, or throws. Checks on
// the text alone come first; then folder and joined path are resolved through symbolic links and
// compared part by part. Each rejection goes through `refuse`, which does not return, so the code
// after a check can rely on it. NUL characters are shown as "\0" in the message.
[[noreturn]] void refuse(const std::string& name, const char* why) {
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw core::Exception(core::ExceptionKind::Argument,
                          "local file name '" + shown + "' is refused: " + why);
}

// Compares whole parts between separators: "a/../b" is caught, "a..b" is not.
bool hasParentPart(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0 && stop - start == 2) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Inside means that all parts of the folder were matched. Unlike a text prefix, this keeps
// "/data/app2" out of "/data/app"; the folder itself counts as inside.
bool isInside(const fs::path& path, const fs::path& folder) {
    auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

}  // namespace

fs::path LocalPath::resolve(const std::string& name) {
    if (name.find('\0') != std::string::npos) refuse(name, "it holds a NUL character");
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) refuse(name, "it is a rooted path");
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        refuse(name, "it names a drive");
    if (hasParentPart(name)) refuse(name, "it climbs out with ..");
    const std::string& folder = engine::Application::PersistentDataPath();
    fs::path path = folder + "//" + name;
    std::error_code folderError, pathError;
    // The weak form resolves the part that exists and accepts a missing rest, so files yet to be
    // created pass.
    const fs::path realFolder = fs::weakly_canonical(folder, folderError);
    const fs::path realPath = fs::weakly_canonical(path, pathError);
    // An empty folder path (or a failed one) would put every name inside it, and names under the root.
    if (folderError || realFolder.empty()) refuse(name, "the persistent folder cannot be resolved");
    if (pathError || !isInside(realPath, realFolder))
        refuse(name, "a symbolic link leads out of the persistent folder");
    // The joined path is returned, not the resolved one, so callers that delete or replace a link
    // act on the link itself.
    return path;
}

}  // namespace tarvix::script_api
