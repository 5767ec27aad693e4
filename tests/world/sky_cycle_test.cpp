// The sky cycle: the blend position on the ring, the blended sky material, the hand-offs to the linked
// components, the weather tween and positions off the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "world/lighting/SkyCtrl.hpp"

namespace tarvix::world {
namespace {

using testing::Near;

// Drives SkyCtrl on a dome object over a small ring of made-up sections and checks what it writes.
// A test builds the ring, calls StartRender, sets the position t and then lets UpdateSky or a
// frame apply it. The expected numbers follow from the section index, since section i holds i or a
// multiple of it in its fields. The sections vector shares its objects with the array given to the
// sky, so a test can change a section after the ring is built.
class SkyCycleTest : public testing::LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        dome = core::MakeRef<engine::GameObject>("dome");
        domeRenderer = dome->AddComponent<engine::MeshRenderer>();
        sky = dome->AddComponent<SkyCtrl>();
    }
    // Section i: "_SkyCtrl" i, "_SkyColorTop" (i, 0, 0, 1), cloud colour (0, i, 0, 1) with its own
    // texture, clouds on in the odd sections, sun mark "open" in section 1.
    void Ring(int32_t count) {
        // Each call hands the sky a new array but appends to the sections vector. A test that
        // builds a second ring clears the vector first, or its indices would still point at the
        // old sections.
        sky->datas = core::MakeRef<SkyCtrl::Sections>(count);
        for (int32_t i = 0; i < count; ++i) {
            auto section = core::MakeRef<SectionData>();
            section->mat = core::MakeRef<engine::Material>(engine::Shader::Find("Sky"));
            const auto f = static_cast<float>(i);
            section->mat->SetFloat("_SkyCtrl", f);
            section->mat->SetColor("_SkyColorTop", {f, 0, 0, 1});
            section->mat->SetColor("_ClondColor", {0, f, 0, 1});
            section->mat->SetTexture("_CloundTex",
                                     core::MakeRef<engine::Texture2D>(1, 1, "cloud" + std::to_string(i)));
            section->mat->SetVector("_CloundTex_ST", {f, f, 0, 0});
            if (i % 2 == 1) section->mat->EnableKeyword("_CLOUND");
            if (i == 1) section->mat->EnableKeyword("_SUNMARK_OPEN");
            section->LightPower = f;
            section->startDistance = 100 * f;
            section->color = {f, f, f, 1};
            section->sun = {0, 10 * f, 0};
            sections.push_back(section);
            (*sky->datas)[i] = section;
        }
    }
    // Dereferences without a check, so a position must have been applied first. Tests assert
    // SkyMaterial() where it could still be null.
    engine::Material& Sky() const { return *sky->SkyMaterial(); }

    core::Ref<engine::GameObject> dome;
    core::Ref<engine::MeshRenderer> domeRenderer;
    core::Ref<SkyCtrl> sky;
    std::vector<core::Ref<SectionData>> sections;
};

// The position times the section count gives the section and the fraction within it. For 3
// sections at 0.99 that is 2.97: index1 is 2, t1 is 0.97 and index2 wraps to 0. For 4 sections at
// 1.125 it is 4.5, a full turn and a half, so section 0 at 0.5. At -0.25 with 2 sections it is
// -0.5, which stays in section 0 with a negative t1.
TEST_F(SkyCycleTest, TheBlendPositionOnTheRing) {
    struct Case {
        int32_t sections;
        float t;
        int32_t index1, index2;
        float t1;
    };
    for (const Case& c :
         {Case{2, 0.25f, 0, 1, 0.5f}, Case{3, 0.99f, 2, 0, 0.97f}, Case{2, 0.75f, 1, 0, 0.5f},
          Case{4, 1.0f, 0, 1, 0}, Case{4, 1.125f, 0, 1, 0.5f}, Case{2, -0.25f, 0, 1, -0.5f}}) {
        SCOPED_TRACE(::testing::Message() << c.sections << " sections at " << c.t);
        sections.clear();
        Ring(c.sections);
        sky->StartRender();
        sky->t = c.t;
        sky->UpdateSky();
        EXPECT_EQ(sky->index1, c.index1);
        EXPECT_EQ(sky->index2, c.index2);
        EXPECT_NEAR(sky->t1, c.t1, 1e-4);
        EXPECT_NEAR(sky->smoonthT, SkyCtrl::smoothstep(c.t1), 1e-6);
    }
}

