// PatternMatch: the library's wildcard match ("*" any run, "?" one byte).
#include "platform/native/common/EasyCommon.hpp"

extern "C" bool Easy_Match(const char* needle, const char* haystack) {
    if (!needle || !haystack) return false;
    const char* pattern = needle;
    const char* text = haystack;
    const char* starAt = nullptr;    // pattern position after the last "*"
    const char* resumeAt = nullptr;  // text position that "*" will swallow next
    while (*text) {
        if (*pattern == '*') {
            starAt = ++pattern;
            resumeAt = text;
        } else if (*pattern == '?' || *pattern == *text) {
            ++pattern;
            ++text;
        } else if (starAt) {
            pattern = starAt;
            text = ++resumeAt;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}
