// The sprite animation: frame timing, the ends of the list, the frame list and script access.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "tween_util_fixture.hpp"
#include "ui/sprite/UISpriteAnimation.hpp"

namespace tarvix::ui {
namespace {

// Sprites cut side by side from one texture, frame i being (i + 1) * 10 pixels wide.
core::Ref<SpriteList> Sprites(const std::vector<std::string>& names) {
    auto texture = core::MakeRef<engine::Texture2D>(1024, 64);
    auto sprites = core::MakeRef<SpriteList>();
    float left = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const float width = static_cast<float>(i + 1) * 10;
        sprites->Add(engine::Sprite::Create(texture, {left, 0, width, 20}, {0.5f, 0.5f}, names[i]));
        left += width;
    }
    return sprites;
}

// An image with a started animation of three frames, stepped by a manual clock.
class SpriteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        auto view = core::MakeRef<engine::GameObject>("view");
        view->AddComponent<engine::RectTransform>();
        image = view->AddComponent<uikit::Image>();
        animation = view->AddComponent<UISpriteAnimation>();
        frames = Sprites({"walk_0", "walk_1", "walk_2"});
        animation->SetAtlas(frames.get(), std::nullopt);
        engine::FrameLoop::Step();  // started, so that its start no longer changes the playing state
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    // Steps `count` frames of `seconds` each and gives the frame index after each one.
    std::string Step(int count, double seconds) {
        std::string shown;
        for (int i = 0; i < count; ++i) {
            clock->Advance(seconds);
            engine::FrameLoop::Step();
            shown += (shown.empty() ? "" : " ") + std::to_string(animation->curFrame);
        }
        return shown;
    }
    int32_t ImageFrame() const {
        for (int32_t i = 0; i < frames->Count(); ++i)
            if (image->GetSprite() == (*frames)[i].get()) return i;
        return -1;
    }

    std::shared_ptr<engine::ManualClock> clock;
    core::Ref<uikit::Image> image;
    core::Ref<UISpriteAnimation> animation;
    core::Ref<SpriteList> frames;
};

TEST_F(SpriteAnimationTest, FramesMoveOnceTheirTimeIsExceeded) {
    struct Case {
        const char* name;
        float fps;
        bool loop;
        bool reverse;
        int steps;
        double seconds;
        const char* shown;  // the frame index after each step
        bool playing;
        int32_t image;  // the frame on the image, -1 for none
    };
    const Case cases[] = {
        // 0.05 s twice is exactly 0.1 s: not more than a frame's time yet.
        {"fps 10 switches after more than 0.1 s", 10, true, false, 4, 0.05, "0 0 1 1", true, 1},
        {"fps 0 never switches", 0, true, false, 50, 0.05, nullptr, true, -1},
        {"three frames not looping stop on the third", 10, false, false, 4, 0.11, "1 2 2 2", false, 2},
        {"looping forward wraps to the first", 10, true, false, 3, 0.11, "1 2 0", true, 0},
        {"looping backward from the first shows the last", 10, true, true, 2, 0.11, "2 1", true, 1},
        {"not looping backward stops on the first", 10, false, true, 2, 0.11, "0 0", false, -1},
        {"the excess time is dropped", 10, true, false, 3, 0.19, "1 2 0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        animation->FPS = c.fps;
        animation->loop = c.loop;
        c.reverse ? animation->PlayReverse() : animation->Play();
        const std::string shown = Step(c.steps, c.seconds);
        if (!c.shown) {
            EXPECT_EQ(shown.find_first_not_of("0 "), std::string::npos) << shown;
            EXPECT_NEAR(animation->delta, 2.5f, 1e-4f);  // the timer keeps growing
        } else {
            EXPECT_EQ(shown, c.shown);
        }
        EXPECT_EQ(animation->IsPlaying(), c.playing);
        EXPECT_EQ(ImageFrame(), c.image);
    }
}

TEST_F(SpriteAnimationTest, ControlAndNativeSize) {
    animation->Play();
    Step(1, 0.11);
    EXPECT_EQ(image->Rect()->SizeDelta().x, 20);  // frame 1's own size
    animation->Pause();
    EXPECT_EQ(Step(2, 0.11), "1 1");
    animation->PlayReverse();
    animation->Pause();
    animation->Resume();
    EXPECT_EQ(Step(1, 0.11), "0");  // still backward
    animation->Rewind();
    EXPECT_TRUE(animation->IsPlaying() && animation->forward);
    animation->nativeSize = false;
    Step(1, 0.11);
    EXPECT_EQ(image->Rect()->SizeDelta().x, 10);
    animation->Stop();
    EXPECT_EQ(ImageFrame(), 0);
    EXPECT_FALSE(animation->IsPlaying());

    auto later = core::MakeRef<engine::GameObject>("later");
    later->AddComponent<engine::RectTransform>();
    later->AddComponent<uikit::Image>();
    auto autoPlayed = later->AddComponent<UISpriteAnimation>();
    auto stopped = later->AddComponent<UISpriteAnimation>();
    EXPECT_NE(autoPlayed->imageSource.get(), nullptr);  // found at creation
    autoPlayed->autoPlay = true;
    stopped->Play();  // undone by its start without autoPlay
    Step(1, 0.01);
    EXPECT_TRUE(autoPlayed->IsPlaying() && autoPlayed->forward);
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_EQ(autoPlayed->FrameCount(), 0);
}

// curFrame is a script field: a frame index at either end of the integers still moves to the far
// end of the frames.
TEST_F(SpriteAnimationTest, AFrameIndexAtTheEndsOfTheIntegersWrapsLikeAnyIndexOutsideTheFrames) {
    const struct {
        int32_t start;
        bool reverse;
        const char* shown;
    } cases[] = {{std::numeric_limits<int32_t>::max(), false, "0"},
                 {std::numeric_limits<int32_t>::min(), true, "2"}};
    for (const auto& c : cases) {
        c.reverse ? animation->PlayReverse() : animation->Play();
        animation->curFrame = c.start;
        EXPECT_EQ(Step(1, 0.11), c.shown) << c.start;
        EXPECT_EQ(ImageFrame(), std::stoi(c.shown)) << c.start;
    }
}

TEST_F(SpriteAnimationTest, SetAtlasKeepsTheNamesWithThePrefix) {
    auto atlas = Sprites({"run_0", "idle_0", "run_1", "Run_2"});
    struct Case {
        core::NullableString prefix;
        std::vector<int32_t> kept;  // indices into the atlas
    };
    const Case cases[] = {{"run_", {0, 2}}, {"", {0, 1, 2, 3}}, {std::nullopt, {0, 1, 2, 3}}, {"jump", {}}};
    animation->curFrame = 2;
    animation->delta = 0.05f;
    animation->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.value_or("(missing)"));
        animation->SetAtlas(atlas.get(), c.prefix);
        ASSERT_EQ(animation->FrameCount(), static_cast<int32_t>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ((*animation->spriteFrames)[static_cast<int32_t>(i)].get(), (*atlas)[c.kept[i]].get());
    }
    EXPECT_EQ(animation->curFrame, 2);
    EXPECT_EQ(animation->delta, 0.05f);
    EXPECT_TRUE(animation->IsPlaying());

    animation->SetAtlas(animation->spriteFrames.get(), "");  // its own list
    EXPECT_EQ(animation->FrameCount(), 0);
    animation->SetAtlas(atlas.get(), "");
    animation->SetAtlas(animation->spriteFrames.get(), "run");
    EXPECT_EQ(animation->FrameCount(), 2);
    EXPECT_THROW(animation->SetAtlas(nullptr, ""), core::Exception);
}

