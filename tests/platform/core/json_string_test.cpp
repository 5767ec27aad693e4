// The one JSON string writer: escapes, both character sets, and malformed UTF-8 through the decoder.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/JsonString.hpp"
#include "platform/core/Utf8.hpp"
#include "utf8_cases.hpp"

namespace tarvix::core {
namespace {

// Holds json::Escape to two sources of truth: a table of literal expectations, and the decoder's
// own output for the shared malformed inputs. Both tests run each input in the UTF-8 and the ASCII
// form, so the two cannot drift apart in how they decode.
TEST(JsonString, EscapesInBothCharacterSets) {
    struct Case {
        std::string text;
        const char* utf8;   // Escape with Characters::Utf8
        const char* ascii;  // Escape with Characters::Ascii
    };
    // The explicit length 3 keeps the trailing NUL in the control-character case. A character
    // above U+FFFF becomes a surrogate pair in ASCII, d83d then de00. A cut-off sequence gives one
    // replacement character, an encoded surrogate gives three, one for each byte.
    const Case cases[] = {
        {"plain 09 ~/", "plain 09 ~/", "plain 09 ~/"},
        {"q\"b\\s", "q\\\"b\\\\s", "q\\\"b\\\\s"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t", "\\b\\f\\n\\r\\t"},
        {std::string("\x01\x1f\0", 3), "\\u0001\\u001f\\u0000", "\\u0001\\u001f\\u0000"},
        {"\x7f", "\x7f", "\\u007f"},
        {"\xe8\x8b\xb1", "\xe8\x8b\xb1", "\\u82f1"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\\ud83d\\ude00"},
        {"\xe2\x82"
         "a",
         "\xef\xbf\xbd"
         "a",
         "\\ufffda"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "\\ufffd\\ufffd\\ufffd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json::Escape(c.text), c.utf8) << c.ascii;
        EXPECT_EQ(json::Escape(c.text, json::Characters::Ascii), c.ascii) << c.ascii;
    }
    EXPECT_EQ(json::Quote("a\"", json::Characters::Ascii), "\"a\\\"\"");
}

// Every reader's malformed input: the ASCII form holds exactly the decoder's UTF-16 units.
TEST(JsonString, MalformedInputFollowsTheOneDecoder) {
    for (const auto& c : testing::Utf8Cases()) {
        std::string units;
        for (char16_t unit : c.utf16) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(unit));
            // Printable units stand for themselves, so a shared case with a quote, backslash or
            // newline would not match: Escape has short forms for those.
            units += unit >= 0x20 && unit <= 0x7E ? std::string(1, static_cast<char>(unit)) : hex;
        }
        EXPECT_EQ(json::Escape(c.bytes, json::Characters::Ascii), units) << c.name;
        if (c.bytes.find('\0') == std::string::npos) {
            EXPECT_EQ(json::Escape(c.bytes), utf8::Sanitize(c.bytes)) << c.name;
        }
    }
}

}  // namespace
}  // namespace tarvix::core
