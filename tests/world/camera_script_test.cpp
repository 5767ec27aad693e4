// The camera rig and movers from a real script through the bridge: a battle-camera session whose
// poses per frame match a golden trace (its clip loaded from the package through the rig's loader
// helper), and the movers' script members.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "camera_fixture.hpp"
#include "package_bundle.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "shell/facade/Facade.hpp"

namespace tarvix::world {
namespace {

// Runs the camera components from real scripts and checks what the scripts see. The main test
// plays a battle session for 60 frames, lets the script record a trace and compares it with a
// stored text. The other two place engine objects in script globals, add the components from
// script and evaluate short expressions against expected text. Objects have to be set as globals
// before the script that uses them runs.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds a bundle in memory with two clips of one byte each. The tests need only the names and the
// loading path, not real animation data.
std::vector<uint8_t> cameraClips() {
    engine::BundleWriter writer;
    writer.Add("intro", engine::AssetKind::AnimationClip, std::string_view("I"));
    writer.Add("zoom", engine::AssetKind::AnimationClip, std::string_view("Z"));
    return writer.Finish();
}

class CameraScriptTest : public testing::CameraFixture {
protected:
    // The base set-up must come first, since it starts the script host. The resource manager is
    // then added because the rig loads its clips through it.
    void SetUp() override {
        CameraFixture::SetUp();
        shell::AppFacade::Instance().AddManager<resources::ResourceManager>("ResourceManager");
    }
};

TEST_F(CameraScriptTest, ABattleCameraSessionMatchesItsGoldenTrace) {
    testing::PackageBundle package("camera/battle", cameraClips());
    package.start([this] { step(1.0 / 30); });
    engine::GameObject& rig = object("rig", {0, 6, -12});
    engine::GameObject& camera = object("camera");
    camera.GetTransform()->SetParent(rig.GetTransform(), false);
    add<engine::Camera>(camera);
    global("rigObject", core::Ref<engine::GameObject>(&rig));
    global("cameraObject", core::Ref<engine::GameObject>(&camera));
    ASSERT_TRUE(script(readFile(TARVIX_SOURCE_DIR "/tests/world/scripts/battle_camera.lua")));
    ASSERT_TRUE(script("BattleCamera.start(rigObject, cameraObject)"));
    // Loading takes an unknown number of frames, so the session waits until the script reports the
    // clip. The numbered frames below then start at 0 however long the loading took.
    testing::PackageBundle::runUntil([this] { step(1.0 / 30); },
                                     [this] { return run("return BattleCamera.clipReady()") == "true"; });
    for (int frame = 0; frame < 60; ++frame) {
        // Each frame is wrapped in two script calls: requests go in before the step, and the poses
        // can be read after it, when the frame's updates are done. Sixty frames of 1/30 second
        // make 2 seconds.
        ASSERT_TRUE(script("BattleCamera.before(" + std::to_string(frame) + ")"));
        step(1.0 / 30);
        ASSERT_TRUE(script("BattleCamera.after(" + std::to_string(frame) + ")"));
    }
    // An error inside a frame may only reach the log and not fail a script call here, so the log
    // is checked as well.
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
    const std::string trace = run("return table.concat(BattleCamera.trace, '\\n')") + "\n";
    const std::string golden = TARVIX_SOURCE_DIR "/tests/world/golden/battle_camera_trace.txt";
    // With this variable set, the new trace replaces the stored one first. The temporary stream
    // closes at the end of the statement, so the comparison below reads the new text and passes.
    // Without it, an absent file reads as empty text and the test fails.
    if (std::getenv("TARVIX_UPDATE_GOLDEN")) std::ofstream(golden) << trace;
    EXPECT_EQ(trace, readFile(golden));
    EXPECT_EQ(camera.GetComponent<engine::Animation>()->GetClipCount(), 1) << "the clip was loaded once";
}

TEST_F(CameraScriptTest, TheRigsScriptMembersKeepTheirStatedForms) {
    global("rigObject", core::Ref<engine::GameObject>(&object("rig", {1, 2, 3})));
    ASSERT_TRUE(script("rig = rigObject:AddComponent('AttachCamera')"));
    // The cases share one rig and run in order, so the flag set by the first is what the second
    // clears. The %g format hides the extra digits a float of 0.2 shows as a double. Exceptions
    // thrown by the rig come back to the script as error text.
    expectCases({
        {"rig:SetLogicForceFollow(false) return rig.logic_force_follow", "true"},
        {"rig.logic_force_follow = false return rig.logic_force_follow", "false"},
        {"return rig:GetEulerAngles()", "0"},
        {"return string.format('%g %g', rig.follow_dis_max, rig.smooth_time)", "10 0.2"},
        {"return rig.initPos.y", "2"},
        {"rig:SetCamera(nil) rig:ResetPos()", "error: ResetPos needs a camera"},
        {"rig:PlayCameraAnimation('a', 'b')", "error: PlayAnimation needs an animation component"},
    });
}

TEST_F(CameraScriptTest, TheMoversRunFromScripts) {
    global("from", core::Ref<engine::GameObject>(&object("from", {10, 0, 0})));
    global("to", core::Ref<engine::GameObject>(&object("to", {0, 0, 10})));
    engine::GameObject& blendObject = object("blend");
    add<engine::Camera>(blendObject);
    global("blendObject", core::Ref<engine::GameObject>(&blendObject));
    global("srcCamera", core::Ref<engine::Camera>(&add<engine::Camera>(object("src", {0, 0, 0}))));
    global("descCamera", core::Ref<engine::Camera>(&add<engine::Camera>(object("desc", {4, 0, 0}))));
    // The mover sits on the start object itself, so the start pose has to be stored when the move
    // begins; reading it again each frame would follow the moving object.
    ASSERT_TRUE(script(R"(
        finished = 0
        mover = from:AddComponent('MoveObject2Object')
        mover:SetMoveInfo(from, to, 2, function() finished = finished + 1 end)
        blend = blendObject:AddComponent('CameraTransform')
        blend.src = srcCamera
        blend.desc = descCamera
        blend:ChangeAngle(2)
        turner = to:AddComponent('MoveCamera')
        turner:SetTarget(from.transform)
    )"));
    // Two steps of one second complete the 2 second move, so the counter is 1 and the start time
    // is back at 0.
    step(1);
    step(1);
    // The blend was asked for 2 and stops at 1, which puts it on the second camera at x = 4. The
    // player check compares two script values for the same transform, so the bridge must treat
    // them as equal.
    expectCases({
        {"return finished", "1"},
        {"return mover.startTime", "0"},
        {"return blend.t", "1"},
        {"return blendObject.transform.position.x", "4"},
        {"return turner.player == from.transform", "true"},
        {"return turner.maxAngle .. ' ' .. turner.minAngle .. ' ' .. turner.turnSpeed", "15 -15 4"},
        {"mover:SetMoveInfo(nil, to, 1, nil)", "error: SetMoveInfo needs a start and an end object"},
    });
}

}  // namespace
}  // namespace tarvix::world