using SpriteAnimationScript = testing::TweenUtilFixture;  // the real script host with this layer

TEST_F(SpriteAnimationScript, ScriptsFillAndDriveTheAnimation) {
    auto view = core::MakeRef<engine::GameObject>("view");
    view->AddComponent<engine::RectTransform>();
    view->AddComponent<uikit::Image>();
    global("view", core::Var(view));
    global("sprites", core::Var(Sprites({"a_0", "a_1", "b_0", "a_2"})));
    ASSERT_TRUE(script(R"(
        anim = view:AddComponent('UISpriteAnimation')  -- by type name
        Export2Lua.SetAniSpriteArray(anim, sprites)
    )"));
    frames(1);  // started
    ASSERT_TRUE(script("anim:Play()"));
    frames(17);  // 16 frames of 1/64 s are exactly the quarter second of one frame at 4 fps
    expectCases({
        {"return anim.FPS .. ' ' .. anim.frameCount .. ' ' .. anim.curFrame", "4 4 1"},
        {"return tostring(anim.isPlaying) .. ' ' .. tostring(anim.loop)", "true true"},
        {"anim:SetAtlas(sprites, 'a_') return anim.frameCount", "3"},
        {"anim:SetAtlas(sprites) return anim.frameCount", "4"},
        {"anim:SetAtlas(sprites, nil) return anim.frameCount", "4"},
        {"anim:Stop() return anim.curFrame .. ' ' .. tostring(anim.isPlaying)", "0 false"},
        {"Export2Lua.SetAniSpriteArray(anim, ListSprite()) return anim.FPS .. ' ' .. anim.frameCount", "0 0"},
        {"return select(2, pcall(Export2Lua.SetAniSpriteArray, nil, sprites)):find('oAniSprite') ~= nil",
         "true"},
        {"return select(2, pcall(Export2Lua.SetAniSpriteArray, anim, nil)):find('sprites') ~= nil", "true"},
        {"return select(2, pcall(anim.SetAtlas, anim, nil)):find('ArgumentNullException') ~= nil", "true"},
    });
}

}  // namespace
}  // namespace tarvix::ui
