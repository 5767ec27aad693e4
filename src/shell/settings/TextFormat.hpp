// TextFormat: the composite formatter of the shell's texts ("{0}", "{1:F0}", "{{" and "}}").
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Var.hpp"

namespace tarvix::shell {

// Items are {index} or {index:Fn} (fixed point with n decimals, 0 <= n <= 20, halves away from
// zero); {index} writes the value's text form (core::Convert::ToText). A malformed item, an index
// without an argument or Fn of a non-number fails with a Format failure.
class TextFormat {
public:
    TextFormat() = delete;

    static std::string Format(std::string_view format, std::span<const core::Var> args);
    static std::string Format(std::string_view format, std::initializer_list<core::Var> args) {
        return Format(format, std::span<const core::Var>(args.begin(), args.size()));
    }

    // `value` with `decimals` digits after the point, a half rounded away from zero.
    static std::string Fixed(double value, int decimals);
};

}  // namespace tarvix::shell
