// The radial blur burst: its timeline over the frames, the centre on the object's screen point, the
// passes of the camera effect and the devices and scenes where nothing runs.
#include <string>
#include <vector>

#include "camera_fixture.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "world/effects/TulvoRadialBlur.hpp"
#include "world/effects/TulvoRadialBlurControl.hpp"

namespace tarvix::world {
namespace {

// Plays blur bursts in fixed time steps and checks when the blur is on, which values it holds and
// which blits it issues. A control on an effect object drives the single TulvoRadialBlur on the
// camera, writing its strength, width and centre, and the blur passes them to its material when
// the camera renders. All controls in a test share that one blur, so bursts can overlap and affect
// each other.
class RadialBlurTest : public testing::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // The size is fixed because the expected centres are fractions of it: 640 / 1280 and 360 /
        // 720 are both 0.5.
        engine::Screen::SetSize(1280, 720);
        engine::GameObject& cameraObject = object("main camera");
        camera = &add<engine::Camera>(cameraObject);
        blur = &add<TulvoRadialBlur>(cameraObject);
        blur->shader = engine::Shader::Find("Hidden/RadialBlur");
    }

    // A control on a new effect object at `position`, with straight curves from 0 to 1.
    TulvoRadialBlurControl& control(float timeStart, float duration,
                                    const core::Vector3& position = {0, 0, 10}) {
        engine::GameObject& effect = object("effect", position);
        // The object stays inactive while the component is added and filled in, so the control is
        // first enabled with its curves and times in place.
        effect.SetActive(false);
        TulvoRadialBlurControl& made = add<TulvoRadialBlurControl>(effect);
        made.blurStrengthCurve = core::Curve::Linear(0, 0, 1, 1);
        made.blurWidthCurve = core::Curve::Linear(0, 0, 1, 1);
        made.timeStart = timeStart;
        made.duration = duration;
        effect.SetActive(true);
        return made;
    }
    // Sees only the frame that Time::FrameCount() names and drops calls that are not blits, such
    // as the camera's own render.
    std::vector<std::string> blits() {
        std::vector<std::string> texts;
        for (const engine::RenderCall& call : engine::RenderCalls::FrameCalls(engine::Time::FrameCount()))
            if (call.text.starts_with("Blit")) texts.push_back(call.text);
        return texts;
    }

    engine::Camera* camera = nullptr;
    TulvoRadialBlur* blur = nullptr;
};

TEST_F(RadialBlurTest, ABurstWaitsItsDelayThenRunsUntilTheSumOfFrameTimesReachesItsDuration) {
    control(0.5f, 1);
    EXPECT_FALSE(blur->Enabled()) << "the control disables the blur when enabled";
    std::vector<float> enabledAt, factors;
    float disabledAt = -1;
    // Delay and duration end at about 1.5 s; 25 steps of 0.1 s reach 2.5 s, enough to see the blur
    // stay off.
    for (int frame = 1; frame <= 25; ++frame) {
        step(0.1);
        const float elapsed = frame * 0.1f;
        if (blur->Enabled()) {
            enabledAt.push_back(elapsed);
            // Dividing the strength by 500 and the width by 0.5 brings both back to the curve
            // value. The curves are straight, so that value is also the elapsed share of the
            // burst.
            factors.push_back(blur->blurStrength / 500);
            EXPECT_NEAR(blur->blurWidth / 0.5f, factors.back(), 1e-5);
        } else if (!enabledAt.empty() && disabledAt < 0) {
            disabledAt = elapsed;
        }
    }
    ASSERT_FALSE(enabledAt.empty());
    EXPECT_NEAR(enabledAt.front(), 0.5f, 1e-4) << "enabled in the frame the delay ends";
    EXPECT_EQ(factors.front(), 0) << "with t = 0";
    for (size_t i = 1; i < factors.size(); ++i) EXPECT_NEAR(factors[i], 0.1f * static_cast<float>(i), 1e-4);
    EXPECT_LT(factors.back(), 1);
    // Ten steps of 0.1 may add up to just under or just over 1 in floating point, so the burst
    // lasts 10 or 11 frames.
    EXPECT_GE(factors.size(), 10u);
    EXPECT_LE(factors.size(), 11u);
    EXPECT_NEAR(disabledAt - enabledAt.front(), 1.0f, 0.1001f) << "about 1.5 s after the control's enabling";
}

