// Easy: the framework's binding of the native library's general entries.
//
// Each operation calls its entry, copies what the library returns into framework memory at once
// and hands the library's memory back through the matching release entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvix::native {

class Easy {
public:
    Easy() = delete;

    static int32_t SetAPKPath(const std::string& path);
    static void SetCacheState(bool isOn);
    static uint64_t GetRealTime();
    static bool Match(const std::string& needle, const std::string& haystack);
    static int64_t GetCurrentMemUsageKB();
    static int64_t GetSystemTotalMemeorySizeKB();

    // The 32-character lower-case hexadecimal MD5 of the name's UTF-8 bytes.
    static std::string MD5String(const std::string& fileName);
    // The package file's bytes, or nothing when the package lacks it.
    static std::optional<std::vector<uint8_t>> GetPkgFileData(const std::string& fileName,
                                                              bool isMD5FileName);
    // The same file as UTF-8 text, or nothing.
    static std::optional<std::string> GetPkgFileDataAsString(const std::string& fileName, bool isMD5FileName);
};

}  // namespace tarvix::native
