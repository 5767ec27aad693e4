// Md5Name: the MD5 digest of a name, as the package and the resource tools name files.
#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

#include "platform/native/common/EasyCommon.hpp"

namespace {

// Fetched once: an implicit fetch on every digest costs more than the digest of a short name.
const EVP_MD* md5() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> fetched(
        EVP_MD_fetch(nullptr, "MD5", nullptr), &EVP_MD_free);
    return fetched.get();
}

// One digest context per thread, reused.
EVP_MD_CTX* context() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> made(EVP_MD_CTX_new(),
                                                                                    &EVP_MD_CTX_free);
    return made.get();
}

}  // namespace

extern "C" char* Easy_MD5String(const char* fileName, int32_t strLen) {
    if (!fileName || strLen < 0) return nullptr;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* ctx = context();
    if (!md5() || !ctx || !EVP_DigestInit_ex(ctx, md5(), nullptr) ||
        !EVP_DigestUpdate(ctx, fileName, static_cast<size_t>(strLen)) ||
        !EVP_DigestFinal_ex(ctx, digest, &size))
        return nullptr;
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
