// DiskRecord: the 40-byte index record (magic, CRC, zero-padded name), shared by index and tools.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "resources/common/LittleEndian.hpp"

namespace tarvix::resources {

constexpr std::uint32_t kDiskRecordMagic = 0xBBCCDDEE;
constexpr std::size_t kDiskRecordSize = 40;
constexpr std::size_t kDiskRecordNameSize = 32;

// The record of `name` (cut to 32 bytes) at version `crc`.
inline std::array<std::uint8_t, kDiskRecordSize> EncodeDiskRecord(std::string_view name, std::uint32_t crc) {
    std::array<std::uint8_t, kDiskRecordSize> record{};
    WriteU32LE(record.data(), kDiskRecordMagic);
    WriteU32LE(record.data() + 4, crc);
    std::memcpy(record.data() + 8, name.data(), std::min(name.size(), kDiskRecordNameSize));
    return record;
}

}  // namespace tarvix::resources
