// AesText: key derivation, OpenSSL EVP AES-256-ECB with PKCS#7 padding, and table-driven Base64.
#include "script_api/facade/AesText.hpp"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>
#include <optional>

#include "platform/core/Exception.hpp"
#include "platform/core/LengthLimit.hpp"
#include "platform/core/Utf8.hpp"
#include "script_api/text/Utf.hpp"
#include "shell/settings/BuildSettings.hpp"

namespace tarvix::script_api {

namespace {

// Encrypts script text to Base64 and decrypts it back. A key text is cut or padded to 32 UTF-16
// units, and its UTF-8 bytes become the cipher key. Encryption derives the key, runs the cipher
// and encodes; decryption derives the key, decodes, runs the cipher and converts the bytes to
// text. Deriving comes first both ways, so an empty key is reported before any fault in the text.
// The AesKey property is only storage: EncryptAes and DecryptAes use the key passed to them.
constexpr size_t kKeyCharacters = 32;
// Equal to the unit count only for ASCII keys: 32 letters "é" are 32 units but 64 bytes, which
// cipher refuses.
constexpr size_t kKeyBytes = 32;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The key a script wrote to AesKey; unset, the property reads the build setting.
std::optional<std::string>& keyWritten() {
    static std::optional<std::string> key;
    return key;
}

core::Exception missingArgument(const std::string& parameter, const std::string& message) {
    return core::Exception("ArgumentNullException", message + " (Parameter '" + parameter + "')");
}

core::Exception cryptoFailure(const std::string& message) {
    return core::Exception("CryptographicException", message);
}

// Characters are counted as UTF-16 units; a cut through a surrogate pair leaves a replacement.
// A malformed sequence counts as one replacement character.
std::string keyText(std::string_view key) {
    std::string kept;
    size_t units = 0;
    while (!key.empty()) {
        const core::utf8::Step step = core::utf8::Decode(key);
        const size_t width = step.code > 0xFFFF ? 2 : 1;
        if (units + width > kKeyCharacters) {
            // With 31 units kept and a two-unit character next, 31 + 2 exceeds 32, so one
            // replacement takes the last place. With 32 kept, the rest of the key is simply
            // ignored.
            if (units < kKeyCharacters) core::utf8::Append(kept, Utf::kReplacement), ++units;
            break;
        }
        if (step.valid)
            kept.append(key.substr(0, step.length));
        else
            core::utf8::Append(kept, Utf::kReplacement);
        key.remove_prefix(step.length);
        units += width;
    }
    // Pads with the digit '0', not with zero bytes: "abc" gets 29 of them. The loop never lets
    // units pass 32, so the subtraction cannot wrap.
    kept.append(kKeyCharacters - units, '0');
    return kept;
}

// The value of each Base64 symbol; kNotSymbol for every other byte ('=' and white space among them).
constexpr uint8_t kNotSymbol = 0xFF;
constexpr auto kSymbolValues = [] {
    std::array<uint8_t, 256> values{};
    values.fill(kNotSymbol);
    for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    return values;
}();

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Decodes symbols without white space, whose count is a multiple of 4; false on a byte outside the
// alphabet, a '=' anywhere but in the last two places among them.
bool decodeSymbols(std::string_view symbols, std::vector<uint8_t>& bytes) {
    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    const size_t count = symbols.size() - padding;
    // Sized for full groups first, so 8 symbols give 6 bytes; the bytes that padding stands for
    // are cut off at the end.
    bytes.resize(symbols.size() / 4 * 3);
    const auto* in = reinterpret_cast<const uint8_t*>(symbols.data());
    uint8_t* out = bytes.data();
    // Collects the bits of every looked-up value, so one test at the end replaces a branch for
    // each symbol.
    uint32_t invalid = 0;
    size_t at = 0;
    for (; at + 4 <= count; at += 4, out += 3) {
        const uint32_t a = kSymbolValues[in[at]], b = kSymbolValues[in[at + 1]],
                       c = kSymbolValues[in[at + 2]], d = kSymbolValues[in[at + 3]];
        invalid |= a | b | c | d;
        const uint32_t group = a << 18 | b << 12 | c << 6 | d;
        out[0] = static_cast<uint8_t>(group >> 16);
        out[1] = static_cast<uint8_t>(group >> 8);
        out[2] = static_cast<uint8_t>(group);
    }
    if (at < count) {  // the two or three symbols before the padding
        // For "QQ==" two symbols of value 16 give the group 0x410000, whose first byte 0x41 is the
        // result; the final resize drops the other two.
        uint32_t group = 0;
        for (size_t i = 0; i < 4; ++i) {
            const uint32_t value = at + i < count ? kSymbolValues[in[at + i]] : 0;
            invalid |= value;
            // The mask keeps the mark of an invalid symbol out of its neighbours' bits; the mark
            // itself is already in invalid.
            group = group << 6 | (value & 63);
        }
        out[0] = static_cast<uint8_t>(group >> 16);
        // The third byte needs no write, since at least one padding character cuts it off.
        out[1] = static_cast<uint8_t>(group >> 8);
    }
    bytes.resize(bytes.size() - padding);
    // Symbol values end at 63, so bit 0x80 can only come from kNotSymbol.
    return (invalid & 0x80) == 0;
}

// Fetched once, and one context per thread reused: an implicit fetch and a new context on every
// call cost more than the cipher of a short text.
const EVP_CIPHER* aes256Ecb() {
    // Stays null if the fetch fails, which cipher checks before use.
    static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> fetched(
        EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr), &EVP_CIPHER_free);
    return fetched.get();
}

EVP_CIPHER_CTX* cipherContext() {
    // A context holds the state of a running operation, so threads must not share one; each is
    // freed when its thread ends.
    thread_local const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> made(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    return made.get();
}

core::Exception notBase64() {
    return core::Exception(
        core::ExceptionKind::Format,
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

}  // namespace

std::string AesText::AesKey() {
    // An empty key that was written still counts as written and hides the build setting.
    if (keyWritten()) return *keyWritten();
    return shell::BuildSettings::Get(shell::BuildSettings::kAesKey).value_or("");
}
void AesText::SetAesKey(const std::string& key) { keyWritten() = key; }
void AesText::ResetForTests() { keyWritten().reset(); }

std::vector<uint8_t> AesText::deriveKey(const std::string& key) {
    // Without this check an empty key would be padded to 32 zeros and accepted.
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
    // Checked after decoding, so text of nothing but white space is reported as missing, not as
    // bad Base64.
    if (cipherBytes.empty()) throw missingArgument("cipherText", "Value cannot be null.");
    const std::vector<uint8_t> plain =
        cipher(keyBytes, {reinterpret_cast<const char*>(cipherBytes.data()), cipherBytes.size()}, false);
    return Utf::textFromBytes({reinterpret_cast<const char*>(plain.data()), plain.size()});
}

std::vector<uint8_t> AesText::cipher(const std::vector<uint8_t>& key, std::string_view input, bool encrypt) {
    if (key.size() != kKeyBytes)
        throw cryptoFailure("Specified key is not a valid size for this algorithm (" +
                            std::to_string(key.size()) + " bytes).");
    EVP_CIPHER_CTX* context = cipherContext();
    if (!context || !aes256Ecb() ||
        !EVP_CipherInit_ex2(context, aes256Ecb(), key.data(), nullptr, encrypt, nullptr))
        throw cryptoFailure("the cipher cannot be set up");
    // The output of an update may be one block longer than its input, and must fit an int too.
    const int size = core::CheckedLength<int>(input.size(), encrypt ? "EncryptAes" : "DecryptAes",
                                              INT_MAX - EVP_MAX_BLOCK_LENGTH);
    // PKCS#7 always adds padding: 16 bytes of input encrypt to 32, which the extra room covers.
    std::vector<uint8_t> out(input.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0, last = 0;
    if (!EVP_CipherUpdate(context, out.data(), &written, reinterpret_cast<const uint8_t*>(input.data()),
                          size))
        throw cryptoFailure("the cipher failed");
    // Encryption writes the padded last block here. Decryption checks the padding here, so input
    // that is not a multiple of 16 bytes fails at this point, and a wrong key usually does too.
    if (!EVP_CipherFinal_ex(context, out.data() + written, &last))
        throw cryptoFailure(encrypt ? "the cipher failed" : "Padding is invalid and cannot be removed.");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string AesText::base64Encode(const std::vector<uint8_t>& bytes) {
    // Rounds up to whole groups, so 4 bytes need 8 characters; filling with '=' puts the padding
    // in place beforehand.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const uint8_t* in = bytes.data();
    const size_t whole = bytes.size() / 3 * 3;
    for (size_t at = 0; at < whole; at += 3, out += 4) {
        const uint32_t group = uint32_t{in[at]} << 16 | uint32_t{in[at + 1]} << 8 | in[at + 2];
        out[0] = kAlphabet[group >> 18];
        out[1] = kAlphabet[group >> 12 & 63];
        out[2] = kAlphabet[group >> 6 & 63];
        out[3] = kAlphabet[group & 63];
    }
    if (const size_t left = bytes.size() - whole; left > 0) {  // the last '=' or two stay
        // A single byte 0x41 gives 0x410000 and two symbols of value 16, so the text is "QQ==".
        const uint32_t group = uint32_t{in[whole]} << 16 | (left > 1 ? uint32_t{in[whole + 1]} << 8 : 0);
        out[0] = kAlphabet[group >> 18];
        out[1] = kAlphabet[group >> 12 & 63];
        if (left > 1) out[2] = kAlphabet[group >> 6 & 63];
    }
    return text;
}

std::vector<uint8_t> AesText::base64Decode(const std::string& text) {
    std::vector<uint8_t> bytes;
    // The usual text without white space is decoded here with no copy. Whatever fails gets a
    // second try below with white space removed.
    if (text.size() % 4 == 0 && decodeSymbols(text, bytes)) return bytes;
    std::string symbols;
    for (char c : text)
        if (!isWhiteSpace(c)) symbols += c;
    // Equal sizes mean nothing was removed, so a second try would fail just like the first.
    if (symbols.size() == text.size() || symbols.size() % 4 != 0 || !decodeSymbols(symbols, bytes))
        throw notBase64();
    return bytes;
}

void AesText::addMembers(Export2LuaBinder& cls) {
    // The cipher and Base64 helpers are left out, so scripts reach them only through these
    // members.
    cls.staticProperty<"AesKey", &AesText::AesKey, &AesText::SetAesKey>()
        .staticMethod<"GetAesKey", &AesText::GetAesKey>()
        .staticMethod<"EncryptAes", &AesText::EncryptAes>()
        .staticMethod<"DecryptAes", &AesText::DecryptAes>();
}

}  // namespace tarvix::script_api
