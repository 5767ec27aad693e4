// AndroidStatusBar: working out the flags and handing them to the window on the UI thread.

#include "shell/device/AndroidStatusBar.hpp"

#include "platform/device/JavaBridge.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {
namespace {

using States = AndroidStatusBar::States;

// Turns the wanted status-bar state, dimming and colour into window flags and system-UI visibility
// bits and hands them to the activity's window. The getters and setters of these settings go
// through Touched, which applies the current values on first use; a setter then stores a changed
// value and applies it again. One static record holds the settings and the last values sent. The
// callbacks queued for the UI thread read that record when they run, so several quick changes end
// with the newest value. Reset restores the record's defaults, which makes the next access apply
// them afresh.
struct StatusBarState {
    bool touched = false;                                                  // first touch applied
    States statusBarState = States::Unknown;                               // _statusBarState
    uint32_t statusBarColor = AndroidStatusBar::DEFAULT_BACKGROUND_COLOR;  // _statusBarColor
    bool isStatusBarTranslucent = false;                                   // _isStatusBarTranslucent
    bool dimmed = false;                                                   // _dimmed
    int32_t flagsValue = 0;                                                // last flags sent
    int32_t systemUiVisibilityValue = 0;                                   // last visibility sent
};

StatusBarState& State() {
    static StatusBarState state;
    return state;
}

bool OnAndroid() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }

device::JavaObject Window() {
    return AsObject(SafeCall(SafeCurrentActivity(), "getWindow", {}, device::JavaType::Object));
}

// Works out both words from nothing each time and sends a word only when it differs from the one
// last sent. For VisibleOverContent with the default colour, flags become 0x800 | 0x100 = 0x900
// and visibility 1024, or 1025 when dimmed.
void ApplyStates() {
    if (!OnAndroid()) return;
    StatusBarState& state = State();
    int32_t visibility = state.dimmed ? AndroidStatusBar::VIEW_SYSTEM_UI_FLAG_LOW_PROFILE : 0;
    int32_t flags = state.statusBarColor != AndroidStatusBar::DEFAULT_BACKGROUND_COLOR
                        ? AndroidStatusBar::WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS
                        : 0;
    switch (state.statusBarState) {
        case States::Visible:
            state.isStatusBarTranslucent = false;
            flags |= AndroidStatusBar::WINDOW_FLAG_FORCE_NOT_FULLSCREEN;
            break;
        case States::VisibleOverContent:
            state.isStatusBarTranslucent = false;
            flags |= AndroidStatusBar::WINDOW_FLAG_FORCE_NOT_FULLSCREEN |
                     AndroidStatusBar::WINDOW_FLAG_LAYOUT_IN_SCREEN;
            visibility |= AndroidStatusBar::VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
            break;
        case States::TranslucentOverContent:
            state.isStatusBarTranslucent = true;
            flags |= AndroidStatusBar::WINDOW_FLAG_FORCE_NOT_FULLSCREEN |
                     AndroidStatusBar::WINDOW_FLAG_LAYOUT_IN_SCREEN |
                     AndroidStatusBar::WINDOW_FLAG_TRANSLUCENT_STATUS;
            visibility |= AndroidStatusBar::VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
            break;
        case States::Hidden:
            flags |=
                AndroidStatusBar::WINDOW_FLAG_FULLSCREEN | AndroidStatusBar::WINDOW_FLAG_LAYOUT_IN_SCREEN;
            // Hidden does not set the translucent mark itself but keeps what the state before it
            // left. Going from TranslucentOverContent to Hidden gives 0x4000500, while going from
            // Visible to Hidden gives 0x500.
            if (state.isStatusBarTranslucent) flags |= AndroidStatusBar::WINDOW_FLAG_TRANSLUCENT_STATUS;
            break;
        // Adds no flags, so with the default colour and no dimming both words stay 0, equal to the
        // starting values, and nothing is queued.
        case States::Unknown:
            break;
    }
    if (engine::Screen::FullScreen()) engine::Screen::SetFullScreen(false);
    if (flags != state.flagsValue) {
        // Stored before the call is queued, because the lambda captures nothing and reads the
        // value back from State().
        state.flagsValue = flags;
        device::JavaBridge::Current().RunOnUiThread([] {
            // The second argument is the mask: a managed bit missing from the flags is cleared on
            // the window, and bits outside the mask are left alone.
            SafeCall(Window(), "setFlags", {State().flagsValue, AndroidStatusBar::kManagedWindowFlags},
                     device::JavaType::Void);
        });
    }
    if (visibility != state.systemUiVisibilityValue) {
        state.systemUiVisibilityValue = visibility;
        device::JavaBridge::Current().RunOnUiThread([] {
            device::JavaObject decor =
                AsObject(SafeCall(Window(), "getDecorView", {}, device::JavaType::Object));
            SafeCall(decor, "setSystemUiVisibility", {State().systemUiVisibilityValue},
                     device::JavaType::Void);
        });
    }
}

void ApplyColor() {
    if (!OnAndroid()) return;
    device::JavaBridge::Current().RunOnUiThread([] {
        // Java's int is signed, so the ARGB value is passed with the same bits: 0xFF000000 goes
        // over as -16777216.
        SafeCall(Window(), "setStatusBarColor", {static_cast<int32_t>(State().statusBarColor)},
                 device::JavaType::Void);
    });
}

// Off Android the touch is still recorded, but both apply calls return at once, so the setters
// only store their values there.
StatusBarState& Touched() {
    StatusBarState& state = State();
    if (!state.touched) {
        state.touched = true;
        ApplyStates();
        ApplyColor();
    }
    return state;
}

}  // namespace

AndroidStatusBar::States AndroidStatusBar::statusBarState() { return Touched().statusBarState; }

void AndroidStatusBar::setStatusBarState(States value) {
    StatusBarState& state = Touched();
    if (state.statusBarState == value) return;
    state.statusBarState = value;
    ApplyStates();
}

bool AndroidStatusBar::dimmed() { return Touched().dimmed; }

void AndroidStatusBar::setDimmed(bool value) {
    StatusBarState& state = Touched();
    if (state.dimmed == value) return;
    state.dimmed = value;
    ApplyStates();
}

uint32_t AndroidStatusBar::statusBarColor() { return Touched().statusBarColor; }

void AndroidStatusBar::setStatusBarColor(uint32_t color) {
    StatusBarState& state = Touched();
    if (state.statusBarColor == color) return;
    state.statusBarColor = color;
    ApplyColor();
    // The flags depend on the colour too: leaving the default black adds the flag for drawing the
    // bar backgrounds, and returning to it takes the flag away.
    ApplyStates();
}

int32_t AndroidStatusBar::flagsValue() { return State().flagsValue; }

int32_t AndroidStatusBar::systemUiVisibilityValue() { return State().systemUiVisibilityValue; }

void AndroidStatusBar::Reset() { State() = StatusBarState{}; }

}  // namespace tarvix::shell
