// ReportSignatures: MD5 digests on OpenSSL.

#include "ReportSignatures.hpp"

#include <openssl/evp.h>

#include <array>

namespace report_server {

// Two digits per byte, high half first and leading zeros kept: 0x0A gives "0a". The 16 bytes of an
// MD5 make 32 characters.
std::string Md5Lower(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

// Joins the parts without separators: "k", "12" and "7" give "k127". The outer digest runs over
// the 32 hexadecimal characters, not the 16 raw bytes.
std::string VersionSignature(std::string_view key, std::string_view time, std::string_view random) {
    std::string base(key);
    base += time;
    base += random;
    return Md5Lower(Md5Lower(base));
}

// Here the key comes last and the digest is taken once.
std::string RecordSignature(std::string_view appId, std::string_view time, std::string_view key) {
    std::string base(appId);
    base += time;
    base += key;
    return Md5Lower(base);
}

}  // namespace report_server
