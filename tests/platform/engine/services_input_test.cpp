/*
 * Checks when input set between frames becomes visible to code that reads it, and that screen and
 * device values return what was set. InputProbe reads the input inside Update, as a script would,
 * and keeps one line per frame. Keys, buttons, touches and mouse movement need a step before they
 * show, while mouse position and device orientation are read back at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/SystemInfo.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

// Records, in each Update, what the back key and the primary button read.
class InputProbe final : public ScriptBehaviour {
    TARVIX_OBJECT(InputProbe)

public:
    std::vector<std::string> frames;
    // The words come in a fixed order and the touch count is added last, even when nothing else
    // happened, so an idle frame reads "0".
    void Update() override {
        std::string frame;
        if (Input::GetKeyDown(KeyCode::Escape)) frame += "down ";
        if (Input::GetKey(KeyCode::Escape)) frame += "held ";
        if (Input::GetKeyUp(KeyCode::Escape)) frame += "up ";
        if (Input::GetMouseButtonDown(0)) frame += "click ";
        frame += std::to_string(Input::TouchCount());
        frames.push_back(frame);
    }
};

class InputTest : public ServicesTest {};

TEST_F(InputTest, ChangesShowFromTheNextFrameAndGoneDownOnlyInIt) {
    core::Ref<InputProbe> probe = core::MakeRef<GameObject>("Keys")->AddComponent<InputProbe>();
    Step();
    Input::SetKey(static_cast<int32_t>(KeyCode::Escape), true);  // between frames
    // Setting a key does not change what the current frame reads; the change waits for the next
    // step.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::SetMouseButton(0, true);
    Input::SetTouches({Touch{.fingerId = 1, .position = {10, 20}}});
    Step();
    Step();
    // The plain number 27 is the same key as KeyCode::Escape above.
    Input::SetKey(27, false);
    Input::SetMouseButton(0, false);
    Input::SetTouches({});
    Step();
    Step();
    // One entry for each of the five steps: idle, then key, click and touch together, then only
    // held with the touch still there, then the release with no touches, then idle again. "down"
    // and "click" last a single frame.
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"0", "down held click 1", "held 1", "up 0", "0"}));
}

TEST_F(InputTest, TouchesAreReadByIndex) {
    Input::SetTouches({Touch{.fingerId = 4, .position = {1, 2}, .phase = TouchPhase::Moved}});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Valid indices run from 0 to one less than TouchCount; others throw instead of giving an
    // empty touch.
    EXPECT_THROW(Input::GetTouch(1), core::Exception);
    EXPECT_THROW(Input::GetTouch(-1), core::Exception);
}

TEST_F(InputTest, AMouseMovementShowsInTheNextFrameOnlyAndAddsUp) {
    Step();
    Input::SetMouseMovement(1.5f, -2);
    // Movements set between two frames add up per axis: 1.5 + 0.5 = 2 for x and -2 + 1 = -1 for y.
    Input::SetMouseMovement(0.5f, 1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "not before the next frame";
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 2);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), -1);
    Step();
    // Movement belongs to one frame only, so it reads 0 again without being cleared by hand.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    // An unknown axis name throws rather than reading as 0.
    EXPECT_THROW(Input::GetAxis("Horizontal"), core::Exception);
}

TEST_F(InputTest, ScreenAndDeviceStateAreWhatTheDriverSet) {
    Input::SetMousePosition({5, 6, 0});
    EXPECT_EQ(Input::MousePosition().y, 6);
    Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    // Pins the numeric value, as the check on ScreenOrientation below does.
    EXPECT_EQ(static_cast<int>(Input::GetDeviceOrientation()), 3);

    Screen::SetSize(1920, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(static_cast<int>(Screen::Orientation()), 4);
    EXPECT_THROW(Screen::SetSize(0, 1080), core::Exception);
    EXPECT_EQ(Screen::Height(), 1080);
    // The screen state is static, so the test leaves it in portrait for whatever runs next.
    Screen::SetSize(1080, 1920);
    Screen::SetOrientation(ScreenOrientation::Portrait);

    // Starts from the current description, so that only the model name differs when it is set
    // again.
    DeviceDescription device = SystemInfo::Device();
    EXPECT_GT(device.processorCount, 0);
    device.deviceModel = "Test Phone";
    SystemInfo::SetDevice(device);
    EXPECT_EQ(SystemInfo::Device().deviceModel, "Test Phone");
}

}  // namespace

TARVIX_DEFINE_TYPE(InputProbe, "Tests.InputProbe", ScriptBehaviour)

}  // namespace tarvix::engine::test
