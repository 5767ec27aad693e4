// HeightText: cell heights kept as script values, read back the same way in every locale.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Var.hpp"

namespace tarvix::ui {

// The whole text as a decimal float ("80.6", " 95 "), ignoring the process locale; none when it is
// not one ("80,6", "tall", "").
std::optional<float> ParseHeightText(std::string_view text);

// A value read as text and then parsed as above; none for null.
std::optional<float> ParseHeight(const core::Var& value);

}  // namespace tarvix::ui
