// AndroidStatusBar: the activity window's status-bar flags, system-UI visibility and colour.
#pragma once

#include <cstdint>

namespace tarvix::shell {

// Applies the states and the colour once when first touched and again on every change; changes run
// later on the activity's UI thread, each reading the values stored by then. Only the flags this
// class manages change on the window; others (keep-screen-on and the like) stay as they are.
// Nothing happens off Android. Main thread only.
class AndroidStatusBar {
public:
    enum class States : int32_t {
        Unknown = 0,
        Visible = 1,
        VisibleOverContent = 2,
        TranslucentOverContent = 3,
        Hidden = 4
    };

    static constexpr int32_t WINDOW_FLAG_FULLSCREEN = 0x400;
    static constexpr int32_t WINDOW_FLAG_FORCE_NOT_FULLSCREEN = 0x800;
    static constexpr int32_t WINDOW_FLAG_LAYOUT_IN_SCREEN = 0x100;
    static constexpr int32_t WINDOW_FLAG_TRANSLUCENT_STATUS = 0x4000000;
    static constexpr int32_t WINDOW_FLAG_TRANSLUCENT_NAVIGATION = 0x8000000;
    static constexpr int32_t WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS = static_cast<int32_t>(0x80000000u);
    // Every window flag set or cleared here: the mask of the window's flag changes.
    static constexpr int32_t kManagedWindowFlags =
        WINDOW_FLAG_FULLSCREEN | WINDOW_FLAG_FORCE_NOT_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN |
        WINDOW_FLAG_TRANSLUCENT_STATUS | WINDOW_FLAG_TRANSLUCENT_NAVIGATION |
        WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS;

    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_VISIBLE = 0;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LOW_PROFILE = 1;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_FULLSCREEN = 4;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE = 256;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 512;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 1024;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE = 2048;
    static constexpr int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;

    static constexpr uint32_t DEFAULT_BACKGROUND_COLOR = 0xFF000000u;  // opaque black, ARGB

    AndroidStatusBar() = delete;

    static States statusBarState();
    static void setStatusBarState(States state);
    static bool dimmed();
    static void setDimmed(bool value);
    static uint32_t statusBarColor();
    static void setStatusBarColor(uint32_t color);

    // The last values handed to the window.
    static int32_t flagsValue();
    static int32_t systemUiVisibilityValue();

    // Back to the state before first touch (tests).
    static void Reset();
};

}  // namespace tarvix::shell
