// The one UTF-8 decoder: well-formed input round-trips, each malformed part becomes one U+FFFD.
#include "platform/core/Utf8.hpp"

#include <gtest/gtest.h>

#include "failure_kind.hpp"
#include "platform/core/Convert.hpp"
#include "utf8_cases.hpp"

namespace tarvix::core {
namespace {

using testing::Utf8Cases;

TEST(Utf8, EveryCaseDecodesToItsExpectedText) {
    for (const auto& c : Utf8Cases()) {
        EXPECT_EQ(utf8::ToUtf16(c.bytes), c.utf16) << c.name;
        // Sanitizing keeps well-formed text and makes malformed text well-formed and stable.
        const std::string clean = utf8::Sanitize(c.bytes);
        EXPECT_EQ(utf8::ToUtf16(clean), c.utf16) << c.name;
        EXPECT_EQ(utf8::Sanitize(clean), clean) << c.name;
    }
}

TEST(Utf8, AppendEncodesEveryPlaneAndReplacesSurrogates) {
    for (char32_t code : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        std::string out;
        utf8::Append(out, code);
        const utf8::Step step = utf8::Decode(out);
        EXPECT_TRUE(step.valid);
        EXPECT_EQ(step.code, code);
        EXPECT_EQ(step.length, out.size());
    }
    for (char32_t code : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        utf8::Append(out, code);
        EXPECT_EQ(out, "\xEF\xBF\xBD");
    }
}

TEST(Utf8, ACharacterConvertsOnlyFromOneWellFormedCharacterOfTheBasicPlane) {
    EXPECT_EQ(Convert::To<char16_t>(Var(std::string("\xE2\x82\xAC"))), u'\u20AC');
    for (const char* text : {"\xC0\x80", "\xED\xA0\x80", "\xE0\x80\x80", "\xF0\x9F\x98\x80", "ab", ""})
        EXPECT_EQ(KindOf([&] { Convert::To<char16_t>(Var(std::string(text))); }), ExceptionKind::Format)
            << text;
    EXPECT_EQ(Convert::ToText(Var(char16_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarvix::core
