#include "platform/engine/Input.hpp"

#include <string>
#include <unordered_map>

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(KeyCode, "Engine.KeyCode", {"None", 0}, {"Backspace", 8}, {"Tab", 9},
                          {"Return", 13}, {"Escape", 27}, {"Space", 32})
TARVIX_DEFINE_ENGINE_ENUM(TouchPhase, "Engine.TouchPhase", {"Began", 0}, {"Moved", 1}, {"Stationary", 2},
                          {"Ended", 3}, {"Canceled", 4})
TARVIX_DEFINE_ENGINE_ENUM(DeviceOrientation, "Engine.DeviceOrientation", {"Unknown", 0}, {"Portrait", 1},
                          {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4},
                          {"FaceUp", 5}, {"FaceDown", 6})

namespace {

// A key or button whose last change shows from `changeFrame` on.
struct ButtonState {
    bool held = false;        // from changeFrame on
    bool heldBefore = false;  // before changeFrame
    int64_t changeFrame = 0;  // first frame that sees `held`

    bool HeldIn(int64_t frame) const { return frame >= changeFrame ? held : heldBefore; }
    bool ChangedIn(int64_t frame) const { return frame == changeFrame && held != heldBefore; }

    void Set(bool nowHeld, int64_t frame) {
        if (frame < changeFrame) {
            held = nowHeld;  // the pending change of the next frame is replaced
            return;
        }
        heldBefore = held;
        held = nowHeld;
        changeFrame = frame + 1;
    }
};

using Buttons = std::unordered_map<int32_t, ButtonState>;

struct InputState {
    Buttons keys;
    Buttons mouseButtons;
    core::Vector3 mousePosition;
    std::vector<Touch> touches;      // shown up to touchesFrame
    std::vector<Touch> nextTouches;  // shown from touchesFrame on
    int64_t touchesFrame = 0;
    DeviceOrientation orientation = DeviceOrientation::Portrait;
};

InputState& State() {
    static InputState state;
    return state;
}

const ButtonState* Find(const Buttons& buttons, int32_t code) {
    auto it = buttons.find(code);
    return it == buttons.end() ? nullptr : &it->second;
}

bool Held(const Buttons& buttons, int32_t code) {
    const ButtonState* state = Find(buttons, code);
    return state && state->HeldIn(Time::FrameCount());
}

bool WentDown(const Buttons& buttons, int32_t code) {
    const ButtonState* state = Find(buttons, code);
    return state && state->held && state->ChangedIn(Time::FrameCount());
}

bool WentUp(const Buttons& buttons, int32_t code) {
    const ButtonState* state = Find(buttons, code);
    return state && !state->held && state->ChangedIn(Time::FrameCount());
}

const std::vector<Touch>& CurrentTouches() {
    InputState& state = State();
    if (Time::FrameCount() >= state.touchesFrame && state.touchesFrame != 0) {
        state.touches = std::move(state.nextTouches);
        state.nextTouches.clear();
        state.touchesFrame = 0;
    }
    return state.touches;
}

}  // namespace

bool Input::GetKey(int32_t keyCode) { return Held(State().keys, keyCode); }
bool Input::GetKeyDown(int32_t keyCode) { return WentDown(State().keys, keyCode); }
bool Input::GetKeyUp(int32_t keyCode) { return WentUp(State().keys, keyCode); }
void Input::SetKey(int32_t keyCode, bool held) { State().keys[keyCode].Set(held, Time::FrameCount()); }

bool Input::GetMouseButton(int32_t button) { return Held(State().mouseButtons, button); }
bool Input::GetMouseButtonDown(int32_t button) { return WentDown(State().mouseButtons, button); }
bool Input::GetMouseButtonUp(int32_t button) { return WentUp(State().mouseButtons, button); }

void Input::SetMouseButton(int32_t button, bool held) {
    State().mouseButtons[button].Set(held, Time::FrameCount());
}

core::Vector3 Input::MousePosition() { return State().mousePosition; }
void Input::SetMousePosition(const core::Vector3& position) { State().mousePosition = position; }

int32_t Input::TouchCount() { return static_cast<int32_t>(CurrentTouches().size()); }

Touch Input::GetTouch(int32_t index) {
    const std::vector<Touch>& touches = CurrentTouches();
    if (index < 0 || index >= static_cast<int32_t>(touches.size())) {
        throw core::Exception(core::ExceptionKind::IndexOutOfRange,
                              "touch index " + std::to_string(index) + " is outside the " +
                                  std::to_string(touches.size()) + " current touches");
    }
    return touches[static_cast<size_t>(index)];
}

void Input::SetTouches(std::vector<Touch> touches) {
    CurrentTouches();
    State().nextTouches = std::move(touches);
    State().touchesFrame = Time::FrameCount() + 1;
}

DeviceOrientation Input::GetDeviceOrientation() { return State().orientation; }
void Input::SetDeviceOrientation(DeviceOrientation orientation) { State().orientation = orientation; }

void Input::Reset() { State() = InputState{}; }

}  // namespace tarvix::engine
