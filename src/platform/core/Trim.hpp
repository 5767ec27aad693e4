// Trim: text without the white space around it.
#pragma once

#include <string_view>

namespace tarvix::core {

// `text` without its leading and trailing spaces, tabs and line ends.
inline std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace tarvix::core
