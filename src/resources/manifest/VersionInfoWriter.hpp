// VersionInfoWriter: the manifest bytes for a list of records, as the resource build writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvix::resources {

struct ManifestRecord {
    std::string name;                 // 32 hexadecimal characters (not checked here)
    std::uint32_t crc = 0;            // CRC-32 of the file's bytes
    std::uint32_t size = 0;           // file size in bytes
    std::vector<std::uint32_t> deps;  // record indexes, at most 255
};

// Header word 0 holds `leadingWord`; `firstEnd` and `bytesEnd` are F and B of the layout.
std::string WriteVersionInfo(const std::vector<ManifestRecord>& records, std::uint32_t firstEnd,
                             std::uint32_t bytesEnd, std::uint32_t leadingWord = 0);

}  // namespace tarvix::resources
