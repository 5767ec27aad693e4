/*
 * Trims blanks, then parses with std::from_chars, which never consults the locale.
 */
#include "ui/lists/HeightText.hpp"

#include <charconv>

namespace tarvix::ui {

std::optional<float> ParseHeightText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // A partial parse is refused: "80,6" stops at the comma, short of the end.
    if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace tarvix::ui
