// The malformed and well-formed UTF-8 inputs every reader of text is checked against.
#pragma once

#include <string>
#include <vector>

namespace tarvix::core::testing {

// Pairs raw bytes with the UTF-16 text a decoder has to produce from them, in one table that tests
// can share. The name labels a case in failure output.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string utf16;  // what a reader makes of it, U+FFFD for each malformed part
};

// The table is built on the first call and shared by reference. The number of U+FFFD follows how
// far a sequence could still be valid: E2 82 is the start of a real character, so it gives one,
// while 80 can't follow E0, so E0 80 80 gives three.
inline const std::vector<Utf8Case>& Utf8Cases() {
    static const std::vector<Utf8Case> cases = {
        {"ascii", "Az", u"Az"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lone continuation", "\x80" "a", u"\uFFFDa"},
        {"overlong two bytes", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong slash", "\xC1\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"above the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"byte that never leads", "\xF5\x80", u"\uFFFD\uFFFD"},
        {"truncated three bytes", "\xE2\x82", u"\uFFFD"},
        {"truncated then text", "\xE2\x82" "a", u"\uFFFDa"},
        {"truncated four bytes", "\xF0\x9F\x98", u"\uFFFD"},
        {"ff", "\xFF", u"\uFFFD"},
        {"zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    return cases;
}

}  // namespace tarvix::core::testing
