// Md5Name: the MD5 digest of a name, as the package and the resource tools name files.
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>

#include "platform/native/common/EasyCommon.hpp"

extern "C" char* Easy_MD5String(const char* fileName, int32_t) {
    if (!fileName) return nullptr;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(fileName, std::strlen(fileName), digest, &size, EVP_md5(), nullptr)) return nullptr;
    static constexpr char kHex[] = "0123456789abcdef";
    char* text = static_cast<char*>(std::malloc(size * 2 + 1));
    if (!text) return nullptr;
    for (unsigned int i = 0; i < size; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    text[size * 2] = '\0';
    return text;
}

extern "C" void Easy_ReleaseMD5String(char* digest) { std::free(digest); }
