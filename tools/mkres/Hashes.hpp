// Hashes: the MD5 resource name of a plain path and the CRC-32 of file bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvix::mkres {

// 32 lower-case hexadecimal characters: the MD5 of the UTF-8 bytes of `plainPath`.
std::string Md5Name(std::string_view plainPath);
// The zlib CRC-32 of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace tarvix::mkres
