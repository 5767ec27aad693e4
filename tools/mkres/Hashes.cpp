// Hashes: OpenSSL MD5 and zlib CRC-32.
#include "mkres/Hashes.hpp"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>

namespace tarvix::mkres {

std::string Md5Name(std::string_view plainPath) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(plainPath.data(), plainPath.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::uint32_t Crc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt: feed large inputs in pieces.
    while (!bytes.empty()) {
        const uInt n = uInt(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return std::uint32_t(crc);
}

}  // namespace tarvix::mkres
