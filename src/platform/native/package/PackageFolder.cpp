// PackageFolder: the package reads over the package folder, with the optional in-memory cache.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    std::string root;                                                    // empty until a path is set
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

// A library buffer (never null, also for an empty file) with the bytes of `source`.
uint8_t* libraryCopy(const uint8_t* source, size_t size) {
    auto* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (data && size) std::memcpy(data, source, size);
    return data;
}

// The whole regular file into a library buffer: one open, one size query, reads until done. The
// open does not block, so a FIFO or a device under the name is refused by the check that follows.
uint8_t* readFile(const std::string& path, uint32_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    uint8_t* data = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uintmax_t>(info.st_size) <= std::numeric_limits<uint32_t>::max()) {
        const size_t length = static_cast<size_t>(info.st_size);
        data = static_cast<uint8_t*>(std::malloc(length ? length : 1));
        size_t done = 0;
        while (data && done < length) {
            const ssize_t got = ::read(fd, data + done, length - done);
            if (got <= 0) {
                std::free(data);
                data = nullptr;
                break;
            }
            done += static_cast<size_t>(got);
        }
        size = static_cast<uint32_t>(length);
    }
    ::close(fd);
    return data;
}

uint8_t* lookUp(const std::string& name, uint32_t& size) {
    PackageFolder& folder = package();
    std::string root;
    bool cacheOn = false;
    {
        std::shared_lock reading(folder.lock);
        if (folder.root.empty()) return nullptr;
        if (auto found = folder.kept.find(name); found != folder.kept.end()) {
            size = static_cast<uint32_t>(found->second->size());
            return libraryCopy(found->second->data(), found->second->size());
        }
        root = folder.root;
        cacheOn = folder.cacheOn;
    }
    // Read with no lock held, so that one slow read does not stop every other look-up.
    uint8_t* data = readFile(root + "/" + name, size);
    if (!data || !cacheOn) return data;
    std::unique_lock writing(folder.lock);
    if (folder.cacheOn && folder.root == root)
        folder.kept.emplace(name, std::make_shared<const Bytes>(data, data + size));
    return data;
}

}  // namespace

extern "C" int32_t Easy_SetAPKPath(const char* path) {
    if (!path || !*path) return -1;
    std::error_code error;
    if (!fs::is_directory(path, error)) return -2;
    PackageFolder& folder = package();
    std::unique_lock writing(folder.lock);
    folder.root = fs::absolute(path, error).string();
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
    uint32_t size = 0;
    uint8_t* data = cacheDir.empty() ? nullptr : readFile(cacheDir + "/" + *name, size);
    if (!data) data = lookUp(*name, size);
    if (data && fileSize) *fileSize = size;
    return data;
}

extern "C" void Easy_ReleasePkgFileData(uint8_t* data) { std::free(data); }
