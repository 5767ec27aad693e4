// Text encryption and hashing against OpenSSL used directly in the same run: EncryptAes and
// DecryptAes of a 16 KiB text beside EVP AES-256-ECB with OpenSSL's own Base64 (cipher fetched
// once, one context reused), and Util.md5 of a short text beside EVP MD5 (digest fetched once, one
// context reused) with the same hexadecimal text.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "script_api/facade/AesText.hpp"
#include "shell/util/Util.hpp"

namespace {

using tarvix::script_api::AesText;

// The baseline hands these bytes to AES-256 as the raw key, so the string has to hold 32
// characters.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// 16 KiB of game text: ASCII with Chinese words between.
const std::string& PlainText() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 16 * 1024; ++i)
            t += "Stage " + std::to_string(i) + " cleared: 英雄获得 " + std::to_string(i * 37 % 1000) +
                 " 金币, ";
        // The loop stops only after passing 16 KiB, so the text is cut to length here, possibly in
        // the middle of a three-byte Chinese character.
        t.resize(16 * 1024);
        // Drops continuation bytes (10xxxxxx) and lead bytes (0xC0 and up) until the text ends in
        // ASCII. If the cut left E8 8B of 英 (E8 8B B1), both go and the space before them stays. A
        // complete Chinese character at the end is dropped too, so up to 12 bytes can go, the
        // length of the longest Chinese run.
        while ((static_cast<unsigned char>(t.back()) & 0xC0) == 0x80 ||
               static_cast<unsigned char>(t.back()) >= 0xC0)
            t.pop_back();  // no cut character at the end
        return t;
    }();
    return text;
}

// Both decrypt benchmarks read this one Base64 text, so they decode and decrypt the same input.
const std::string& CipherText() {
    static const std::string text = AesText::EncryptAes(PlainText(), kKey);
    return text;
}

// The baseline's AES state: the cipher is fetched and the context allocated once per object, and
// each is released by its own OpenSSL free function. run reinitialises the shared context on each
// call, so calls on one object must not overlap.
struct OpenSslAes {
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher{
        EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr), &EVP_CIPHER_free};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free};

    std::vector<unsigned char> run(const unsigned char* in, int size, bool encrypt) {
        // Encryption pads to a whole block and adds a full one when the input already fits, so 32
        // bytes become 48. The spare block leaves room for that.
        std::vector<unsigned char> out(static_cast<size_t>(size) + EVP_MAX_BLOCK_LENGTH);
        int written = 0, last = 0;
        // ECB takes no initialisation vector, hence the null pointer. Setting the key on each call
        // keeps key setup inside the measured time.
        EVP_CipherInit_ex2(context.get(), cipher.get(), reinterpret_cast<const unsigned char*>(kKey.data()),
                           nullptr, encrypt, nullptr);
        EVP_CipherUpdate(context.get(), out.data(), &written, in, size);
        // Final writes the padded last block when encrypting, or the held-back block without its
        // padding when decrypting. It must start right after what Update wrote, and the two counts
        // together give the true length.
        EVP_CipherFinal_ex(context.get(), out.data() + written, &last);
        out.resize(static_cast<size_t>(written + last));
        return out;
    }
};

void BM_EncryptAes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AesText::EncryptAes(PlainText(), kKey));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainText().size()));
}
BENCHMARK(BM_EncryptAes);

void BM_EncryptOpenSslBaseline(benchmark::State& state) {
    OpenSslAes aes;
    const std::string& plain = PlainText();
    for (auto _ : state) {
        const auto bytes = aes.run(reinterpret_cast<const unsigned char*>(plain.data()),
                                   static_cast<int>(plain.size()), true);
        // Base64 turns each started group of three bytes into four characters: 16 bytes give (16 +
        // 2) / 3 * 4 = 24. EVP_EncodeBlock also writes a closing zero, which lands on the string's
        // own terminator.
        std::string text((bytes.size() + 2) / 3 * 4, '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                        static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}
BENCHMARK(BM_EncryptOpenSslBaseline);

void BM_DecryptAes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AesText::DecryptAes(CipherText(), kKey));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainText().size()));
}
BENCHMARK(BM_DecryptAes);

// Undoes the steps of the encrypt baseline in reverse: Base64 to bytes, then AES to text. The
// buffer, the decoding and the final string are all inside the timed loop.
void BM_DecryptOpenSslBaseline(benchmark::State& state) {
    OpenSslAes aes;
    const std::string& cipherText = CipherText();
    for (auto _ : state) {
        std::vector<unsigned char> bytes(cipherText.size() / 4 * 3);
        int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(cipherText.data()),
                                   static_cast<int>(cipherText.size()));
        // EVP_DecodeBlock counts padding as data, so 24 characters ending in == report 18 bytes,
        // and two steps bring that back to the real 16. Without this the AES input would not be a
        // whole number of blocks.
        for (size_t i = cipherText.size(); i > 0 && cipherText[i - 1] == '='; --i)
            --size;  // the block keeps padding
        const auto plain = aes.run(bytes.data(), size, false);
        benchmark::DoNotOptimize(std::string(plain.begin(), plain.end()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainText().size()));
}
BENCHMARK(BM_DecryptOpenSslBaseline);

// At 23 bytes this fits in one 64-byte MD5 block, so fixed costs per call weigh more than hashing
// speed.
const std::string kShortText = "player_10023_1700000000";

void BM_UtilMd5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tarvix::shell::Util::md5(kShortText));
}
BENCHMARK(BM_UtilMd5);

void BM_Md5OpenSslBaseline(benchmark::State& state) {
    std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md5(EVP_MD_fetch(nullptr, "MD5", nullptr), &EVP_MD_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Starts a new digest in the reused context; Final has ended the previous one, so this
        // must come first in each iteration.
        EVP_DigestInit_ex(context.get(), md5.get(), nullptr);
        EVP_DigestUpdate(context.get(), kShortText.data(), kShortText.size());
        EVP_DigestFinal_ex(context.get(), digest, &size);
        std::string hex(size * 2, '\0');
        for (unsigned int i = 0; i < size; ++i) {
            // High half first, then low: a byte 0xA7 becomes the characters a and 7, and the
            // 16-byte digest becomes 32 characters.
            hex[2 * i] = "0123456789abcdef"[digest[i] >> 4];
            hex[2 * i + 1] = "0123456789abcdef"[digest[i] & 15];
        }
        benchmark::DoNotOptimize(hex);
    }
}
BENCHMARK(BM_Md5OpenSslBaseline);

}  // namespace
