// HeightText: cell heights kept as script texts, read back the same way in every locale.
#pragma once

#include <optional>
#include <string_view>

namespace tarvix::ui {

// The whole text as a decimal float ("80.6", " 95 "), ignoring the process locale; none when it is
// not one ("80,6", "tall", "").
std::optional<float> ParseHeightText(std::string_view text);

}  // namespace tarvix::ui
