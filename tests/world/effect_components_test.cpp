// The effect and motion components: speed control, replay, the lightning line and its depth cap,
// the line linker, the spinning mover, the cover-fit scaler and the mesh switch.
#include <cmath>
#include <limits>

#include "camera_fixture.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/LineRenderer.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Image.hpp"
#include "world/effects/AutoMove.hpp"
#include "world/effects/FullscreenImageScaler.hpp"
#include "world/effects/LightningChain.hpp"
#include "world/effects/LineLinker.hpp"
#include "world/effects/MeshScaleVisible.hpp"
#include "world/effects/ParticleSystemDev.hpp"
#include "world/effects/ParticleSystemReplay.hpp"

namespace tarvix::world {
namespace {

using core::Vector3;

// Checks small scene components one at a time: a test builds the objects a component works on,
// adds it, steps a frame where it acts per frame, and reads the outcome from the engine objects it
// drives. The order of the set-up matters, since one component stops its particle system when it
// is added and another gathers the systems it controls only once. The cover scale and the
// lightning points are also computed directly, without a frame. Random seed, time scale and screen
// size are engine-wide state that the tests set for themselves.
class EffectComponentsTest : public testing::CameraFixture {
protected:
    engine::GameObject& child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& made = object(name);
        made.GetTransform()->SetParent(parent.GetTransform(), false);
        return made;
    }
};

TEST_F(EffectComponentsTest, ParticleSystemDevScalesTheAuthoredSpeeds) {
    engine::GameObject& effect = object("effect");
    engine::ParticleSystem& fast = add<engine::ParticleSystem>(child(effect, "sparks"));
    engine::GameObject& hidden = child(effect, "smoke");
    engine::ParticleSystem& slow = add<engine::ParticleSystem>(hidden);
    // A speed other than 1 and an inactive object: the control has to scale what was authored and
    // reach hidden children as well.
    slow.SetSpeed(0.5f);
    hidden.SetActive(false);
    engine::Animation& clipped = add<engine::Animation>(child(effect, "flash"));
    clipped.AddClip(core::MakeRef<engine::AnimationClip>("flash"), "flash");
    // This animation gets a default clip, while the next one owns a clip but has none chosen. That
    // alone separates their results.
    clipped.SetClip(core::Ref<engine::AnimationClip>(clipped.GetClip("flash")));
    engine::Animation& unclipped = add<engine::Animation>(child(effect, "glow"));
    unclipped.AddClip(core::MakeRef<engine::AnimationClip>("glow"), "glow");
    ParticleSystemDev& dev = add<ParticleSystemDev>(effect);
    struct Case {
        float speed, fast, slow, flash;
    };
    // The 0 stands before the 1 on purpose. The speeds return to 1 and 0.5 only if each call
    // starts from the authored values; scaling the current speed would stay stuck at 0.
    for (const Case& c : {Case{2, 2, 1, 2}, Case{0, 0, 0, 0}, Case{1, 1, 0.5f, 1}}) {
        dev.SetSpeed(c.speed);
        EXPECT_FLOAT_EQ(fast.Speed(), c.fast) << c.speed;
        EXPECT_FLOAT_EQ(slow.Speed(), c.slow) << c.speed;
        EXPECT_FLOAT_EQ(clipped.StateSpeed("flash"), c.flash) << c.speed;
        EXPECT_FLOAT_EQ(unclipped.StateSpeed("glow"), 1) << "no default clip: left alone";
    }
    engine::ParticleSystem& late = add<engine::ParticleSystem>(child(effect, "late"));
    dev.SetSpeed(3);
    EXPECT_FLOAT_EQ(late.Speed(), 1) << "systems added after the first collection keep their speed";
}

TEST_F(EffectComponentsTest, ParticleSystemReplayStopsOnCreationAndConsumesEachRequest) {
    engine::GameObject& effect = object("effect");
    engine::ParticleSystem& system = add<engine::ParticleSystem>(effect);
    // Playing beforehand makes the stop on creation visible.
    system.Play();
    ParticleSystemReplay& replay = add<ParticleSystemReplay>(effect);
    EXPECT_FALSE(system.IsPlaying());
    replay.m_Play = true;
    step(1.0 / 30);
    EXPECT_FALSE(replay.m_Play);
    EXPECT_TRUE(system.IsPlaying());
    // A request made during play is cleared too; left standing, it would start the effect again at
    // some later time.
    replay.m_Play = true;
    step(1.0 / 30);
    EXPECT_FALSE(replay.m_Play) << "consumed while the system still plays";
    EXPECT_TRUE(system.IsPlaying());
    // Enabling the component again stops the system just as adding it did, with no frame in
    // between.
    replay.SetEnabled(false);
    replay.SetEnabled(true);
    EXPECT_FALSE(system.IsPlaying());
}

// One bolt to build. The displacement halves with each split of the line, and splitting goes on
// while it is at least the detail, which counts as 0.125 when smaller. The point count is 2 to the
// number of splits, plus one.
struct BoltCase {
    const char* name;
    float displacement;
    float detail;
    size_t points;
};

TEST_F(EffectComponentsTest, TheLightningLineHasTwoToTheHalvingsPlusOnePointsAndADepthCap) {
    engine::Random::InitState(3);
    LightningChain& bolt = add<LightningChain>(object("bolt"));
    // Shared by all the cases, so the sizes also show that a build replaces the points of the one
    // before.
    std::vector<Vector3> points;
    // Displacement 4 with detail 1 splits at 4, 2 and 1 and stops at 0.5: three splits, 8
    // segments, 9 points. With the floor of 0.125 it also splits at 0.5, 0.25 and 0.125, which
    // makes 64 segments and 65 points. NaN and infinity do not shrink when halved, so only the cap
    // of 16 splits ends them, at 65536 segments.
    for (const BoltCase& c :
         {BoltCase{"0.1: a straight line", 0.1f, 1, 2}, BoltCase{"the defaults", 4, 1, 9},
          BoltCase{"64 with detail 1", 64, 1, 129}, BoltCase{"detail below 0.125 adds nothing", 4, 0.01f, 65},
          BoltCase{"not a number: capped", std::numeric_limits<float>::quiet_NaN(), 1, 65537},
          BoltCase{"infinite: capped", std::numeric_limits<float>::infinity(), 1, 65537},
          BoltCase{"detail not a number: the 0.125 floor holds", 4, std::numeric_limits<float>::quiet_NaN(),
                   65}}) {
        bolt.displacement = c.displacement;
        bolt.detail = c.detail;
        bolt.BuildPoints({0, 0, 0}, {10, 0, 0}, points);
        EXPECT_EQ(points.size(), c.points) << c.name;
        // Both ends stay exact even for a displacement that is not a number; only points between
        // them may be moved.
        EXPECT_EQ(points.front(), Vector3(0, 0, 0)) << c.name;
        EXPECT_EQ(points.back(), Vector3(10, 0, 0)) << c.name;
    }
}

TEST_F(EffectComponentsTest, TheLightningLineIsRebuiltEachFrameAndKeptWhilePaused) {
    engine::GameObject& from = object("from", {0, 0, 0});
    engine::GameObject& to = object("to", {8, 0, 0});
    LightningChain& bolt = add<LightningChain>(object("bolt"));
    bolt.start = core::Ref<engine::Transform>(from.GetTransform());
    bolt.target = core::Ref<engine::Transform>(to.GetTransform());
    bolt.yOffset = 1;
    step(1.0 / 30);
    // The test adds no line renderer, so the component has to come up with one itself.
    ASSERT_TRUE(bolt._lineRender);
    ASSERT_EQ(bolt._lineRender->PositionCount(), 9);
    // The yOffset of 1 lifts the last point from the target's (8, 0, 0) to (8, 1, 0).
    EXPECT_EQ(bolt._lineRender->GetPosition(8), Vector3(8, 1, 0));
    const std::vector<Vector3> first = bolt._lineRender->Positions();
    step(1.0 / 30);
    EXPECT_NE(bolt._lineRender->Positions(), first) << "the bolt flickers";
    const std::vector<Vector3> last = bolt._lineRender->Positions();
    engine::Time::SetTimeScale(0);
    step(1.0 / 30);
    // Set back before the check, because the time scale would otherwise stay at 0 for whatever
    // runs next.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(bolt._lineRender->Positions(), last);
}

TEST_F(EffectComponentsTest, LineLinkerRunsItsLineBetweenBothEnds) {
    engine::GameObject& line = object("line");
    engine::LineRenderer& renderer = add<engine::LineRenderer>(line);
    LineLinker& linker = add<LineLinker>(line);
    // With neither end set, a frame leaves the line without points.
    step(1.0 / 30);
    EXPECT_EQ(renderer.PositionCount(), 0);
    linker.from = core::Ref<engine::Transform>(object("a", {1, 2, 3}).GetTransform());
    linker.to = core::Ref<engine::Transform>(object("b", {4, 5, 6}).GetTransform());
    step(1.0 / 30);
    EXPECT_EQ(renderer.Positions(), (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(EffectComponentsTest, AutoMoveSpinsAboutItsOwnVerticalAndRisesAlongItsOwnUp) {
    engine::GameObject& mover = object("mover");
    mover.GetTransform()->SetEulerAngles({0, 0, 90});  // own up along world -x
    AutoMove& move = add<AutoMove>(mover);
    step(0.5);
    EXPECT_EQ(move.range, 20);
    // A range of 20 over 0.5 s gives 10 units, along world -x because the mover lies on its side.
    EXPECT_NEAR(mover.GetTransform()->Position().x, -10, 1e-3);
    // A turn about its own up axis leaves that axis where it was; a turn about the world's
    // vertical would swing it away from -x.
    EXPECT_EQ(mover.GetTransform()->Up(), Vector3(-1, 0, 0));
}

// An image of w by h on a canvas of W by H; the scale is the largest of W/w, H/h and 1.
struct CoverCase {
    float w, h, W, H, scale;
};

TEST_F(EffectComponentsTest, TheCoverScaleOnlyEnlarges) {
    // 1000 by 500 needs 1.28 across and 1.44 down, so 1.44 covers both. 2000 by 1000 would need
    // only 0.64 and 0.72 and stays at 1. The last two are decided by one side each: 720/100 and
    // 1280/640.
    for (const CoverCase& c : {CoverCase{1000, 500, 1280, 720, 1.44f}, CoverCase{2000, 1000, 1280, 720, 1},
                               CoverCase{1280, 100, 1280, 720, 7.2f}, CoverCase{640, 720, 1280, 720, 2}})
        EXPECT_FLOAT_EQ(FullscreenImageScaler::CoverScale(c.w, c.h, c.W, c.H), c.scale) << c.w << "x" << c.h;
}

TEST_F(EffectComponentsTest, TheScalerCoversItsRootCanvas) {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject& canvasObject = object("canvas");
    add<uikit::Canvas>(canvasObject).Refresh();  // laid out on the screen
    engine::GameObject& image = child(canvasObject, "image");
    add<uikit::Image>(image).Rect()->SetSizeDelta({1000, 500});
    add<FullscreenImageScaler>(image);
    step(1.0 / 30);
    // The same 1.44 as in the direct calculation, applied to x and y while z keeps its 1.
    EXPECT_EQ(image.GetTransform()->LocalScale(), Vector3(1.44f, 1.44f, 1));
}

TEST_F(EffectComponentsTest, MeshScaleVisibleSwitchesOnlyOnCrossings) {
    engine::GameObject& model = object("model");
    engine::MeshRenderer& renderer = add<engine::MeshRenderer>(child(model, "mesh"));
    add<MeshScaleVisible>(model);
    // Renderer::Enabled() lists the enabled renderers; the behaviour's flag is the base's.
    const engine::Behaviour& behaviour = renderer;
    int switches = 0;
    bool was = behaviour.Enabled();
    // Only x changes, and 0.005 lies below the limit of 0.01. The repeated 0.005 must leave the
    // state alone, so the run switches twice: off, then on.
    for (float scale : {1.0f, 0.005f, 0.005f, 1.0f}) {
        model.GetTransform()->SetLocalScale({scale, 1, 1});
        step(1.0 / 30);
        EXPECT_EQ(behaviour.Enabled(), scale > 0.01f) << scale;
        if (behaviour.Enabled() != was) ++switches;
        was = behaviour.Enabled();
    }
    EXPECT_EQ(switches, 2);
}

}  // namespace
}  // namespace tarvix::world
