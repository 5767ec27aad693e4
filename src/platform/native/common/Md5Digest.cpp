// Md5Digest: the fetched digest, the thread's context and the hexadecimal text.
#include "platform/native/common/Md5Digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>

namespace tarvix::native {

namespace {

// Fetched once: an implicit fetch on every digest costs more than the digest of a short name.
const EVP_MD* md5() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> fetched(
        EVP_MD_fetch(nullptr, "MD5", nullptr), &EVP_MD_free);
    return fetched.get();
}

EVP_MD_CTX* threadContext() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> made(EVP_MD_CTX_new(),
                                                                                    &EVP_MD_CTX_free);
    return made.get();
}

// The two hexadecimal digits of every byte value, lower- and upper-case.
using DigitPairs = std::array<std::array<char, 2>, 256>;
constexpr DigitPairs digitPairs(const char* digits) {
    DigitPairs pairs{};
    for (int i = 0; i < 256; ++i) pairs[i] = {digits[i >> 4], digits[i & 15]};
    return pairs;
}
constexpr DigitPairs kLowerPairs = digitPairs("0123456789abcdef");
constexpr DigitPairs kUpperPairs = digitPairs("0123456789ABCDEF");

}  // namespace

Md5Digest::Md5Digest()
    : context_(threadContext()),
      started_(context_ && md5() && EVP_DigestInit_ex(context_, md5(), nullptr) == 1) {}

bool Md5Digest::add(const void* data, std::size_t size) {
    return started_ && EVP_DigestUpdate(context_, data, size) == 1;
}

bool Md5Digest::finish(Hex& hex, bool upper) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!started_ || EVP_DigestFinal_ex(context_, digest, &size) != 1 || size * 2 != kHexSize) return false;
    const DigitPairs& pairs = upper ? kUpperPairs : kLowerPairs;
    for (unsigned int i = 0; i < kHexSize / 2; ++i) std::memcpy(&hex[2 * i], pairs[digest[i]].data(), 2);
    return true;
}

}  // namespace tarvix::native
