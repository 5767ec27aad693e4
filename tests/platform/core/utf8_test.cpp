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

// Decode step by step: the reference for the fast scan of well-formed runs.
std::string SanitizedByDecodeSteps(std::string_view bytes, size_t& validPrefix) {
    std::string text;
    validPrefix = std::string_view::npos;
    for (size_t at = 0; at < bytes.size();) {
        const utf8::Step step = utf8::Decode(bytes.substr(at));
        if (!step.valid && validPrefix == std::string_view::npos) validPrefix = at;
        if (step.valid)
            text.append(bytes.substr(at, step.length));
        else
            utf8::Append(text, utf8::kReplacement);
        at += step.length;
    }
    if (validPrefix == std::string_view::npos) validPrefix = bytes.size();
    return text;
}

TEST(Utf8, TheFastScanAgreesWithTheDecoderOnEveryLeadByte) {
    // The edges of every range the decoder tells apart, after each possible lead byte.
    const uint8_t seconds[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    const uint8_t later[] = {0x41, 0x80, 0xBF, 0xC0};
    const std::string ascii(35, 'a');  // a run the scan skips whole, then a few bytes before the sequence
    for (int lead = 0; lead < 256; ++lead)
        for (uint8_t second : seconds)
            for (uint8_t third : later)
                for (uint8_t fourth : later) {
                    const char tail[] = {char(lead), char(second), char(third), char(fourth)};
                    // Each shorter cut once: with the text ending right after it, before ASCII and
                    // before a run of other well-formed sequences.
                    const size_t shortest = fourth != later[0] ? 4 : third != later[0] ? 3 : 1;
                    for (size_t cut = shortest; cut <= 4; ++cut)
                        for (const char* after : {"", "0123456789", "\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80"}) {
                            const std::string bytes = ascii + std::string(tail, cut) + after;
                            size_t expectedPrefix = 0;
                            const std::string expected = SanitizedByDecodeSteps(bytes, expectedPrefix);
                            ASSERT_EQ(utf8::ValidPrefix(bytes), expectedPrefix) << lead << ' ' << int(second);
                            ASSERT_EQ(utf8::Sanitize(bytes), expected) << lead << ' ' << int(second);
                        }
                }
}

TEST(Utf8, AppendEncodesEveryPlaneAndReplacesSurrogates) {
    for (char32_t code :
         {char32_t{0x41}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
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
