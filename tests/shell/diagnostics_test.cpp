// The log-console model, the frame-rate meter and the frame components.
#include "shell/diagnostics/Diagnostics.hpp"

#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Time.hpp"
#include "shell/diagnostics/FPSUtil.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

class DiagnosticsTest : public ShellFixture {
protected:
    // Looked up by name on each call; the tests add components to the result directly, so the
    // object must already exist.
    engine::GameObject* host() { return engine::GameObject::Find("GameManager"); }
};

TEST_F(DiagnosticsTest, TheConsoleKeepsTheLastTwoHundredCapturedEntries) {
    auto* console = host()->AddComponent<Diagnostics>().get();
    frames(1);
    // catchInfo acts at capture, so "dropped" is never stored. showInfo, used further down, only
    // filters what VisibleEntries returns.
    console->catchInfo = false;
    engine::EngineLog::Log("dropped");
    console->catchInfo = true;
    engine::EngineLog::Write(engine::LogType::Error, "broken", "at main");
    for (int i = 0; i < 250; ++i) engine::EngineLog::Log("line " + std::to_string(i));
    ASSERT_EQ(console->logEntries().size(), 200u);
    EXPECT_EQ(console->logEntries().front().text, "line 50\n");
    EXPECT_EQ(console->TotalLabel(), "Total 200 logs");
    // The error has already been pushed out, so with info hidden this warning is the only visible
    // entry.
    engine::EngineLog::LogWarning("careful");
    console->showInfo = false;
    ASSERT_EQ(console->VisibleEntries().size(), 1u);
    EXPECT_EQ(console->VisibleEntries()[0]->text, "careful\n");
    console->Clear();
    EXPECT_EQ(console->TotalLabel(), "Total 0 logs");
    engine::EngineObject::DestroyImmediate(console);
    // Logging once more checks that the destroyed console is no longer called; the test passes by
    // getting through this line.
    engine::EngineLog::Log("after the console");
}

TEST_F(DiagnosticsTest, FrameRateIsTwiceTheFramesOfHalfASecond) {
    host()->AddComponent<FPSUtil>();
    int reported = -1;
    FPSUtil::fCallBack = [&](int32_t fps) { reported = fps; };
    frames(70);  // two periods at 64 frames a second: the second counts 32 frames
    EXPECT_EQ(FPSUtil::GetCurFps(), 64);
    // 3840 frames at 64 a second are 60 s, so together with the 70 before them the callback's
    // period is certain to be passed.
    for (int i = 0; i < 64 * 60; ++i) frames(1);
    EXPECT_EQ(reported, 64) << "the callback every 60 s of frame time";
    // The static callback refers to the local variable and must not outlive it.
    FPSUtil::fCallBack = nullptr;
}

TEST_F(DiagnosticsTest, ForceFpsAndCheckFrame) {
    // A start value other than 60 makes the change by ForceFps visible.
    engine::Time::SetTargetFrameRate(30);
    host()->AddComponent<ForceFps>();
    auto* check = host()->AddComponent<CheckFrame>().get();
    // CheckFrame survives the first frame and is gone after the second, so from then on the raw
    // pointer must not be used; the weak reference can still be asked.
    core::WeakRef<CheckFrame> watch(check);
    frames(1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_TRUE(engine::EngineObject::IsAlive(check));
    frames(1);
    EXPECT_FALSE(engine::EngineObject::IsAlive(watch.Lock().get()));
}

// Nothing in the client refers to these components: a scene or a template names them.
TEST_F(DiagnosticsTest, ATemplatePlacesTheDiagnosticsComponentsByName) {
    core::Ref<engine::ObjectTemplate> meters = engine::ObjectTemplate::Parse(
        "object Meters\n  component FPSUtil\n  component ForceFps\n  component CheckFrame\n"
        "  component Diagnostics\n",
        "debug/meters.tmpl");
    core::Ref<engine::GameObject> placed = meters->Create();
    for (const core::Type* type : {&FPSUtil::StaticType(), &ForceFps::StaticType(), &CheckFrame::StaticType(),
                                   &Diagnostics::StaticType()})
        EXPECT_NE(placed->GetComponent(*type), nullptr) << type->FullName();
    // The clock is moved by hand because frames() runs at 64 a second. Forty steps last 1.25 s and
    // so cover two full half-second periods of 16 frames, and 16 doubled is 32.
    for (int i = 0; i < 40; ++i) {  // 32 frames a second: the placed meter measures them
        clock->Advance(1.0 / 32);
        engine::FrameLoop::Step();
    }
    EXPECT_EQ(FPSUtil::GetCurFps(), 32);
}

}  // namespace
}  // namespace tarvix::shell::testing
