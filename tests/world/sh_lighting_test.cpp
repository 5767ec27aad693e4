// The spherical-harmonics lighting publisher, the hit points and the development light.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "world/lighting/SetGlobalSH9.hpp"
#include "world/lighting/SetHitData.hpp"
#include "world/lighting/SetLightDataCartoonForDevelop.hpp"

namespace tarvix::world {
namespace {

using engine::ShaderGlobals;
using testing::Near;

class ShLightingTest : public testing::LightingTest {
protected:
    // Gives the nine coefficients distinct x values counting up from `base`, so a value in the
    // wrong slot is noticed. With base 1, slot 4 holds 5.
    core::Ref<SH9Data> Record(float base) {
        auto data = core::MakeRef<SH9Data>("record");
        for (size_t i = 0; i < 9; ++i) data->coefficients[i] = {base + i, 0, 0, 1};
        return data;
    }
    static int CountOf(const std::vector<std::string>& written, const std::string& name) {
        return static_cast<int>(std::count(written.begin(), written.end(), name));
    }
};

// There are two ways to publish: Render does it immediately, and StartRender leaves a request that
// the next frame step carries out. Both are followed here, along with the rule for when the nine
// coefficients are sent.
TEST_F(ShLightingTest, APublishWritesEveryValueInOrderAndUploadsARecordOnce) {
    auto sh = core::MakeRef<engine::GameObject>("sky")->AddComponent<SetGlobalSH9>();
    sh->data = Record(1);
    frames(1);
    EXPECT_TRUE(names().empty());  // no request yet
    sh->Render();
    sh->Render();
    const std::vector<std::string> once = {"GlobalTotalColor",
                                           "GlobalHeightEffectPower",
                                           "g_sph0",
                                           "g_sph1",
                                           "g_sph2",
                                           "g_sph3",
                                           "g_sph4",
                                           "g_sph5",
                                           "g_sph6",
                                           "g_sph7",
                                           "g_sph8",
                                           "VirtualDirectLight0",
                                           "VirtualDirectLightColor0",
                                           "VirtualDirectSceneLight0",
                                           "VirtualScenDirectLightColor0",
                                           "_DifSC",
                                           "_BackColor",
                                           "sss_scatter0",
                                           "_CullSepe",
                                           "GlobalIntensityColor",
                                           "_GlobalEmissionPower"};
    // The second publish repeats the list without its coefficients. They fill positions 2 to 10,
    // so the first two names and those from position 11 on are added again: 21 + 12 = 33 names.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.begin() + 2);
    twice.insert(twice.end(), once.begin() + 11, once.end());
    EXPECT_EQ(names(), twice);
    EXPECT_EQ(ShaderGlobals::GetVector("g_sph4"), core::Vector4(5, 0, 0, 1));

    // The record is edited in place, and what counts is whether the record object is a different
    // one, not whether its contents changed. The other values are still published once.
    sh->data->coefficients[4] = {99, 0, 0, 0};  // same record: not uploaded again
    sh->StartRender();
    frames(1);
    EXPECT_EQ(CountOf(names(), "g_sph4"), 0);
    EXPECT_EQ(CountOf(names(), "GlobalTotalColor"), 1);
    frames(1);
    EXPECT_TRUE(names().empty());  // one request, one publish

    sh->data = Record(10);
    // A stop before the frame step cancels the pending request, so the new record has not been
    // sent yet.
    sh->StartRender();
    sh->StopRender();
    frames(1);
    EXPECT_TRUE(names().empty());
    // A direct Render needs no request. The record is a new object, so its coefficients are
    // uploaded this time.
    sh->Render();
    EXPECT_EQ(ShaderGlobals::GetVector("g_sph0"), core::Vector4(10, 0, 0, 1));
    // Without a record, Render still runs and leaves the last uploaded coefficients in the shader
    // globals.
    sh->data = nullptr;  // no record: the coefficients stay
    sh->Render();
    EXPECT_EQ(ShaderGlobals::GetVector("g_sph0"), core::Vector4(10, 0, 0, 1));
}

// With no rotation the direction is (0, 0, -1). A turn of 90 degrees about x brings it to (0, 1,
// 0), and 90 about y to (-1, 0, 0). The angles go to both the character and the scene light, which
// must agree. Results are compared with Near because rotations by these angles leave small
// rounding errors.
TEST_F(ShLightingTest, VirtualLightsTurnTheBackwardAxis) {
    struct Case {
        core::Vector3 euler;
        core::Vector4 expected;
    };
    auto sh = core::MakeRef<engine::GameObject>("sky")->AddComponent<SetGlobalSH9>();
    sh->virtualDirectLightColor0 = {0.5f, 0.25f, 1, 1};
    sh->virtualDirectLightColor0Intensity = 2;
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 0, -1, 0}}, Case{{90, 0, 0}, {0, 1, 0, 0}}, Case{{0, 90, 0}, {-1, 0, 0, 0}}}) {
        sh->VirtualDirectLight0 = c.euler;
        sh->VirtualSceneDirectLight0 = c.euler;
        sh->Render();
        EXPECT_TRUE(Near(ShaderGlobals::GetVector("VirtualDirectLight0"), c.expected));
        EXPECT_TRUE(Near(ShaderGlobals::GetVector("VirtualDirectSceneLight0"), c.expected));
    }
    // The intensity of 2 shows up in w and the colour channels are not multiplied by it. The scene
    // light's colour was not touched and keeps its default of plain white with 1 in w.
    EXPECT_EQ(ShaderGlobals::GetVector("VirtualDirectLightColor0"), core::Vector4(0.5f, 0.25f, 1, 2));
    EXPECT_EQ(ShaderGlobals::GetVector("VirtualScenDirectLightColor0"), core::Vector4(1, 1, 1, 1));
}

