/*
 * Serves one font name by opening four DejaVu faces on first use and keeping the font in a static
 * reference for later calls. When that font is no longer alive, the next call opens it again. A
 * failed opening is logged and leaves nothing usable behind, so each later call tries again.
 */
#include "platform/uikit/BuiltInFonts.hpp"

#include <exception>

#include "platform/engine/EngineLog.hpp"
#include "platform/uikit/FreeTypeFont.hpp"

namespace tarvix::uikit {

namespace {
constexpr std::string_view kBuiltInName = "Arial.ttf";
constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu/";

core::Ref<engine::Font> MakeBuiltIn() {
    const std::string folder = kFolder;
    FreeTypeFont::FaceFiles files{folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf",
                                  folder + "DejaVuSans-Oblique.ttf", folder + "DejaVuSans-BoldOblique.ttf"};
    return FreeTypeFont::Open(std::string(kBuiltInName), files, 14);
}
}  // namespace

engine::Font* BuiltInFonts::Get(std::string_view name) {
    // The reference is never deleted, so no destructor releases the font at program exit.
    static auto* font = new core::Ref<engine::Font>();  // main thread only
    if (name != kBuiltInName) {
        engine::EngineLog::LogError("There is no built-in font " + std::string(name));
        return nullptr;
    }
    if (engine::EngineObject::IsAlive(font->get())) return font->get();
    try {
        *font = MakeBuiltIn();
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("The built-in font did not open: ") + failure.what());
        return nullptr;
    }
    return font->get();
}

}  // namespace tarvix::uikit
