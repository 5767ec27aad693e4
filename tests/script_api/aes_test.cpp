// AES text encryption against `openssl enc -aes-256-ecb` vectors, key derivation and the failures.
#include <cstdlib>

#include "api_fixture.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/core/utf8_cases.hpp"
#include "script_api/facade/AesText.hpp"

namespace tarvix::script_api {
namespace {

using AesMembers = testing::ApiFixture;

// Keys are fitted to 32 characters: 'short' is filled up with '0', and the key ending in XYZ loses
// those three, so it decrypts what the 32-character key encrypted. Padding is always added to the
// text. The 5 bytes of 'hello' fill one 16-byte block, which is 24 Base64 characters, while a text
// of exactly 16 bytes takes a second block and gives 44.
TEST_F(AesMembers, CipherTextsMatchOpenSslEnc) {
    // printf TEXT | openssl enc -aes-256-ecb -K <hex of the 32-byte key> -base64 -A
    expectCases({
        {"return Export2Lua.EncryptAes('hello', '0123456789abcdef0123456789abcdef')",
         "pZwJZBLuy3mDACEQT4YTBw=="},
        {"return Export2Lua.EncryptAes('0123456789abcdef', '0123456789abcdef0123456789abcdef')",
         "+DyaYNwM25ghn3nW1dsWNYqjYkH96N8FTcMlxsaVuJ4="},
        {"return Export2Lua.EncryptAes('你好，世界', 'short')", "5sXq7xvXYYbY5TNzdmGjXQ=="},
        {"return Export2Lua.DecryptAes('5sXq7xvXYYbY5TNzdmGjXQ==', 'short')", "你好，世界"},
        {"return Export2Lua.DecryptAes('pZwJZBLuy3mDACEQT4YTBw==', '0123456789abcdef0123456789abcdefXYZ')",
         "hello"},
        // A byte-order mark selects the encoding and is dropped.
        {"return Export2Lua.DecryptAes('wuhPmb/mW52eq9xc6vYm2g==', '0123456789abcdef0123456789abcdef')",
         "bom"},
        {"return Export2Lua.DecryptAes('PbLm4gsvRE7WP6ZVG3FJbA==', '0123456789abcdef0123456789abcdef')",
         "hi"},
    });
}

// Runs the shared decoder cases, malformed sequences included, through encryption and back. The
// result must read as the same UTF-16 the decoder gives for the raw bytes.
TEST(AesText, DecryptedBytesAreReadByTheOneUtf8Decoder) {
    // Exactly 32 bytes, so the key is used as it is.
    const std::string key(32, 'k');
    for (const auto& c : core::testing::Utf8Cases()) {
        const std::string cipherText = AesText::EncryptAes(c.bytes, key);
        EXPECT_EQ(core::utf8::ToUtf16(AesText::DecryptAes(cipherText, key)), c.utf16) << c.name;
    }
    // Keys too: a truncated sequence is one replacement character.
    EXPECT_EQ(AesText::deriveKey("\xE2\x82\x61"), AesText::deriveKey("\xEF\xBF\xBD\x61"));
}

// The default key is a build setting, never built in; a script's own key replaces it.
TEST_F(AesMembers, TheDefaultKeyComesFromTheBuildSettings) {
    ASSERT_EQ(::unsetenv("TARVIX_AES_KEY"), 0);
    // The brackets make an empty key visible in the result.
    expectCases({{"return '[' .. Export2Lua.AesKey .. ']'", "[]"}});
    // No reset comes between the empty read above and this setting, so an empty key must not be
    // remembered as final.
    ASSERT_EQ(::setenv("TARVIX_AES_KEY", "默认口令 16字", 1), 0);
    expectCases({
        {"return Export2Lua.AesKey", "默认口令 16字"},
        {"Export2Lua.AesKey = 'mine' return Export2Lua.AesKey", "mine"},
    });
    ::unsetenv("TARVIX_AES_KEY");
    // Drops the key 'mine' that the script assigned, which would otherwise hide the now missing
    // setting and stay for later tests.
    AesText::ResetForTests();
    expectCases({{"return '[' .. Export2Lua.AesKey .. ']'", "[]"}});
}

// 'k' followed by 31 zeros equals the padded 'k', and a 40-character key equals its first 32.
// Equal inputs give equal cipher texts because ECB uses no initialization vector. For
// GetAesKey('ab') the script counts from 1: key[1] is 97, the letter a, and key[3] is 48, the
// first '0' of the padding.
TEST_F(AesMembers, KeysArePaddedAndCut) {
    expectCases({
        {"return Export2Lua.EncryptAes('x', 'k') == Export2Lua.EncryptAes('x', 'k' .. string.rep('0', 31))",
         "true"},
        {"local long = string.rep('ab', 20) "
         "return Export2Lua.EncryptAes('x', long) == Export2Lua.EncryptAes('x', long:sub(1, 32))",
         "true"},
        {"return #Export2Lua.EncryptAes('0123456789abcdef', 'k')", "44"},
        {"return Export2Lua.EncryptAes('same', 'k') == Export2Lua.EncryptAes('same', 'k')", "true"},
        {"local key = Export2Lua.GetAesKey('ab') return key.Length .. ' ' .. key[1] .. ' ' .. key[3]",
         "32 97 48"},
        {"return Export2Lua.DecryptAes(Export2Lua.EncryptAes('round trip 往返', 'key'), 'key')",
         "round trip 往返"},
    });
}

// The key is checked before the text, so '%%%' with an empty key reports the key and not the
// Base64. 'AAAA' is valid Base64 but only 3 bytes, less than one block. Keys are padded by
// characters and then turned into UTF-8: '中' plus 31 zeros is 34 bytes, which is no AES key size.
TEST_F(AesMembers, FailuresNameWhatIsWrong) {
    expectCases({
        {"return Export2Lua.EncryptAes('', '')", "error: Aes密钥不能为空 (Parameter 'key')"},
        {"return Export2Lua.EncryptAes('', nil)", "error: Parameter 'key'"},
        {"return Export2Lua.DecryptAes('%%%', '')", "error: Parameter 'key'"},
        {"return Export2Lua.EncryptAes('', 'k')", "error: Parameter 'plainText'"},
        {"return Export2Lua.DecryptAes('', 'k')", "error: Parameter 'cipherText'"},
        {"return Export2Lua.DecryptAes('abc', 'k')", "error: FormatException"},
        {"return Export2Lua.DecryptAes('ab=c', 'k')", "error: FormatException"},
        {"return Export2Lua.DecryptAes('pZwJZBLuy3mDACEQT4YTBw==', 'wrong')", "error: Padding is invalid"},
        {"return Export2Lua.DecryptAes('AAAA', 'k')", "error: CryptographicException"},
        {"return Export2Lua.EncryptAes('x', '默认口令 16字')", "error: not a valid size"},
        {"return Export2Lua.EncryptAes('x', '中')", "error: not a valid size"},
    });
}

TEST(AesBase64, DecodesWhatItEncodes) {
    // Lengths 0 to 3 cover every ending: no output, two '=' signs, one, and none. The last text
    // starts with a zero byte, so its length has to be given.
    for (const std::string& text : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                    std::string("\0\xFF\x10", 3)}) {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(AesText::base64Decode(AesText::base64Encode(bytes)), bytes);
    }
    EXPECT_EQ(AesText::base64Encode({'f', 'o'}), "Zm8=");
    // The line break falls between two groups: Zm9v gives foo and Yg== gives b.
    EXPECT_EQ(AesText::base64Decode("Zm9v\r\nYg=="), (std::vector<uint8_t>{'f', 'o', 'o', 'b'}));
}

// Every text either decodes to its bytes or fails as a whole; white space anywhere is skipped.
TEST(AesBase64, SkipsWhiteSpaceAndRejectsEverythingElseOutsideTheAlphabet) {
    // Null and "" differ here: a text of white space alone succeeds with no bytes.
    struct Case {
        const char* text;
        const char* bytes;  // null: a FormatException
    };
    // The group length counts after white space is removed: "Zm9 vYmE" has 8 characters but only 7
    // digits, so it fails. A vertical tab does not count as white space, and '=' may stand only at
    // the very end, at most twice.
    const Case cases[] = {
        {"Zm9vYmFy", "foobar"},     {"Zm9vYg==", "foob"},      {"Zm9vYmE=", "fooba"},
        {" Zm9v\tYmE=\n", "fooba"}, {"Zm 9v Yg ==", "foob"},   {"\r\n", ""},
        {"Zm9vYmE", nullptr},       {"Zm9v=mFy", nullptr},     {"Zm9vY===", nullptr},
        {"====", nullptr},          {"Zm9v-mFy", nullptr},     {"Zm9v\xC3\xA9mFy", nullptr},
        {"Zm9 vYmE", nullptr},      {"Zm9vYmE=Zm9v", nullptr}, {"Zm\v9vYmFy", nullptr},
    };
    for (const Case& c : cases) {
        if (c.bytes) {
            const std::string want = c.bytes;
            EXPECT_EQ(AesText::base64Decode(c.text), std::vector<uint8_t>(want.begin(), want.end()))
                << c.text;
        } else {
            EXPECT_THROW(AesText::base64Decode(c.text), core::Exception) << c.text;
        }
    }
    // All 256 byte values also bring in the digits '+' and '/': the group starting at 249 begins
    // with '+', the one at 252 with '/'.
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(AesText::base64Decode(AesText::base64Encode(all)), all);
}

}  // namespace
}  // namespace tarvix::script_api