TEST_F(RadialBlurTest, TheFirstBurstToEndDisablesTheSharedBlur) {
    TulvoRadialBlurControl& longer = control(0, 2);
    control(0, 0.5f);
    // Six steps make 0.6 s: the burst of 0.5 s is over and has switched the blur off, while the
    // one of 2 s goes on.
    for (int frame = 0; frame < 6; ++frame) step(0.1);
    EXPECT_FALSE(blur->Enabled());
    // The strength must still grow after the blur is disabled, because the longer control keeps
    // writing to it and does not switch it on again.
    const float before = blur->blurStrength;
    step(0.1);
    EXPECT_GT(blur->blurStrength, before) << "the longer burst still drives the values";
    EXPECT_TRUE(longer.Enabled());
}

struct CentreCase {
    float x, y;
    core::Vector2 centre;
};

TEST_F(RadialBlurTest, TheCentreIsTheObjectsScreenPointOverTheScreenSize) {
    for (const CentreCase& c : {CentreCase{640, 360, {0.5f, 0.5f}}, CentreCase{320, 180, {0.25f, 0.25f}}}) {
        // The effect is placed at depth 10 under the wanted pixel, so projecting it back must give
        // that pixel: 320 / 1280 and 180 / 720 are both 0.25.
        control(0, 1, camera->ScreenToWorldPoint({c.x, c.y, 10}));
        step(0.1);
        EXPECT_NEAR(blur->center.x, c.centre.x, 1e-4) << c.x;
        EXPECT_NEAR(blur->center.y, c.centre.y, 1e-4) << c.y;
    }
}

TEST_F(RadialBlurTest, EachIterationAppliesTheMaterialOnceAndTemporariesGoBack) {
    struct Case {
        int32_t iteration;
        size_t blits;
    };
    // One iteration takes one blit and three take five: three with the material and two more
    // between them.
    for (const Case& c : {Case{1, 1}, Case{3, 5}}) {
        blur->iteration = c.iteration;
        blur->blurStrength = 3;
        // Compared with the count before the render, not with zero, so textures held elsewhere do
        // not matter.
        const int32_t outstanding = engine::RenderTexture::OutstandingCount();
        camera->Render();
        const std::vector<std::string> calls = blits();
        ASSERT_EQ(calls.size(), c.blits) << c.iteration;
        EXPECT_TRUE(calls.back().ends_with(" -> screen Hidden/RadialBlur pass -1")) << calls.back();
        EXPECT_EQ(engine::RenderTexture::OutstandingCount(), outstanding);
        EXPECT_EQ(blur->material()->GetFloat("_BlurStrength"), 3);
        EXPECT_EQ(blur->material()->GetVector("_Center"), core::Vector4(0.5f, 0.5f, 0, 0));
        // No frame passes between the cases, so the first case's blits would otherwise be counted
        // in the second.
        engine::RenderCalls::ResetForTests();
    }
}

TEST_F(RadialBlurTest, WithoutAShaderOrAnImageTheImagePassesThroughAndAMissingShaderIsLogged) {
    TulvoRadialBlur& bare = add<TulvoRadialBlur>(object("second camera"));
    step(0.1);
    EXPECT_THAT(logged(engine::LogType::Error), ::testing::Contains("shader missing!"));
    engine::RenderCalls::ResetForTests();  // drops the frame's own render
    // Without a source image either component falls back to one plain blit, whether it has a
    // shader or not.
    bare.OnRenderImage(nullptr, nullptr);
    blur->OnRenderImage(nullptr, nullptr);  // with a shader but no image
    EXPECT_EQ(blits(), (std::vector<std::string>{"Blit none -> screen", "Blit none -> screen"}));
}

TEST_F(RadialBlurTest, NothingRunsWithoutImageEffectsOrACameraBlur) {
    // Support is switched off before the control is enabled, since it is on enabling that the
    // control checks it and disables itself. The setting is global and is put back below.
    engine::ImageEffects::SetSupported(false);
    TulvoRadialBlurControl& unsupported = control(0, 1);
    EXPECT_FALSE(unsupported.Enabled());
    EXPECT_TRUE(blur->Enabled()) << "the camera's blur is left alone";
    engine::ImageEffects::SetSupported(true);
    // Now effects are supported but the camera has no blur. The control must stay enabled through
    // a step and simply hold no blur.
    engine::EngineObject::DestroyImmediate(blur);
    TulvoRadialBlurControl& none = control(0, 1);
    step(0.1);
    EXPECT_TRUE(none.Enabled());
    EXPECT_FALSE(none._radialBlur);
}

}  // namespace
}  // namespace tarvix::world
