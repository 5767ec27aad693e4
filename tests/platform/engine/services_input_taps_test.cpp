// Input changes queue up: every press and release between frames is seen, one change a frame.
#include <gmock/gmock.h>

#include "platform/engine/Input.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

// One sequence of changes and what each later frame must read. The number of expected entries also
// sets how many frames are run.
struct Tap {
    const char* name;
    std::vector<bool> changes;          // set between frame 0 and frame 1, in order
    std::vector<std::string> expected;  // per frame from 1: "held/down/up" as 0 and 1
};

class InputTapTest : public ServicesTest, public ::testing::WithParamInterface<Tap> {};

// Packs the three reads into digits for held, down and up: "110" means held and gone down in this
// frame, "001" released in this frame.
std::string Seen(int32_t code, bool mouse) {
    bool held = mouse ? Input::GetMouseButton(code) : Input::GetKey(code);
    bool down = mouse ? Input::GetMouseButtonDown(code) : Input::GetKeyDown(code);
    bool up = mouse ? Input::GetMouseButtonUp(code) : Input::GetKeyUp(code);
    return std::to_string(held) + std::to_string(down) + std::to_string(up);
}

TEST_P(InputTapTest, KeysAndButtonsShowEveryQueuedChange) {
    const Tap& tap = GetParam();
    for (bool mouse : {false, true}) {
        // Both kinds of input run within one test case, so anything left from the key round has to
        // be cleared before the mouse round.
        Input::Reset();
        for (bool held : tap.changes) {
            if (mouse) {
                Input::SetMouseButton(0, held);
            } else {
                Input::SetKey(static_cast<int32_t>(KeyCode::Escape), held);
            }
        }
        std::vector<std::string> seen;
        for (size_t frame = 0; frame < tap.expected.size(); ++frame) {
            // The step comes before the read, because queued changes show only once the next frame
            // has begun.
            Step();
            seen.push_back(Seen(mouse ? 0 : static_cast<int32_t>(KeyCode::Escape), mouse));
        }
        EXPECT_EQ(seen, tap.expected) << (mouse ? "mouse" : "key");
    }
}

// In "pressAndRelease" both changes are set before frame 1, yet frame 1 shows the press as "110",
// frame 2 the release as "001" and frame 3 nothing. A change to the state already reached takes no
// frame: the second press of "repeatedPressCountsOnce" gives no new down, and "releaseOfNothing"
// gives no up.
INSTANTIATE_TEST_SUITE_P(
    Taps, InputTapTest,
    ::testing::Values(Tap{"press", {true}, {"110", "100", "100"}},
                      Tap{"pressAndRelease", {true, false}, {"110", "001", "000"}},
                      Tap{"doubleTap", {true, false, true, false}, {"110", "001", "110", "001", "000"}},
                      Tap{"repeatedPressCountsOnce", {true, true}, {"110", "100"}},
                      Tap{"releaseOfNothing", {false}, {"000", "000"}}),
    [](const auto& info) { return std::string(info.param.name); });

using KeyCodeTest = ServicesTest;

TEST_F(KeyCodeTest, KeyCodesCoverTheKeysScriptsName) {
    const core::Type& type = core::TypeOf<KeyCode>();
    for (const char* name : {"Escape", "Return", "Space", "A", "Z", "Alpha0", "UpArrow", "F1", "Mouse0"}) {
        int64_t value = 0;
        EXPECT_TRUE(type.TryEnumValue(name, value)) << name;
    }
    // The numbers matter, since SetKey takes a plain integer and callers may pass the code
    // directly.
    EXPECT_EQ(static_cast<int32_t>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int32_t>(KeyCode::Z), 122);
}

}  // namespace
}  // namespace tarvix::engine::test
