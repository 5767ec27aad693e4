// Easy: copies of what the native entries return, released at once.
#include "platform/native/common/Easy.hpp"

#include "platform/native/common/EasyCommon.hpp"
#include "platform/native/package/EasyPackage.hpp"

namespace tarvix::native {

int32_t Easy::SetAPKPath(const std::string& path) { return Easy_SetAPKPath(path.c_str()); }
void Easy::SetCacheState(bool isOn) { Easy_SetCacheState(isOn); }
uint64_t Easy::GetRealTime() { return Easy_GetRealTime(); }
bool Easy::Match(const std::string& needle, const std::string& haystack) {
    return Easy_Match(needle.c_str(), haystack.c_str());
}
int64_t Easy::GetCurrentMemUsageKB() { return Easy_GetCurrentMemUsage(); }
int64_t Easy::GetSystemTotalMemeorySizeKB() { return Easy_GetSystemTotalMemeorySize(); }

std::string Easy::MD5String(const std::string& fileName) {
    // The length goes along with the pointer, so zero bytes inside the name are digested too. A
    // null digest becomes an empty string.
    char* digest = Easy_MD5String(fileName.c_str(), static_cast<int32_t>(fileName.size()));
    if (!digest) return {};
    std::string copy(digest);
    Easy_ReleaseMD5String(digest);
    return copy;
}

std::optional<std::vector<uint8_t>> Easy::GetPkgFileData(const std::string& fileName, bool isMD5FileName) {
    // The entry takes a zero-terminated name: without this check "a", a zero byte and "b" would be
    // looked up as "a" and could return another file's bytes.
    if (fileName.find('\0') != std::string::npos) return std::nullopt;
    uint32_t size = 0;
    uint8_t* data = Easy_GetPkgFileData(fileName.c_str(), &size, isMD5FileName);
    if (!data) return std::nullopt;
    // The copy must be made before the release below, after which `data` may no longer be read.
    std::vector<uint8_t> copy(data, data + size);
    Easy_ReleasePkgFileData(data);
    return copy;
}

std::optional<std::string> Easy::GetPkgFileDataAsString(const std::string& fileName, bool isMD5FileName) {
    std::optional<std::vector<uint8_t>> bytes = GetPkgFileData(fileName, isMD5FileName);
    if (!bytes) return std::nullopt;
    // Bytes are taken over unchanged, without a check that they are valid UTF-8; zero bytes stay
    // in the string.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace tarvix::native
