/*
 * Keeps what a driver sets and answers queries by comparing stored frame numbers with
 * Time::FrameCount(). Keys and mouse buttons share one mechanism, a queue of changes stamped with
 * the frame that shows them. Touches and mouse movement instead hold a current and a pending
 * value, and the pending one is taken over when a read or a set finds that its frame has come. No
 * step runs at the start of a frame: the queries themselves advance the shared state, so they
 * modify it and rely on a frame count that does not run backwards.
 */
#include "platform/engine/Input.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

// The table spells out names and numbers itself instead of taking them from the enum, so a key
// added to KeyCode in the header needs its pair here too.
TARVIX_DEFINE_ENGINE_ENUM(KeyCode, "Engine.KeyCode", {"None", 0}, {"Backspace", 8}, {"Tab", 9},
                          {"Return", 13}, {"Escape", 27}, {"Space", 32}, {"Delete", 127}, {"Alpha0", 48},
                          {"Alpha1", 49}, {"Alpha2", 50}, {"Alpha3", 51}, {"Alpha4", 52}, {"Alpha5", 53},
                          {"Alpha6", 54}, {"Alpha7", 55}, {"Alpha8", 56}, {"Alpha9", 57}, {"A", 97},
                          {"B", 98}, {"C", 99}, {"D", 100}, {"E", 101}, {"F", 102}, {"G", 103}, {"H", 104},
                          {"I", 105}, {"J", 106}, {"K", 107}, {"L", 108}, {"M", 109}, {"N", 110}, {"O", 111},
                          {"P", 112}, {"Q", 113}, {"R", 114}, {"S", 115}, {"T", 116}, {"U", 117}, {"V", 118},
                          {"W", 119}, {"X", 120}, {"Y", 121}, {"Z", 122}, {"UpArrow", 273},
                          {"DownArrow", 274}, {"RightArrow", 275}, {"LeftArrow", 276}, {"F1", 282},
                          {"F2", 283}, {"F3", 284}, {"F4", 285}, {"F5", 286}, {"F6", 287}, {"F7", 288},
                          {"F8", 289}, {"F9", 290}, {"F10", 291}, {"F11", 292}, {"F12", 293}, {"Menu", 319},
                          {"Mouse0", 323}, {"Mouse1", 324}, {"Mouse2", 325})
TARVIX_DEFINE_ENGINE_ENUM(TouchPhase, "Engine.TouchPhase", {"Began", 0}, {"Moved", 1}, {"Stationary", 2},
                          {"Ended", 3}, {"Canceled", 4})
TARVIX_DEFINE_ENGINE_ENUM(DeviceOrientation, "Engine.DeviceOrientation", {"Unknown", 0}, {"Portrait", 1},
                          {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4},
                          {"FaceUp", 5}, {"FaceDown", 6})

namespace {

// A key or button: the value shown before the first queued change, and the queued changes, each shown
// from its own frame on, one frame after the other.
struct ButtonState {
    struct Change {
        bool held;      // the new value
        int64_t frame;  // first frame that shows it
    };
    // With an empty queue this is simply the present value.
    bool heldBefore = false;     // before changes.front()
    // Neighbouring entries differ in value because Set ignores repeats, so each entry is a real
    // press or release.
    std::deque<Change> changes;  // frames strictly rising

