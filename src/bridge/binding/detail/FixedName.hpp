// FixedName: a member name carried as a template argument, so each bound member is its own function.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tarvix::bridge::detail {

template <size_t N>
struct FixedName {
    constexpr FixedName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }

    char text[N]{};
};

}  // namespace tarvix::bridge::detail
