/*
 * Loads assets from files below the resource folder, named by a path without extension. Load
 * checks the path text, lets Find try the known extensions that fit the wanted type, reads the
 * whole file and passes the bytes to the matching loader. Resolve takes the same first steps but
 * returns only the file's location. Nothing is cached here, so each Load reads the file again.
 * Most failures on the way are logged and give null, while a resource that does not exist gives
 * null silently.
 */
#include "platform/engine/Resources.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/assets/ComputeShader.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::engine {
namespace {

using Loader = core::Ref<EngineObject> (*)(std::string contents, const std::filesystem::path& file,
                                           std::string name);

core::Ref<EngineObject> LoadText(std::string contents, const std::filesystem::path&, std::string name) {
    return core::MakeRef<TextAsset>(std::move(name), std::move(contents));
}

core::Ref<EngineObject> LoadTemplate(std::string contents, const std::filesystem::path& file, std::string) {
    // A broken template becomes a log entry and a null result, so callers of Load need not catch
    // the parser's core::Exception.
    try {
        return ObjectTemplate::Parse(contents, file.string());
    } catch (const core::Exception& failure) {
        EngineLog::LogError("object template did not parse: " + failure.Message());
        return nullptr;
    }
}

core::Ref<EngineObject> LoadTexture(std::string contents, const std::filesystem::path& file,
                                    std::string name) {
    try {
        // The decoder gets a view into contents, which lives until this function returns.
        return Texture2D::Decode({reinterpret_cast<const uint8_t*>(contents.data()), contents.size()},
                                 std::move(name));
    } catch (const core::Exception& failure) {
        EngineLog::LogError("texture '" + file.string() + "': " + failure.Message());
        return nullptr;
    }
}

core::Ref<EngineObject> LoadComputeShader(std::string contents, const std::filesystem::path&,
                                          std::string name) {
    return ComputeShader::Parse(std::move(name), contents);
}

// Ties an extension to the type it yields and the function that builds it. The type is reached
// through a function, so the table can be constexpr and Find can filter by type before touching
// the disk.
struct Candidate {
    const char* extension;              // appended to the resource path
    const core::Type& (*loadedType)();  // what Load makes of the file
    Loader load;                        // makes it
};

// In lookup order.
constexpr Candidate kCandidates[] = {
    {".txt", &TextAsset::StaticType, &LoadText},
    {".lua", &TextAsset::StaticType, &LoadText},
    {".json", &TextAsset::StaticType, &LoadText},
    {".tmpl", &ObjectTemplate::StaticType, &LoadTemplate},
    {".png", &Texture2D::StaticType, &LoadTexture},
    {".jpg", &Texture2D::StaticType, &LoadTexture},
    {".jpeg", &Texture2D::StaticType, &LoadTexture},
    {".compute", &ComputeShader::StaticType, &LoadComputeShader},
};

// The candidate points into the static table, so it stays valid however long the result is kept.
struct Found {
    std::filesystem::path file;
    const Candidate* candidate;
};

// Why the path may not be used, or null when it names a file below the folder.
const char* PathFault(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\\') != std::string_view::npos) return "use '/' between folders";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "ui/" start becomes 3, the size, and
    // the last segment is empty. A leading slash gives an empty first segment, which matters
    // because joining an absolute path to the folder in Find would replace the folder.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return "the path must stay below the resource folder, without empty, '.' or '..' parts";
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return nullptr;
}

// Whether the file, its links followed, lies below the resource folder (its links followed too).
bool StaysInside(const std::filesystem::path& file) {
    std::error_code failure;
    // canonical resolves links and needs the path to exist; any failure counts as outside.
    std::filesystem::path folder = std::filesystem::canonical(Resources::Folder(), failure);
    if (failure) return false;
    std::filesystem::path real = std::filesystem::canonical(file, failure);
    if (failure) return false;
    // Compares whole path parts, not characters, so "/data/Resources2/a.txt" does not pass for
    // "/data/Resources". The whole folder must match and at least one part must follow it.
    auto [folderEnd, realAt] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    return folderEnd == folder.end() && realAt != real.end();
}

// The first match in table order wins: with both "logo.txt" and "logo.png" present, "logo" finds
// the text unless the wanted type rules it out.
std::optional<Found> Find(std::string_view path, const core::Type& type) {
    std::filesystem::path base = Resources::Folder() / std::filesystem::path(std::string(path));
    for (const Candidate& candidate : kCandidates) {
        if (!candidate.loadedType().Is(type)) continue;
        std::filesystem::path file = base;
        // Appends to the last part, so "v1.2" becomes "v1.2.txt"; replace_extension would cut off
        // the ".2".
        file += candidate.extension;
        std::error_code failure;
        // The error_code overload makes a missing or unreachable file a plain false instead of an
        // exception.
        if (!std::filesystem::is_regular_file(file, failure)) continue;
        if (!StaysInside(file)) {
            EngineLog::LogError("resource '" + std::string(path) + "' leads outside the resource folder");
            // Ends the search instead of trying the next extension, so a link leading outside is
            // reported and not passed over.
            return std::nullopt;
        }
        return Found{file, &candidate};
    }
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps images intact and leaves line ends in text as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    // An empty file sets the fail bit on contents, not on in, so it comes back as an empty string
    // and not as nullopt.
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

// Gives the asset its name: "ui/icons/star" becomes "star", and a path without a slash is returned
// whole.
std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Asks for the data path on each call, so a change to it takes effect at the next lookup.
std::filesystem::path Resources::Folder() {
    return std::filesystem::path(Application::DataPath()) / "Resources";
}

core::Ref<EngineObject> Resources::Load(std::string_view path) {
    // The base type serves as the filter that lets through each candidate whose type derives from
    // EngineObject.
    return Load(path, EngineObject::StaticType());
}

core::Ref<EngineObject> Resources::Load(std::string_view path, const core::Type& type) {
    if (const char* fault = PathFault(path)) {
        EngineLog::LogError("invalid resource path '" + std::string(path) + "': " + fault);
        return nullptr;
    }
    std::optional<Found> found = Find(path, type);
    // Not logged here, so callers can probe for optional resources.
    if (!found) return nullptr;
    std::optional<std::string> contents = ReadFile(found->file);
    if (!contents) {
        EngineLog::LogError("resource file '" + found->file.string() + "' cannot be read");
        return nullptr;
    }
    return found->candidate->load(std::move(*contents), found->file, LastSegment(path));
}

void Resources::UnloadAsset(EngineObject* asset) {
    // Null also fails the cast, so UnloadAsset(nullptr) throws the same Argument exception as an
    // object that is not an asset.
    auto* loaded = dynamic_cast<Asset*>(asset);
    if (!loaded) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "UnloadAsset takes assets (textures, sprites, clips and the like) only");
    }
    loaded->Unload();
}

core::Ref<AsyncOperation> Resources::UnloadUnusedAssets() { return Asset::UnloadUnused(); }

// Unlike Load, stays silent about a malformed path; a file that leads outside the folder is still
// logged by Find.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, const core::Type& type) {
    if (PathFault(path)) return std::nullopt;
    std::optional<Found> found = Find(path, type);
    if (!found) return std::nullopt;
    return found->file;
}

}  // namespace tarvix::engine
