// Screen: the size and orientation of the (headless) screen, as a driver or a test sets them.
#pragma once

#include <cstdint>

#include "platform/core/Type.hpp"

namespace tarvix::engine {

enum class ScreenOrientation : int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
TARVIX_DECLARE_TYPE(ScreenOrientation);

// A portrait phone screen of 1080 x 1920 pixels until set. Main thread only.
class Screen {
public:
    Screen() = delete;

    static int32_t Width();
    static int32_t Height();
    // Fails with argument out of range unless both are above zero.
    static void SetSize(int32_t width, int32_t height);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // Seconds of no input before the screen dims; kNeverSleep (the start value) or kSystemSetting.
    static constexpr int32_t kNeverSleep = -1;
    static constexpr int32_t kSystemSetting = -2;
    static int32_t SleepTimeout();
    static void SetSleepTimeout(int32_t seconds);
    // Whether the application covers the whole screen (status bar hidden); true until set.
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
};

}  // namespace tarvix::engine
