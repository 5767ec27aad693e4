/*
 * Holds the size, orientation, full-screen flag and sleep timeout of the screen in one shared
 * record, which the getters and setters read and write directly. Setting one value leaves the
 * others alone.
 */
#include "platform/engine/Screen.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(ScreenOrientation, "Engine.ScreenOrientation", {"Portrait", 1},
                          {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4},
                          {"AutoRotation", 5})

namespace {

struct ScreenState {
    int32_t width = 1080;   // pixels
    int32_t height = 1920;  // pixels
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = true;                      // covers the status bar
    int32_t sleepTimeout = Screen::kNeverSleep;  // seconds, or one of the two special values
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int32_t Screen::Width() { return State().width; }
int32_t Screen::Height() { return State().height; }

void Screen::SetSize(int32_t width, int32_t height) {
    // Checked before either field is written, so a refused size such as 1920 x 0 leaves the old
    // width and height in place.
    if (width <= 0 || height <= 0) {
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            "screen size must be above zero, not " + std::to_string(width) + " x " + std::to_string(height));
    }
    State().width = width;
    State().height = height;
}

ScreenOrientation Screen::Orientation() { return State().orientation; }

int32_t Screen::SleepTimeout() { return State().sleepTimeout; }
// Takes negative values as well, because kNeverSleep is -1 and kSystemSetting is -2.
void Screen::SetSleepTimeout(int32_t seconds) { State().sleepTimeout = seconds; }
// Does not swap width and height: after a change to LandscapeLeft the start size is still 1080 x
// 1920 until SetSize is called.
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

bool Screen::FullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }

}  // namespace tarvix::engine