TEST_F(SkyCycleTest, TheSkyMaterialBlendsLerpsAndTakesTheNearestSection) {
    Ring(2);
    // 0.25 times 2 sections gives t1 0.5, and an exact tie counts as section 1.
    sky->t = 0.25f;  // half-way: nearest is section 1
    sky->StartRender();
    frames(1);
    ASSERT_TRUE(sky->SkyMaterial());
    EXPECT_EQ(domeRenderer->SharedMaterial(), sky->SkyMaterial());
    EXPECT_FLOAT_EQ(Sky().GetFloat("_SkyCtrl"), 0.5f);
    EXPECT_TRUE(Near(Sky().GetColor("_SkyColorTop"), core::Color(0.5f, 0, 0, 1)));
    // Cloud colour, texture and keywords can't be blended like the floats, so they jump to the
    // other section at the midpoint. The alpha is 0 there, which hides the jump.
    EXPECT_TRUE(Near(Sky().GetColor("_ClondColor"), core::Color(0, 1, 0, 0)));  // section 1, faded out
    EXPECT_EQ(Sky().GetTexture("_CloundTex")->Name(), "cloud1");
    EXPECT_EQ(Sky().GetVector("_CloundTex_ST"), core::Vector4(1, 1, 0, 0));
    EXPECT_TRUE(Sky().IsKeywordEnabled("_CLOUND"));
    EXPECT_TRUE(Sky().IsKeywordEnabled("_SUNMARK_OPEN"));
    EXPECT_FALSE(Sky().IsKeywordEnabled("_SUNMARK_INV"));

    sky->t = 0.05f;  // t1 0.1: nearest is section 0, clouds back at full strength 0.2 from the midpoint
    frames(1);
    EXPECT_TRUE(Near(Sky().GetColor("_ClondColor"), core::Color(0, 0, 0, 1)));
    EXPECT_FALSE(Sky().IsKeywordEnabled("_CLOUND"));
    // Section 0 sets no sun mark keyword at all, and the sky then turns on the INV one.
    EXPECT_TRUE(Sky().IsKeywordEnabled("_SUNMARK_INV"));
    EXPECT_FALSE(Sky().IsKeywordEnabled("_SUNMARK_OPEN"));
    EXPECT_FALSE(Sky().IsKeywordEnabled("_SUNMARK_NONE"));
    // Full strength is reached 0.2 away from the midpoint, so 0.1 / 0.2 gives an alpha of 0.5.
    sky->t = 0.2f;  // t1 0.4: a distance of 0.1 from the midpoint, half the fade
    frames(1);
    EXPECT_NEAR(Sky().GetColor("_ClondColor").a, 0.5f, 1e-5);
}