// The index becomes part of the global's name, so 3 writes _HitData3. The position fills x, y and
// z, the radius goes in w, and moving the object is picked up on the next frame.
TEST_F(ShLightingTest, HitPointsFollowTheirObjectAndClearWhenDisabled) {
    auto hitter = core::MakeRef<engine::GameObject>("hit");
    hitter->GetTransform()->SetPosition({1, 2, 3});
    auto hit = hitter->AddComponent<SetHitData>();
    hit->index = 3;
    hit->radius = 0.5f;
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("_HitData3"), core::Vector4(1, 2, 3, 0.5f));
    hitter->GetTransform()->SetPosition({4, 5, 6});
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("_HitData3"), core::Vector4(4, 5, 6, 0.5f));
    hit->SetEnabled(false);
    // The zero vector is written during the disable itself, since a disabled component gets no
    // later step in which to do it. The frame after that checks that nothing fills the slot again.
    EXPECT_EQ(writes().back(), "_HitData3 vector (0, 0, 0, 0)");
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("_HitData3"), core::Vector4());
    // Indices on either side of the usable range must write nothing, neither in the frame step nor
    // in the clean-up on disable. The component is still disabled from above, so the loop enables
    // it for each index.
    for (int32_t index : {-1, 5}) {
        hit->index = index;
        hit->SetEnabled(true);
        frames(1);
        hit->SetEnabled(false);
        EXPECT_TRUE(writes().empty()) << index;
    }
}

// The camera is on the same object and is added first, so the component can find it there.
TEST_F(ShLightingTest, TheDevelopmentLightPublishesEveryFrameAndAsksItsCameraForDepth) {
    auto object = core::MakeRef<engine::GameObject>("dev");
    auto camera = object->AddComponent<engine::Camera>();
    auto dev = object->AddComponent<SetLightDataCartoonForDevelop>();
    dev->_ShadowPower = 0.3f;
    frames(1);
    // The light's direction and colour are expected twice within the single frame, followed by the
    // shadow settings once. The comparison is exact, so dropping the repeated pair or changing the
    // order would fail here.
    EXPECT_EQ(writes(),
              (std::vector<std::string>{
                  "VirtualDirectLight0 vector (0, 0, -1, 0)", "VirtualDirectLightColor0 vector (1, 1, 1, 1)",
                  "VirtualDirectLight0 vector (0, 0, -1, 0)", "VirtualDirectLightColor0 vector (1, 1, 1, 1)",
                  "_ShadowColor color (0, 0, 1, 1)", "_ShadowPower float 0.3"}));
    // The depth texture request reaches the camera without the test setting its mode.
    EXPECT_EQ(camera->GetDepthTextureMode(), engine::DepthTextureMode::Depth);
}

}  // namespace
}  // namespace tarvix::world
