// BuiltInFonts: the fonts the engine ships, found by their resource name.
#pragma once

#include <string_view>

#include "platform/engine/assets/Font.hpp"

namespace tarvix::uikit {

// "Arial.ttf" is the built-in font: DejaVu Sans from the system's fonts (the Debian package
// fonts-dejavu-core), with its bold, oblique and bold-oblique faces for the styles, nominal size 14.
// It is made on first use and shared. Main thread only.
class BuiltInFonts {
public:
    BuiltInFonts() = delete;

    // Null, with the reason logged as an error, for an unknown name or when the font files are missing.
    static engine::Font* Get(std::string_view name);
};

}  // namespace tarvix::uikit