    // Drops the changes that frames before `frame` have shown.
    void Catch(int64_t frame) {
        // A change stamped exactly `frame` stays queued, because ChangedIn must still compare it
        // with the old value. A query for a later frame folds it into heldBefore.
        while (!changes.empty() && changes.front().frame < frame) {
            heldBefore = changes.front().held;
            changes.pop_front();
        }
    }
    bool HeldIn(int64_t frame) {
        Catch(frame);
        // After Catch the front entry belongs to this frame or a later one. A later one must not
        // show yet, so the old value still counts.
        return !changes.empty() && changes.front().frame == frame ? changes.front().held : heldBefore;
    }
    bool ChangedIn(int64_t frame) {
        Catch(frame);
        return !changes.empty() && changes.front().frame == frame && changes.front().held != heldBefore;
    }
    void Set(bool nowHeld, int64_t frame) {
        Catch(frame + 1);
        // Compares with the last queued value, not the visible one: a release that follows a press
        // not yet shown is still a change and gets queued, while a second press is dropped.
        bool last = changes.empty() ? heldBefore : changes.back().held;
        if (nowHeld == last) return;
        // A change shows in the next frame at the earliest and at least one frame after the change
        // queued before it. A press and a release both set in frame 10 show in frames 11 and 12.
        int64_t shows = changes.empty() ? frame + 1 : std::max(frame + 1, changes.back().frame + 1);
        changes.push_back({nowHeld, shows});
    }
};

using Buttons = std::unordered_map<int32_t, ButtonState>;

struct InputState {
    Buttons keys;
    Buttons mouseButtons;
    core::Vector3 mousePosition;
    std::vector<Touch> touches;      // shown up to touchesFrame
    std::vector<Touch> nextTouches;  // shown from touchesFrame on
    // 0 means that no list is pending. SetTouches stores the frame count plus one, so a real entry
    // is above 0 as long as frame counts are not negative.
    int64_t touchesFrame = 0;
    core::Vector2 movement;  // mouse movement shown in movementFrame
    int64_t movementFrame = -1;
    core::Vector2 nextMovement;  // shown in nextMovementFrame, -1 while none is set
    int64_t nextMovementFrame = -1;
    DeviceOrientation orientation = DeviceOrientation::Portrait;
};

InputState& State() {
    static InputState state;
    return state;
}

// Looks up without inserting, so asking about a key that was never set adds no entry and reads as
// neither held, gone down nor gone up.
ButtonState* Find(Buttons& buttons, int32_t code) {
    auto it = buttons.find(code);
    return it == buttons.end() ? nullptr : &it->second;
}

bool Held(Buttons& buttons, int32_t code) {
    ButtonState* state = Find(buttons, code);
    return state && state->HeldIn(Time::FrameCount());
}

bool WentDown(Buttons& buttons, int32_t code) {
    ButtonState* state = Find(buttons, code);
    int64_t frame = Time::FrameCount();
    // ChangedIn finds the flip and HeldIn its direction. A press set in frame 5 answers true in
    // frame 6; in frame 7 it has been folded into heldBefore, so the key is still held but no
    // longer changed.
    return state && state->ChangedIn(frame) && state->HeldIn(frame);
}

bool WentUp(Buttons& buttons, int32_t code) {
    ButtonState* state = Find(buttons, code);
    int64_t frame = Time::FrameCount();
    return state && state->ChangedIn(frame) && !state->HeldIn(frame);
}

const std::vector<Touch>& CurrentTouches() {
    InputState& state = State();
    // Also takes over a list whose frame passed without a read. The list then stays as it is,
    // phases included, until another one replaces it.
    if (Time::FrameCount() >= state.touchesFrame && state.touchesFrame != 0) {
        state.touches = std::move(state.nextTouches);
        state.nextTouches.clear();
        state.touchesFrame = 0;
    }
    return state.touches;
}

// The mouse movement of the current frame, after taking over one set for it.
core::Vector2 CurrentMovement() {
    InputState& state = State();
    const int64_t frame = Time::FrameCount();
    // The movement keeps the frame it was meant for. If it was set in frame 5 and first read in
    // frame 8, movementFrame becomes 6, and the comparison below returns zero instead of showing
    // it late.
    if (state.nextMovementFrame != -1 && frame >= state.nextMovementFrame) {
        state.movement = state.nextMovement;
        state.movementFrame = state.nextMovementFrame;
        // Must be cleared, since SetMouseMovement adds to this value.
        state.nextMovement = {};
        state.nextMovementFrame = -1;
    }
    return state.movementFrame == frame ? state.movement : core::Vector2{};
}

}  // namespace

bool Input::GetKey(int32_t keyCode) { return Held(State().keys, keyCode); }
bool Input::GetKeyDown(int32_t keyCode) { return WentDown(State().keys, keyCode); }
bool Input::GetKeyUp(int32_t keyCode) { return WentUp(State().keys, keyCode); }
// The first call for a key creates its entry as not held, so releasing a key that was never
// pressed queues nothing.
void Input::SetKey(int32_t keyCode, bool held) { State().keys[keyCode].Set(held, Time::FrameCount()); }

bool Input::GetMouseButton(int32_t button) { return Held(State().mouseButtons, button); }
bool Input::GetMouseButtonDown(int32_t button) { return WentDown(State().mouseButtons, button); }
bool Input::GetMouseButtonUp(int32_t button) { return WentUp(State().mouseButtons, button); }

void Input::SetMouseButton(int32_t button, bool held) {
    State().mouseButtons[button].Set(held, Time::FrameCount());
}

core::Vector3 Input::MousePosition() { return State().mousePosition; }
void Input::SetMousePosition(const core::Vector3& position) { State().mousePosition = position; }

float Input::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse X") return CurrentMovement().x;
    if (axisName == "Mouse Y") return CurrentMovement().y;
    throw core::Exception(core::ExceptionKind::Argument,
                          "Input Axis " + std::string(axisName) + " is not setup.");
}

void Input::SetMouseMovement(float x, float y) {
    // Takes over a movement that is already due before adding a new one. Without this, a movement
    // set in frame 6 would be added to the one meant for frame 6 instead of starting the sum for
    // frame 7.
    CurrentMovement();
    InputState& state = State();
    // A pending frame number is kept, so (2, 0) and (1, 3) both set in frame 5 show together as
    // (3, 3) in frame 6.
    if (state.nextMovementFrame == -1) state.nextMovementFrame = Time::FrameCount() + 1;
    state.nextMovement += core::Vector2{x, y};
}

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
    // Moves a list that is already due into view before the pending one is overwritten; otherwise
    // a list set in frame 5 and still unread in frame 6 would be lost. Of two lists set in the
    // same frame, the last one wins.
    CurrentTouches();
    State().nextTouches = std::move(touches);
    State().touchesFrame = Time::FrameCount() + 1;
}

DeviceOrientation Input::GetDeviceOrientation() { return State().orientation; }
void Input::SetDeviceOrientation(DeviceOrientation orientation) { State().orientation = orientation; }

// Drops queued changes along with the held state, so no key reads as gone up afterwards. The mouse
// position and orientation return to their defaults as well.
void Input::Reset() { State() = InputState{}; }

}  // namespace tarvix::engine
