/*
 * Logs each control call in RenderCalls and feeds buttons and sliders from one shared pending
 * input. Click and DragSlider each leave a single value there, replacing an earlier one, and the
 * control that uses it clears it.
 */
#include "platform/engine/ImmediateGui.hpp"

#include <algorithm>

#include "platform/engine/RenderCalls.hpp"

namespace tarvix::engine {

namespace {

struct GuiInput {
    std::optional<std::string> clicked;  // text of the button to press
    std::optional<float> dragged;        // value of the next slider
};

GuiInput& Input() {
    static auto* input = new GuiInput();  // main thread only
    return *input;
}

void Record(const char* control, const core::Rect& rect, const std::string& detail) {
    RenderCalls::Record(std::string("GUI ") + control + " " +
                        RenderCalls::Tuple(rect.x, rect.y, rect.width, rect.height) + " " + detail);
}

}  // namespace

void ImmediateGui::DrawTexture(const core::Rect& rect, Texture* texture) {
    Record("DrawTexture", rect, RenderCalls::TextureName(texture));
}

bool ImmediateGui::Button(const core::Rect& rect, const std::string& text) {
    Record("Button", rect, text);
    // An empty optional never equals a string, so without a pending click even a button with empty
    // text answers false. A button with another text leaves the click pending.
    if (Input().clicked != text) return false;
    Input().clicked.reset();
    return true;
}

void ImmediateGui::Label(const core::Rect& rect, const std::string& text) { Record("Label", rect, text); }

float ImmediateGui::HorizontalSlider(const core::Rect& rect, float value, float left, float right) {
    // Reading the drag also empties it, so the next slider keeps its own value. Only a dragged
    // value is clamped: 12 on a slider from 0 to 10 gives 10. std::clamp requires that left does
    // not exceed right.
    if (Input().dragged) value = std::clamp(*std::exchange(Input().dragged, std::nullopt), left, right);
    Record("HorizontalSlider", rect, RenderCalls::Number(value));
    return value;
}

void ImmediateGui::Click(std::string text) { Input().clicked = std::move(text); }

void ImmediateGui::DragSlider(float value) { Input().dragged = value; }

void ImmediateGui::ResetForTests() { Input() = GuiInput(); }

}  // namespace tarvix::engine
