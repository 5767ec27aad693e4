// PackageFolder: the package reads over the package folder, with the optional in-memory cache.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/native/common/EasyCommon.hpp"
#include "platform/native/download/CachePath.hpp"
#include "platform/native/package/EasyPackage.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct PackageFolder {
    std::shared_mutex lock;                                              // guards every field
    fs::path root;                                                       // empty until a path is set
    bool cacheOn = false;                                                // keep what is read
    std::unordered_map<std::string, std::shared_ptr<const Bytes>> kept;  // by name inside the folder
};

PackageFolder& package() {
    static PackageFolder folder;
    return folder;
}

// The name inside the folder that a request reads, or nothing when it would leave the folder.
std::optional<std::string> entryName(const char* fileName, bool isMD5FileName) {
    if (!fileName || !*fileName) return std::nullopt;
    if (isMD5FileName) {
        char* digest = Easy_MD5String(fileName, static_cast<int32_t>(std::strlen(fileName)));
        if (!digest) return std::nullopt;
        std::string name(digest);
        Easy_ReleaseMD5String(digest);
        return name;
    }
    const fs::path relative(fileName);
    if (relative.has_root_path()) return std::nullopt;
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    return std::string(fileName);
}

std::shared_ptr<const Bytes> readFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    const uintmax_t size = fs::file_size(path, error);
    if (error || size > std::numeric_limits<uint32_t>::max()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<Bytes>(size);
    if (!in || !in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
        return nullptr;
    return bytes;
}

std::shared_ptr<const Bytes> lookUp(const std::string& name) {
    PackageFolder& folder = package();
    fs::path root;
    {
        std::shared_lock reading(folder.lock);
        if (folder.root.empty()) return nullptr;
        if (auto found = folder.kept.find(name); found != folder.kept.end()) return found->second;
        root = folder.root;
    }
    std::shared_ptr<const Bytes> bytes = readFile(root / name);
    if (!bytes) return nullptr;
    std::unique_lock writing(folder.lock);
    if (folder.cacheOn && folder.root == root) folder.kept.emplace(name, bytes);
    return bytes;
}

}  // namespace

extern "C" int32_t Easy_SetAPKPath(const char* path) {
    if (!path || !*path) return -1;
    std::error_code error;
    if (!fs::is_directory(path, error)) return -2;
    PackageFolder& folder = package();
    std::unique_lock writing(folder.lock);
    folder.root = fs::absolute(path, error);
    folder.kept.clear();
    return 1;
}

extern "C" void Easy_SetCacheState(bool isOn) {
    PackageFolder& folder = package();
    std::unique_lock writing(folder.lock);
    folder.cacheOn = isOn;
    if (!isOn) folder.kept.clear();
}

extern "C" uint8_t* Easy_GetPkgFileData(const char* fileName, uint32_t* fileSize, bool isMD5FileName) {
    if (fileSize) *fileSize = 0;
    const std::optional<std::string> name = entryName(fileName, isMD5FileName);
    if (!name) return nullptr;
    // The cache directory holds newer copies (a downloaded manifest, copied files): it goes first.
    const std::string cacheDir = tarvix::native::CachePath();
    std::shared_ptr<const Bytes> bytes = cacheDir.empty() ? nullptr : readFile(fs::path(cacheDir) / *name);
    if (!bytes) bytes = lookUp(*name);
    if (!bytes) return nullptr;
    auto* data = static_cast<uint8_t*>(std::malloc(bytes->empty() ? 1 : bytes->size()));
    if (!data) return nullptr;
    if (!bytes->empty()) std::memcpy(data, bytes->data(), bytes->size());
    if (fileSize) *fileSize = static_cast<uint32_t>(bytes->size());
    return data;
}

extern "C" void Easy_ReleasePkgFileData(uint8_t* data) { std::free(data); }
