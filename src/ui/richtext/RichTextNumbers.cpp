// RichTextNumbers: integer, decimal and hex readings over UTF-16 units, without allocating.
#include "ui/richtext/RichTextNumbers.hpp"

#include <cmath>
#include <limits>

#include "platform/core/Utf8.hpp"

namespace tarvix::ui::richtext {

namespace {

// Besides the plain space, units 9 to 13 (tab to carriage return) and the no-break space 0xA0
// count as space; other Unicode spaces stay in the text and make a reading fail.
bool IsSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0xA0; }
bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Takes a leading sign; true for a minus.
bool TakeSign(std::u16string_view& text) {
    if (text.empty() || (text.front() != u'+' && text.front() != u'-')) return false;
    const bool negative = text.front() == u'-';
    text.remove_prefix(1);
    return negative;
}

std::optional<int> HexValue(char16_t unit) {
    if (IsDigit(unit)) return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::u16string_view text) {
    text = Trimmed(text);
    const bool negative = TakeSign(text);
    // Catches an empty text as well as a lone sign. A space between sign and digits, as in "- 5",
    // fails in the loop instead.
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char16_t unit : text) {
        if (!IsDigit(unit)) return std::nullopt;
        value = value * 10 + (unit - u'0');
        // The sign is not applied yet, so the bound is one past the int32 maximum: the digits
        // 2147483648 pass here for "-2147483648" and are refused below without the minus. Checking
        // after each digit also keeps the int64 from overflowing, however long the text is.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> ParseDecimal(std::u16string_view text) {
    text = Trimmed(text);
    const bool negative = TakeSign(text);
    double value = 0;
    double scale = 1;
    bool digits = false;
    bool fraction = false;
    for (char16_t unit : text) {
        // A second point fails this test, is no digit either, and so ends the reading with
        // nothing.
        if (unit == u'.' && !fraction) {
            fraction = true;
        } else if (IsDigit(unit)) {
            digits = true;
            // For "12.5" the value is 12 at the point, then scale becomes 0.1 and the result is 12
            // + 5 * 0.1.
            if (fraction) scale /= 10;
            value = fraction ? value + (unit - u'0') * scale : value * 10 + (unit - u'0');
        } else {
            return std::nullopt;
        }
    }
    // Refuses "", "-" and ".", but "5." and ".5" pass. The value is still without its sign, so one
    // upper bound limits both directions.
    if (!digits || !std::isfinite(value) || value > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(negative ? -value : value);
}

std::optional<uint8_t> ParseHexByte(char16_t high, char16_t low) {
    const std::optional<int> h = HexValue(high), l = HexValue(low);
    if (!h || !l) return std::nullopt;
    return static_cast<uint8_t>(*h * 16 + *l);
}

void FormatKey(std::string& key, std::string_view format, std::u16string_view argument) {
    constexpr std::string_view kPlace = "{0}";
    // The key is emptied first, so neither format nor argument may view its storage.
    key.clear();
    size_t from = 0;
    for (size_t at = format.find(kPlace); at != std::string_view::npos; at = format.find(kPlace, from)) {
        key.append(format, from, at - from);
        core::utf8::AppendUtf16(key, argument);
        // The search goes on in the format, not in the key, so a "{0}" inside the argument is
        // copied as it stands.
        from = at + kPlace.size();
    }
    key.append(format, from);
}

}  // namespace tarvix::ui::richtext
