// ImmediateGui: the engine's immediate-mode on-screen controls, recorded instead of drawn.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Rect.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Each call logs one line in RenderCalls: "GUI DrawTexture (x, y, w, h) <texture>", "GUI Button
// (x, y, w, h) <text>", "GUI Label (x, y, w, h) <text>", "GUI HorizontalSlider (x, y, w, h) <value>".
// Headless, nobody presses: tests click a button by its text or drag the next slider. Main thread
// only.
class ImmediateGui {
public:
    ImmediateGui() = delete;

    static void DrawTexture(const core::Rect& rect, Texture* texture);
    // True once for the first button with the clicked text.
    static bool Button(const core::Rect& rect, const std::string& text);
    static void Label(const core::Rect& rect, const std::string& text);
    // The dragged value clamped to left..right when a drag is pending, else `value`.
    static float HorizontalSlider(const core::Rect& rect, float value, float left, float right);

    // The next Button with this text answers true.
    static void Click(std::string text);
    // The next HorizontalSlider answers this value.
    static void DragSlider(float value);
    static void ResetForTests();
};

}  // namespace tarvix::engine