TEST_F(SkyCycleTest, TheLinkedComponentsTakeTheBlendedValues) {
    Ring(2);
    auto links = core::MakeRef<engine::GameObject>("links");
    sky->sh9Ctrl = links->AddComponent<SetGlobalSH9>();
    sky->fog = links->AddComponent<ExponentialHeightFogCtrl>();
    sky->lensflare = links->AddComponent<LensFare>();
    sky->mainLight = links->AddComponent<engine::Light>();
    sky->fxmat = core::MakeRef<engine::Material>(engine::Shader::Find("Fx"));
    auto waterObject = core::MakeRef<engine::GameObject>("water");
    sky->water = waterObject->AddComponent<engine::MeshRenderer>();
    auto waterOwn = core::MakeRef<engine::Material>(engine::Shader::Find("Water"));
    sky->water->SetSharedMaterial(waterOwn);
    // Only section 1 is changed. Section 0 keeps its default, which the result (s, s, 1, 1) below
    // shows to be (0, 0, 1, 1).
    sections[1]->waterButtonColor = {1, 1, 1, 1};
    frames(1);
    sky->t = 0.125f;  // t1 0.25, smoothed 0.15625
    sky->StartRender();
    sky->UpdateSky();
    // Colours blend with the smoothed fraction: 3 · 0.0625 − 2 · 0.015625 = 0.15625.
    const float s = SkyCtrl::smoothstep(0.25f);
    EXPECT_TRUE(Near(sky->sh9Ctrl->GlobalTotalColor, core::Color(s, s, s, 1)));
    EXPECT_TRUE(Near(engine::ShaderGlobals::GetColor("GlobalTotalColor"), core::Color(s, s, s, 1)));
    // Distance, sun angle and light power use the plain fraction 0.25 instead: 100 · 0.25 = 25, 10
    // · 0.25 = 2.5 and 1 · 0.25.
    EXPECT_FLOAT_EQ(sky->fog->startDistance, 25);
    EXPECT_TRUE(Near(sky->lensflare->sun, core::Vector3(0, 2.5f, 0)));
    EXPECT_EQ(sky->lensflare->indexs.get(), sections[0]->indexs.get());  // shared, not copied
    EXPECT_FLOAT_EQ(sky->mainLight->Intensity(), 0.25f);
    EXPECT_TRUE(Near(sky->fxmat->GetColor("_TintColor"), core::Color(0, 0, 1, 1)));
    // The blended colour goes to a copy of the material, so the water's own material asset stays
    // unchanged and can be put back later.
    engine::Material* waterCopy = sky->water->SharedMaterial();
    EXPECT_NE(waterCopy, waterOwn.get());
    EXPECT_TRUE(Near(waterCopy->GetColor("_ButtonColor"), core::Color(s, s, 1, 1)));

    // Disabling undoes the takeover: the dome shows the first section's material, the water gets
    // its own one back and the blended material is dropped.
    sky->SetEnabled(false);
    EXPECT_EQ(domeRenderer->SharedMaterial(), sections[0]->mat.get());
    EXPECT_EQ(sky->water->SharedMaterial(), waterOwn.get());
    EXPECT_FALSE(sky->SkyMaterial());
}

// The water hand-off depends on the lensflare link. Without it the renderer keeps its own
// material, and no colour is written into that material either.
TEST_F(SkyCycleTest, WaterWithoutAFlareIsNeverTouched) {
    Ring(2);
    auto waterOwn = core::MakeRef<engine::Material>(engine::Shader::Find("Water"));
    sky->water = core::MakeRef<engine::GameObject>("water")->AddComponent<engine::MeshRenderer>();
    sky->water->SetSharedMaterial(waterOwn);
    sky->StartRender();
    sky->t = 0.3f;
    frames(2);
    EXPECT_EQ(sky->water->SharedMaterial(), waterOwn.get());
    EXPECT_FALSE(waterOwn->HasProperty("_ButtonColor"));
}

TEST_F(SkyCycleTest, AnUnchangedPositionAppliesOnlyAgainAfterADisableAndEnable) {
    Ring(2);
    sky->StartRender();
    sky->t = 0.25f;
    frames(1);
    // 42 is a marker no blend of this ring yields. It survives the next frame only if the sky
    // skips a position equal to pre_t.
    Sky().SetFloat("_SkyCtrl", 42);
    frames(1);
    EXPECT_FLOAT_EQ(Sky().GetFloat("_SkyCtrl"), 42);
    sky->SetEnabled(false);
    sky->SetEnabled(true);
    // No frame runs in between: enabling itself applies the position again, on a fresh material.
    EXPECT_FLOAT_EQ(Sky().GetFloat("_SkyCtrl"), 0.5f);
    sky->StopRender();
    sky->t = 0.3f;
    frames(1);
    // After StopRender a new t is not picked up, so pre_t keeps the last applied position.
    EXPECT_FLOAT_EQ(sky->pre_t, 0.25f);
}

