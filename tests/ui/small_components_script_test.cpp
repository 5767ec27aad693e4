// The small components that scripts see, from a real script state: the animation-end callback, the
// one-shot placement and the follower's fields.
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "tween_util_fixture.hpp"
#include "ui/components/FollowUIUpdate.hpp"
#include "ui/components/LuaAnimationCallBack.hpp"

namespace tarvix::ui {
namespace {

using SmallComponentsScript = testing::TweenUtilFixture;

// The clip lasts 0.25 s, which is 16 frames of 1/64 s, so the bound of 64 frames leaves ample room
// and a clip that never stops fails the test instead of hanging it.
TEST_F(SmallComponentsScript, TheFinishCallbackRunsOnceInTheFirstFrameTheAnimationHasStopped) {
    auto actor = core::MakeRef<engine::GameObject>("actor");
    auto animation = actor->AddComponent<engine::Animation>();
    animation->AddClip(core::MakeRef<engine::AnimationClip>("attack", 0.25f), "attack");
    ASSERT_TRUE(animation->Play("attack"));
    auto bare = core::MakeRef<engine::GameObject>("bare");
    global("actor", actor);
    global("bare", bare);
    // The second SetFinishCallBack replaces the first, so dropped must stay 0. Adding select('#',
    // ...) makes calls exceed 1 if the callback is handed any argument. The nil callback on the
    // bare object has no counter; it is covered by the check for logged errors at the end.
    ASSERT_TRUE(script(R"(
        calls, other, dropped = 0, 0, 0
        cb = actor:AddComponent("LuaAnimationCallBack")
        cb:SetFinishCallBack(function(...) dropped = dropped + 1 end)
        cb:SetFinishCallBack(function(...) calls = calls + 1 + select('#', ...) end)
        plain = bare:AddComponent("LuaAnimationCallBack")
        plain:SetFinishCallBack(function() other = other + 1 end)
        silent = bare:AddComponent("LuaAnimationCallBack")
        silent:SetFinishCallBack(nil)
    )"));
    frames(1);  // no animation: called in the next frame
    expectCases({{"return other", "1"}, {"return calls", "0"}});
    int stoppedAfter = 0;
    // Before each frame the count must still be 0 while the animation plays. The loop ends with
    // the frame that stopped it, and the count is read without another frame, so a callback that
    // came one frame late would fail.
    while (animation->IsPlaying() && stoppedAfter < 64) {
        expectCases({{"return calls", "0"}});
        frames(1);
        ++stoppedAfter;
    }
    ASSERT_LT(stoppedAfter, 64);
    expectCases({{"return calls", "1"}});
    frames(3);
    expectCases({{"return calls .. ':' .. other .. ':' .. dropped", "1:1:0"}});
    // A callback that has run is used up, and setting a new one arms the component again although
    // the animation stopped long ago. Two frames add 10 only once: 1 + 10 = 11, not 21.
    ASSERT_TRUE(script("cb:SetFinishCallBack(function() calls = calls + 10 end)"));  // armed again
    frames(2);
    // These cases share the script state and depend on their order. The direct Update call runs
    // the new callback, 1 + 5 = 6, and the later Update, OnEnable and OnDestroy find nothing left
    // to call.
    expectCases({
        {"return calls", "11"},
        {"plain:SetFinishCallBack(function() other = other + 5 end) plain:Update() return other", "6"},
        {"plain:Update() plain:OnEnable() plain:OnDestroy() return other", "6"},
    });
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

TEST_F(SmallComponentsScript, PlacementWaitsForStartUpdate) {
    engine::Screen::SetSize(800, 600);
    auto eye = core::MakeRef<engine::GameObject>("eye")->AddComponent<engine::Camera>();
    auto plane = core::MakeRef<engine::GameObject>("plane")->AddComponent<engine::RectTransform>();
    plane->SetPosition({0, 0, 5});
    auto hero = core::MakeRef<engine::GameObject>("hero");
    hero->GetTransform()->SetPosition({2, 1, 10});
    auto icon = core::MakeRef<engine::GameObject>("icon");
    global("eye", eye);
    global("plane", plane);
    global("hero", hero);
    global("icon", icon);
    // One camera serves as both the world and the UI camera, so the hero's screen point leads back
    // along the same view ray to the plane. This first ExUpdate comes before StartUpdate and must
    // leave the icon at the origin.
    ASSERT_TRUE(script(R"(
        place = hero:AddComponent("UpdateUIPosition")
        place.mImage, place.mCamera, place.mUICamera, place.mRect = icon.transform, eye, eye, plane
        place.mOffset = Engine.Vector2(3, 4)
        place:ExUpdate()
    )"));
    // The ray to (2, 1, 10) meets the plane z = 5 at (1, 0.5, 5), and the offset (3, 4) makes that
    // (4, 4.5, 5). The start flag is still true after the placement, and the offset field keeps
    // its value.
    expectCases({
        {"return place.mIsStart", "false"},
        {"return icon.transform.position.x", "0"},
        {"place:StartUpdate() place:ExUpdate() return place.mIsStart", "true"},
        {"local p = icon.transform.position return string.format('%.3f %.3f %.3f', p.x, p.y, p.z)",
         "4.000 4.500 5.000"},
        {"return place.mOffset.y", "4"},
    });
    // The screen size is static state, so the size used by the other tests is put back.
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(SmallComponentsScript, TheFollowersFieldsAreReachable) {
    auto plate = core::MakeRef<engine::GameObject>("plate");
    plate->AddComponent<engine::RectTransform>();
    auto canvas = core::MakeRef<engine::GameObject>("canvas")->AddComponent<uikit::Canvas>();
    auto hero = core::MakeRef<engine::GameObject>("hero");
    global("plate", plate);
    global("canvas", canvas);
    global("hero", hero);
    ASSERT_TRUE(script(R"(
        follow = plate:AddComponent("FollowUIUpdate")
        follow.mBaseHeight, follow.mTarget, follow.mCanvas = 1.5, hero.transform, canvas
    )"));
    // The component was created by its type name in the script. Finding it here by its C++ type
    // shows that both sides work on the same object, so the script's assignments can be read from
    // the native fields.
    auto* follow = plate->GetComponent<FollowUIUpdate>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->mBaseHeight, 1.5f);
    EXPECT_EQ(follow->mTarget.get(), hero->GetTransform());
    EXPECT_EQ(follow->mCanvas.get(), canvas.get());
    expectCases({
        {"return follow.mBaseHeight", "1.5"},
        {"return follow.mTarget == hero.transform", "true"},
    });
}

}  // namespace
}  // namespace tarvix::ui
