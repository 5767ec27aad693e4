// TextFormat: parsing the items of a composite format and writing fixed-point numbers.
#include "shell/settings/TextFormat.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::shell {

namespace {

// Expands composite formats in one pass: Format copies plain characters, turns doubled braces into
// single ones and hands each item to formatItem, which picks the argument and writes it as text or
// through Fixed. Malformed input ends here in an exception, so a caller gets a complete text or
// none.
[[noreturn]] void fail() {
    throw core::Exception(core::ExceptionKind::Format, "Input string was not in a correct format.");
}

bool isNumber(const core::Var& value) {
    switch (value.Kind()) {
        case core::VarKind::SByte:
        case core::VarKind::Byte:
        case core::VarKind::Int16:
        case core::VarKind::UInt16:
        case core::VarKind::Int32:
        case core::VarKind::UInt32:
        case core::VarKind::Int64:
        case core::VarKind::UInt64:
        case core::VarKind::Single:
        case core::VarKind::Double:
            return true;
        default:
            return false;
    }
}

// The whole text must be a non-negative int. from_chars accepts a minus sign and stops at the
// first other character, so the checks on value and end are what reject "-1", "1a" and "0,5";
// overflow arrives as an error code.
int parseDigits(std::string_view text) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < 0) fail();
    return value;
}

std::string formatItem(std::string_view item, std::span<const core::Var> args) {
    const size_t colon = item.find(':');
    // Without a colon, substr takes the whole item. For "3:F0" the index is 3 and the spec "F0".
    const int index = parseDigits(item.substr(0, colon));
    if (static_cast<size_t>(index) >= args.size()) fail();
    const core::Var& value = args[static_cast<size_t>(index)];
    if (colon == std::string_view::npos) return core::Convert::ToText(value);
    const std::string_view spec = item.substr(colon + 1);
    if (spec.empty() || (spec[0] != 'F' && spec[0] != 'f') || !isNumber(value)) fail();
    // A bare F means two decimals.
    const int decimals = spec.size() == 1 ? 2 : parseDigits(spec.substr(1));
    // The limit also keeps Fixed within its 400-character buffers: a sign, 309 integer digits, a
    // point and 20 + 30 decimals make 361.
    if (decimals > 20) fail();
    return TextFormat::Fixed(core::Convert::To<double>(value), decimals);
}

}  // namespace

std::string TextFormat::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The exact decimal expansion tells a true half apart; everything else rounds correctly.
    char exact[400];
    const auto wide =
        std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, decimals + 30);
    const std::string_view digits(exact, static_cast<size_t>(wide.ptr - exact));
    const size_t point = digits.find('.');
    // Starts after the decimals that are kept and holds the 30 extra digits, so front() is valid.
    const std::string_view tail = digits.substr(point + 1 + static_cast<size_t>(decimals));
    const bool half = tail.front() == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos;
    double rounded = value;
    // to_chars rounds an exact tie to the even digit, so 2.5 with no decimals would give "2". A
    // quarter of the last kept place, added away from zero, makes it 2.75 and gives "3"; -2.5
    // likewise gives "-3".
    if (half) rounded = value + std::copysign(std::pow(10.0, -decimals) / 4, value);
    char out[400];
    const auto end = std::to_chars(out, out + sizeof out, rounded, std::chars_format::fixed, decimals);
    std::string text(out, end.ptr);
    // A result of nothing but zeros loses its sign: -0.3 with no decimals is "0", not "-0".
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
    return text;
}

std::string TextFormat::Format(std::string_view format, std::span<const core::Var> args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 >= format.size() || format[i + 1] != '}') fail();
            out += '}';
            ++i;
        } else if (c != '{') {
            out += c;
        } else if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else {
            const size_t close = format.find('}', i);
            if (close == std::string_view::npos) fail();
            out += formatItem(format.substr(i + 1, close - i - 1), args);
            // The loop's own increment then steps past the closing brace.
            i = close;
        }
    }
    return out;
}

}  // namespace tarvix::shell