TEST_F(SkyCycleTest, MissingPiecesMakeTheUpdateANoOp) {
    sky->StartRender();
    sky->t = 0.5f;
    frames(1);  // no sections
    Ring(1);
    frames(1);  // one section
    EXPECT_FALSE(sky->SkyMaterial());
    // Without this, sections[1] would be the first section of the new ring, because the ring of
    // one is still in the vector.
    sections.clear();
    Ring(2);
    sections[1]->mat = nullptr;
    frames(1);
    EXPECT_FALSE(sky->SkyMaterial());
    // pre_t still has its starting value: a skipped update does not record the position, so the
    // same t is tried again once the pieces are there.
    EXPECT_FLOAT_EQ(sky->pre_t, -10);
}

TEST_F(SkyCycleTest, PositionsOffTheRingApplyNothing) {
    // With 2 sections, -0.5 gives -1, the first index below the ring. NaN and the infinities give
    // no usable index at all.
    Ring(2);
    sky->StartRender();
    for (float t : {-0.5f, -0.75f, -7.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(t);
        sky->t = t;
        sky->UpdateSky();
        EXPECT_FALSE(sky->SkyMaterial());
        EXPECT_FLOAT_EQ(sky->pre_t, -10);
    }
    // -0.49 · 2 = -0.98 truncates to index 0. The blend then holds at section 0's value of 0
    // instead of running past it.
    sky->t = -0.49f;  // the first section down to −1/N
    sky->UpdateSky();
    ASSERT_TRUE(sky->SkyMaterial());
    EXPECT_FLOAT_EQ(Sky().GetFloat("_SkyCtrl"), 0);
    EXPECT_EQ(sky->index1, 0);
}

TEST_F(SkyCycleTest, TheWeatherTweenRunsForwardThroughTheWrapPoint) {
    Ring(2);
    sky->StartRender();
    sky->t = 0.9f;
    frames(1);
    // A target above 1 means forward through the wrap point: from 0.9 over 1.0 to 1.2, which ends
    // at 0.2 on the ring.
    sky->TweenWeather(1.2f, 0.5f);
    float lowest = 1, highest = 0;
    bool wrapped = false;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        lowest = std::min(lowest, sky->t);
        highest = std::max(highest, sky->t);
        // Moving forward from 0.9, t can get below 0.5 only by wrapping.
        wrapped = wrapped || sky->t < 0.5f;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 1);
    EXPECT_NEAR(sky->t, 0.2f, 1e-6);
    frames(1);  // the sky steps before the tween runner: it applies the last value a frame later
    EXPECT_FLOAT_EQ(sky->pre_t, sky->t);

    sky->TweenWeather(0.5f, 10);
    frames(2);
    // Passing true jumps to the target before stopping, so t is 0.5 although only two frames of
    // the 10 seconds have run.
    sky->StopTweenWeather(true);  // completed first
    EXPECT_FLOAT_EQ(sky->t, 0.5f);
    sky->StopTweenWeather(true);  // none runs: nothing
    sky->TweenWeather(0.9f, 10);
    frames(2);
    const float stopped = sky->t;
    // Passing false leaves t where the tween had brought it, and later frames must not move it.
    sky->StopTweenWeather(false);
    frames(2);
    EXPECT_FLOAT_EQ(sky->t, stopped);
    sky->TweenWeather(0.9f, 10);
    // The tween writes into the sky, so it must not outlive it. The frames after this would run a
    // tween left behind.
    engine::EngineObject::DestroyImmediate(sky.get());  // destroying stops the tween
    frames(2);
}

}  // namespace
}  // namespace tarvix::world
