// AesText: the script facade's AES text encryption (AES-256-ECB, PKCS#7, Base64).
//
// ECB without an initialisation vector is kept on purpose: the peers that read these texts use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Array.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class AesText {
public:
    AesText() = delete;

    // The default key text of the property AesKey: what a script wrote, else the build setting
    // TARVIX_AES_KEY (empty when unset); the members below do not read it.
    static std::string AesKey();
    static void SetAesKey(const std::string& key);
    // Forgets a key a script wrote.
    static void ResetForTests();

    // The key text made exactly 32 characters (padded with "0" or cut), as UTF-8 bytes. An empty
    // key fails with a missing-argument failure naming "key" ("Aes密钥不能为空").
    static std::vector<uint8_t> deriveKey(const std::string& key);
    static core::Ref<core::Array<uint8_t>> GetAesKey(const std::string& key);
    // Base64 of the cipher bytes of the text's UTF-8 bytes. The key is checked first; an empty
    // text then fails naming "plainText"; a key of other than 32 bytes fails.
    static std::string EncryptAes(const std::string& plainText, const std::string& key);
    // The text of the decrypted bytes (a byte-order mark selects the encoding). The key is checked
    // first; invalid Base64, no bytes ("cipherText"), a wrong key length or padding fail.
    static std::string DecryptAes(const std::string& cipherText, const std::string& key);

    // AES-256-ECB with PKCS#7 padding of the bytes under a 32-byte key. A key of another size fails;
    // so does input longer than the cipher library's int lengths allow (ArgumentOutOfRange).
    static std::vector<uint8_t> cipher(const std::vector<uint8_t>& key, std::string_view input, bool encrypt);

    // Standard Base64 with padding and no line breaks; decoding skips white space and fails on
    // anything else outside the alphabet, on a length that is no multiple of 4 or misplaced "=".
    static std::string base64Encode(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> base64Decode(const std::string& text);

    // Adds AesKey, GetAesKey, EncryptAes and DecryptAes to the script class.
    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
