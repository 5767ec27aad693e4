// Input: keys, mouse buttons and position, touches and the device orientation, as a driver sets them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Type.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::engine {

// Key codes follow ASCII where a key has a character (letters are the lower-case codes); the others
// keep the engine's numbers. Escape is also the phone's back key.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Menu = 319,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};
TARVIX_DECLARE_TYPE(KeyCode);

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
TARVIX_DECLARE_TYPE(TouchPhase);

enum class DeviceOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};
TARVIX_DECLARE_TYPE(DeviceOrientation);

struct Touch {
    int32_t fingerId = 0;           // stable while the finger stays down
    core::Vector2 position{};       // screen pixels, origin bottom left
    core::Vector2 deltaPosition{};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
    int32_t tapCount = 1;
};

// What a driver sets counts from the next frame: a key set down between frames N and N+1, or during
// frame N, reads as held from frame N+1 on and as gone down (GetKeyDown) in frame N+1 only. Changes
// queue up, one shown per frame: a press and a release between two frames read as down in the next
// frame and up in the one after. The same holds for mouse buttons; the touch list shows its last
// setting from the next frame, and a mouse movement shows in the next frame only. The mouse position and the
// device orientation change at once. Main thread only.
class Input {
public:
    Input() = delete;

    static bool GetKey(KeyCode key) { return GetKey(static_cast<int32_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDown(static_cast<int32_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUp(static_cast<int32_t>(key)); }
    static bool GetKey(int32_t keyCode);
    static bool GetKeyDown(int32_t keyCode);
    static bool GetKeyUp(int32_t keyCode);
    static void SetKey(int32_t keyCode, bool held);

    // Buttons 0 (primary), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static void SetMouseButton(int32_t button, bool held);

    // Screen pixels, origin bottom left, z 0.
    static core::Vector3 MousePosition();
    static void SetMousePosition(const core::Vector3& position);

    // The axes "Mouse X" and "Mouse Y": the mouse movement of this frame, 0 in a frame without one;
    // any other name fails with an argument failure.
    static float GetAxis(std::string_view axisName);
    // The mouse movement the next frame shows on the two axes; calls before it add up.
    static void SetMouseMovement(float x, float y);

    static int32_t TouchCount();
    // Fails with index out of range outside [0, TouchCount()).
    static Touch GetTouch(int32_t index);
    // The touches of the next frame, replacing the current ones from then on.
    static void SetTouches(std::vector<Touch> touches);

    static DeviceOrientation GetDeviceOrientation();
    static void SetDeviceOrientation(DeviceOrientation orientation);

    // Releases every key, button and touch at once (tests).
    static void Reset();
};

}  // namespace tarvix::engine
