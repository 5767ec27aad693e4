// The shader manager's cache, shared UI materials and brightness fade, and the grass components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Transform.hpp"
#include "world/lighting/ShaderManager.hpp"
#include "world/lighting/ShaderNames.hpp"

namespace tarvix::world {
namespace {

using engine::ShaderGlobals;
using testing::Near;

// Each test starts with a fresh manager component on its own object, so its cached shaders and any
// running fade do not carry over through the manager.
class ShaderManagerTest : public testing::LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        manager = core::MakeRef<engine::GameObject>("GameManager")->AddComponent<ShaderManager>();
    }
    core::Ref<ShaderManager> manager;
};

TEST_F(ShaderManagerTest, ShadersAreCachedAndAMissOnEveryAskIsLogged) {
    engine::Shader* gray = manager->FindShader("Brannoc/UIImageGray");
    ASSERT_TRUE(gray);
    // The second ask must return the very same pointer, and the gray material below is built on
    // that shader too.
    EXPECT_EQ(manager->FindShader("Brannoc/UIImageGray"), gray);
    EXPECT_EQ(manager->GetMaterialUIGray(), manager->GetMaterialUIGray());
    EXPECT_EQ(manager->GetMaterialUIGray()->GetShader(), gray);
    EXPECT_EQ(manager->GetMaterialUIFocusMask()->ShaderName(), "Brannoc/UIFocusMask");
    EXPECT_NE(manager->GetMaterialUIFocusMask(), manager->GetMaterialUIGray());
    // The engine knows every named shader here; only an empty name has none.
    EXPECT_FALSE(manager->FindShader(""));
    // A miss is not remembered: asking again searches again and logs again, hence two identical
    // errors below.
    EXPECT_FALSE(manager->FindShader(""));
    EXPECT_EQ(logged(engine::LogType::Error),
              (std::vector<std::string>{"FindShader can not find ", "FindShader can not find "}));
    // The count is static, so it is compared with its value just before the call rather than with
    // a fixed number.
    const int warmups = engine::Shader::WarmupCount();
    ShaderManager::WarmThread();
    EXPECT_EQ(engine::Shader::WarmupCount(), warmups + 1);
    EXPECT_FALSE(ShaderManager::IsLowerShader(shader_names::ShaderCharacterLow));
    // A shader absent from this static map counts as not lower. The next check asks with a literal
    // to show that the lookup goes by the name's text.
    ShaderManager::ShaderLowers.emplace(shader_names::ShaderCharacterLow, true);
    EXPECT_TRUE(ShaderManager::IsLowerShader("Brannoc/CharacterLow"));
}

TEST_F(ShaderManagerTest, TheCatalogueKeepsTheNamesTheAssetsUse) {
    // The unusual spellings, such as "Charactors" here and "EdgeBum" below, are part of the lookup
    // keys; correcting them would change which shader is asked for.
    EXPECT_EQ(shader_names::ShaderCharacterBRDF, "Vrx/Charactors/Char-BRDF");
    EXPECT_EQ(shader_names::ShaderTAT4M4,
              "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures Bump PBR Simple");
    EXPECT_EQ(shader_names::TAAlphaBlendEdgeBum, "TA/AlphaBlendEdgeBum");
}

TEST_F(ShaderManagerTest, TheBrightnessFadesOverTwoSecondsAndARestartBeginsAtTheLastTarget) {
    manager->SetTargetBrightness(core::Color::Black(), false);
    // A frame lasts 1/64 second, so 64 frames are half of the two-second fade: from white to black
    // that is 0.5 per channel, with the alpha staying at 1.
    frames(64);
    EXPECT_TRUE(Near(ShaderGlobals::GetColor("_Brightness"), core::Color(0.5f, 0.5f, 0.5f, 1)));
    frames(64);
    EXPECT_TRUE(Near(ShaderGlobals::GetColor("_Brightness"), core::Color::Black()));
    frames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"FrameTime"});  // the fade has stopped
    // 64 + 64 + 1 frames have run, so the time is 129 / 64 ≈ 2.016 seconds, just past the end of
    // the fade.
    EXPECT_NEAR(ShaderGlobals::GetFloat("FrameTime"), 129.0 / 64, 1e-4);

    manager->SetTargetBrightness(core::Color::White(), false);
    frames(32);                                                    // a quarter: (0.25, 0.25, 0.25)
    manager->SetTargetBrightness(core::Color(0, 0, 1, 1), false);  // from black again, not from grey
    // Halfway from black to blue is (0, 0, 0.5). Had the fade begun at the grey of 0.25, this
    // would read (0.125, 0.125, 0.625).
    frames(64);
    EXPECT_TRUE(Near(ShaderGlobals::GetColor("_Brightness"), core::Color(0, 0, 0.5f, 1)));
    // The getter returns the end of the fade, not the colour reached so far.
    EXPECT_TRUE(Near(manager->GetTargetBrightness(), core::Color(0, 0, 1, 1)));

    // With true the colour is published during the call, before any frame runs, and the fade still
    // under way is dropped: the next frame writes no brightness.
    manager->SetTargetBrightness(core::Color(1, 0, 0, 1), true);
    EXPECT_TRUE(Near(ShaderGlobals::GetColor("_Brightness"), core::Color(1, 0, 0, 1)));
    frames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"FrameTime"});
}

TEST_F(ShaderManagerTest, GrassFadesOnlyTheOwnMaterialsOfActiveRenderers) {
    auto shared = core::MakeRef<engine::Material>(engine::Shader::Find("TA/SceneGrassSp"));
    auto grass = core::MakeRef<engine::GameObject>("grass");
    std::vector<core::Ref<engine::MeshRenderer>> blades;
    for (int i = 0; i < 2; ++i) {
        auto blade = core::MakeRef<engine::GameObject>("blade");
        blade->GetTransform()->SetParent(grass->GetTransform(), false);
        blades.push_back(blade->AddComponent<engine::MeshRenderer>());
        // Both slots share one material, so the loop below can show that each slot was given its
        // own copy.
        blades.back()->SetSharedMaterials({shared, shared});
    }
    // The second blade is switched off before the grass component is added, so it is already
    // inactive when the renderers are handled.
    blades[1]->GetGameObject()->SetActive(false);
    grass->AddComponent<Grass>();
    frames(1);
    // The keyword must not reach the shared material, or everything else drawn with it would fade
    // too.
    EXPECT_FALSE(shared->IsKeywordEnabled("_FADEPHY_ON"));
    for (const auto& material : blades[0]->SharedMaterials()) {
        EXPECT_NE(material.get(), shared.get());
        EXPECT_TRUE(material->IsKeywordEnabled("_FADEPHY_ON"));
    }
    // The inactive renderer still holds the shared material itself; no copy was made for it.
    EXPECT_EQ(blades[1]->SharedMaterial(), shared.get());
}

TEST_F(ShaderManagerTest, TheGrassNormalFollowsItsAngleAndPublishesNothing) {
    auto normal = core::MakeRef<engine::GameObject>("grass")->AddComponent<GrasslNormalDir>();
    // A pitch of 90 degrees must turn the normal straight up.
    normal->angle = {90, 0, 0};
    frames(1);
    EXPECT_TRUE(Near(normal->NormalDirection(), core::Vector3(0, 1, 0)));
    EXPECT_EQ(names(), std::vector<std::string>{"FrameTime"});  // the manager's alone
}

}  // namespace
}  // namespace tarvix::world
