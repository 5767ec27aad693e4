// AesText: key derivation, OpenSSL EVP AES-256-ECB with PKCS#7 padding, and Base64.
#include "script_api/facade/AesText.hpp"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "platform/core/Exception.hpp"
#include "platform/core/LengthLimit.hpp"
#include "script_api/text/Utf.hpp"

namespace tarvix::script_api {

namespace {

constexpr size_t kKeyCharacters = 32;
constexpr size_t kKeyBytes = 32;

std::string& aesKey() {
    static std::string key = "默认口令 16字";
    return key;
}

core::Exception missingArgument(const std::string& parameter, const std::string& message) {
    return core::Exception("ArgumentNullException", message + " (Parameter '" + parameter + "')");
}

core::Exception cryptoFailure(const std::string& message) {
    return core::Exception("CryptographicException", message);
}

// Characters are counted as UTF-16 units; a cut through a surrogate pair leaves a replacement.
std::string keyText(const std::string& key) {
    std::u32string kept;
    size_t units = 0;
    for (char32_t c : Utf::decode8(key)) {
        const size_t width = c > 0xFFFF ? 2 : 1;
        if (units + width > kKeyCharacters) {
            if (units < kKeyCharacters) kept += Utf::kReplacement, ++units;
            break;
        }
        kept += c;
        units += width;
    }
    kept.append(kKeyCharacters - units, U'0');
    return Utf::encode8(kept);
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

core::Exception notBase64() {
    return core::Exception(
        core::ExceptionKind::Format,
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

}  // namespace

std::string AesText::AesKey() { return aesKey(); }
void AesText::SetAesKey(const std::string& key) { aesKey() = key; }

std::vector<uint8_t> AesText::deriveKey(const std::string& key) {
    if (key.empty()) throw missingArgument("key", "Aes密钥不能为空");
    const std::string text = keyText(key);
    return {text.begin(), text.end()};
}

core::Ref<core::Array<uint8_t>> AesText::GetAesKey(const std::string& key) {
    const std::vector<uint8_t> bytes = deriveKey(key);
    auto array = core::MakeRef<core::Array<uint8_t>>(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) (*array)[static_cast<int32_t>(i)] = bytes[i];
    return array;
}

std::string AesText::EncryptAes(const std::string& plainText, const std::string& key) {
    const std::vector<uint8_t> keyBytes = deriveKey(key);
    if (plainText.empty()) throw missingArgument("plainText", "Value cannot be null.");
    return base64Encode(cipher(keyBytes, plainText, true));
}

std::string AesText::DecryptAes(const std::string& cipherText, const std::string& key) {
    const std::vector<uint8_t> keyBytes = deriveKey(key);
    const std::vector<uint8_t> cipherBytes = base64Decode(cipherText);
    if (cipherBytes.empty()) throw missingArgument("cipherText", "Value cannot be null.");
    const std::vector<uint8_t> plain =
        cipher(keyBytes, {reinterpret_cast<const char*>(cipherBytes.data()), cipherBytes.size()}, false);
    return Utf::textFromBytes({reinterpret_cast<const char*>(plain.data()), plain.size()});
}

std::vector<uint8_t> AesText::cipher(const std::vector<uint8_t>& key, std::string_view input, bool encrypt) {
    if (key.size() != kKeyBytes)
        throw cryptoFailure("Specified key is not a valid size for this algorithm (" +
                            std::to_string(key.size()) + " bytes).");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context ||
        !EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt))
        throw cryptoFailure("the cipher cannot be set up");
    // The output of an update may be one block longer than its input, and must fit an int too.
    const int size = core::CheckedLength<int>(input.size(), encrypt ? "EncryptAes" : "DecryptAes",
                                              INT_MAX - EVP_MAX_BLOCK_LENGTH);
    std::vector<uint8_t> out(input.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0, last = 0;
    if (!EVP_CipherUpdate(context.get(), out.data(), &written, reinterpret_cast<const uint8_t*>(input.data()),
                          size))
        throw cryptoFailure("the cipher failed");
    if (!EVP_CipherFinal_ex(context.get(), out.data() + written, &last))
        throw cryptoFailure(encrypt ? "the cipher failed" : "Padding is invalid and cannot be removed.");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string AesText::base64Encode(const std::vector<uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        const uint32_t group = uint32_t{bytes[at]} << 16 | (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0) |
                               (left > 2 ? uint32_t{bytes[at + 2]} : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::vector<uint8_t> AesText::base64Decode(const std::string& text) {
    std::string symbols;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') symbols += c;
    if (symbols.size() % 4 != 0) throw notBase64();
    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    std::vector<uint8_t> bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    uint32_t group = 0;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const bool pad = i >= symbols.size() - padding;
        const int value = pad ? 0 : base64Value(symbols[i]);
        if (value < 0) throw notBase64();
        group = group << 6 | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
        }
    }
    bytes.resize(bytes.size() - padding);
    return bytes;
}

void AesText::addMembers(Export2LuaBinder& cls) {
    cls.staticProperty<"AesKey", &AesText::AesKey, &AesText::SetAesKey>()
        .staticMethod<"GetAesKey", &AesText::GetAesKey>()
        .staticMethod<"EncryptAes", &AesText::EncryptAes>()
        .staticMethod<"DecryptAes", &AesText::DecryptAes>();
}

}  // namespace tarvix::script_api
