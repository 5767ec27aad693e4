/*
 * Gives the base font its glyphless behaviour: requests do nothing, lookups fail without touching
 * the info, and both line metrics equal the pixel size.
 */
#include "platform/engine/assets/Font.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(FontStyle, "Engine.FontStyle", {"Normal", 0}, {"Bold", 1}, {"Italic", 2},
                          {"BoldAndItalic", 3})
TARVIX_DEFINE_ENGINE_TYPE(Font, "Engine.Font", EngineObject)

void Font::RequestCharacters(std::u16string_view, int32_t, FontStyle) {}

bool Font::GetCharacterInfo(char32_t, CharacterInfo&, int32_t, FontStyle) const { return false; }

int32_t Font::LineHeight(int32_t size) const { return SizeOrNominal(size); }

int32_t Font::Ascent(int32_t size) const { return SizeOrNominal(size); }

EngineEvent<Font*>& Font::TextureRebuilt() {
    // Created on first use and never deleted, so it outlives static destruction at exit.
    static auto* event = new EngineEvent<Font*>();  // main thread only
    return *event;
}

}  // namespace tarvix::engine
