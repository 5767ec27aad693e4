// ResourceInfo: one manifest record, a resource's MD5 name, current CRC, size and dependencies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvix::resources {

struct ResourceInfo {
    std::string Name;                     // 32 hexadecimal characters
    std::uint32_t CRCValue = 0;           // identifies the file's current content
    std::uint32_t Size = 0;               // file size in bytes
    std::uint8_t DepsCount = 0;           // number of dependencies
    std::vector<std::string_view> Deps;   // names of other records of the same manifest, file order
};

}  // namespace tarvix::resources
