// The material quality swap: the scene table with its shadow receivers, the loaded objects' queues
// under the per-frame cap, the common switch and the actor switch.
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "rendering_fixture.hpp"
#include "world/character/SwingBone.hpp"
#include "world/rendering/ShadowCamera.hpp"

namespace tarvix::world {
namespace {

using engine::GameObject;
using engine::Material;

// Switches materials between a low and a high shader and checks which one each ends up with. Scene
// materials go through SetScene and CheckQuality, loaded objects through AddLoadObject and then
// the per-frame queue or CheckCommonQuality, and actors through CheckActorShadowMat. The quality
// switches and the tables of loaded objects are static on ShadowCamera, and changing a switch has
// no effect on a material until one of these calls applies it. The two names here are the low and
// high side of one terrain pair.
constexpr const char* kTerrain = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures";
constexpr const char* kTerrainBump = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures Bump PBR Simple";

// Gives each test a ShadowCamera that already has its scene camera and its own shadow camera, with
// shadows switched on. The quality switch is not set here, so a test that wants high quality sets
// it itself.
class MaterialQualityTest : public testing::RenderingFixture {
protected:
    void SetUp() override {
        RenderingFixture::SetUp();
        auto sceneCamera = core::MakeRef<GameObject>("eye")->AddComponent<engine::Camera>();
        shadow = core::MakeRef<GameObject>("shadowRoot")->AddComponent<ShadowCamera>();
        // The scene camera is handed over before the shadow camera is created. The receivers test
        // later compares material textures with the rt of this instance.
        shadow->SetCamera(sceneCamera.get());
        shadow->CreateShadowCamera();
        ShadowCamera::mSceneUseShadow = true;
    }
    // A loaded object named `name` with `count` renderers on "TA/Scene/Tree".
    static core::Ref<GameObject> loaded(const std::string& name, int count) {
        // The caller has to keep the returned reference while the object is registered, since
        // AddLoadObject is given only a raw pointer.
        auto root = core::MakeRef<GameObject>(name);
        for (int i = 0; i < count; ++i) addRenderer("part", "TA/Scene/Tree", root.get());
        return root;
    }
    // Returns 0 both for an empty queue and for a missing one; tests that need the difference also
    // check that mWaitingShadowMats is empty.
    static size_t queued(const std::string& name) {
        for (const auto& [queueName, queue] : ShadowCamera::mWaitingShadowMats)
            if (queueName == name) return queue.size();
        return 0;
    }

    core::Ref<ShadowCamera> shadow;
};

// Four materials cover the choices: two under the roots Map and Camera that must switch, one under
// a filtered path, and one under neither root.
TEST_F(MaterialQualityTest, TheSceneTableSwitchesBothWaysAndSkipsFilteredPaths) {
    auto map = core::MakeRef<GameObject>("Map");
    auto cameraRoot = core::MakeRef<GameObject>("Camera");
    core::Ref<Material> terrain = addRenderer("ground", kTerrain, map.get());
    core::Ref<Material> rock = addRenderer("rock", "TA/BumpedAOSpecular", cameraRoot.get());
    auto decor = core::MakeRef<GameObject>("decor");
    // Parenting gives this object the path Map/decor, the one the filter names below.
    decor->GetTransform()->SetParent(map->GetTransform(), false);
    core::Ref<Material> kept = addRenderer("lamp", "TA/BumpedAOSpecular", decor.get());
    core::Ref<Material> outside = addRenderer("Props", "TA/BumpedAOSpecular");
    // The filter is added before SetScene builds the table. The lamp starts on the same shader as
    // the rock, so without the filter it would drop to TA/Diffuse with it.
    ShadowCamera::AddFilterObj("Map/decor");
    // High quality is chosen before SetScene, which applies it at once: the terrain moves up to
    // its bump shader, while the rock is already on its high one.
    ShadowCamera::mSceneUseHighMat = true;
    shadow->SetScene(&engine::SceneManager::GetActiveScene());
    EXPECT_EQ(terrain->ShaderName(), kTerrainBump);
    EXPECT_EQ(rock->ShaderName(), "TA/BumpedAOSpecular");
    ShadowCamera::mSceneUseHighMat = false;
    shadow->CheckQuality();
    EXPECT_EQ(terrain->ShaderName(), kTerrain);
    EXPECT_EQ(rock->ShaderName(), "TA/Diffuse");
    EXPECT_EQ(kept->ShaderName(), "TA/BumpedAOSpecular");
    EXPECT_EQ(outside->ShaderName(), "TA/BumpedAOSpecular");
    // The table has one entry per shader pair, keyed low->high. The rock was found on its high
    // shader and the terrain on its low one, so a pair is recognised from either side.
    ASSERT_EQ(shadow->mShadowMats.size(), 2u);
    EXPECT_EQ(shadow->mShadowMats[0].first, std::string(kTerrain) + "->" + kTerrainBump);
    EXPECT_EQ(shadow->mShadowMats[1].first, "TA/Diffuse->TA/BumpedAOSpecular");
}

// Receivers get the shadow texture only at high quality, and "_IsShadow" other than 1 keeps it off.
TEST_F(MaterialQualityTest, ReceiversGetTheShadowOnlyAtHighQualityUnlessTheyOptOut) {
    // The three materials differ only in _IsShadow: absent, 0 and 1. Absent must act like 1.
    auto map = core::MakeRef<GameObject>("Map");
    core::Ref<Material> plain = addRenderer("a", "TA/Scene/Tree", map.get());
    core::Ref<Material> optedOut = addRenderer("b", "TA/Scene/Tree", map.get());
    core::Ref<Material> optedIn = addRenderer("c", "TA/Scene/Tree", map.get());
    optedOut->SetFloat("_IsShadow", 0);
    optedIn->SetFloat("_IsShadow", 1);
    // At low quality all three move to the cutout shader, and none gets the shadow property, not
    // even the one that opted in.
    shadow->SetScene(&engine::SceneManager::GetActiveScene());
    for (const core::Ref<Material>& material : {plain, optedOut, optedIn}) {
        EXPECT_EQ(material->ShaderName(), "Brannoc/Cutout");
        EXPECT_FALSE(material->HasProperty("_Shadow"));
    }
    ShadowCamera::mSceneUseHighMat = true;
    shadow->CheckQuality();
    for (const core::Ref<Material>& material : {plain, optedIn}) {
        EXPECT_EQ(material->ShaderName(), "TA/Scene/Tree");
        EXPECT_EQ(material->GetTexture("_Shadow"), shadow->rt.get());
        EXPECT_FLOAT_EQ(material->GetFloat("_ShadowStrength"), 0.27f);
        EXPECT_TRUE(material->HasProperty("_ShadowFade"));
    }
    // Opting out affects the shadow texture alone; the material still follows the switch to the
    // high shader.
    EXPECT_EQ(optedOut->ShaderName(), "TA/Scene/Tree");
    EXPECT_FALSE(optedOut->HasProperty("_Shadow"));
}

TEST_F(MaterialQualityTest, AShaderTheScriptsCannotSupplyIsAssignedAsNull) {
    core::Ref<Material> tree = addRenderer("tree", "TA/Scene/Tree", core::MakeRef<GameObject>("Map").get());
    // The callback counts its calls and returns nil, so each lookup fails and the counter shows
    // how often a shader was asked for.
    ASSERT_TRUE(
        script("game:SetShaderCallBack(function(name) shaderCalls = shaderCalls + 1 return nil end)"));
    shadow->SetScene(&engine::SceneManager::GetActiveScene());
    EXPECT_EQ(tree->GetShader(), nullptr);
    expectCases({{"return shaderCalls", "1"}});
    // The failed lookup is not remembered: the material has no shader, so the next switch asks
    // again and the count goes from 1 to 2.
    ShadowCamera::mSceneUseHighMat = true;
    shadow->CheckQuality();  // no shader: looked up again
    expectCases({{"return shaderCalls", "2"}});
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

// The material starts on its high shader and high quality is applied, so the scripts must not be
// asked for a shader at all; the count of 0 shows this.
TEST_F(MaterialQualityTest, AMaterialAlreadyOnItsShaderIsNotTouched) {
    core::Ref<Material> tree = addRenderer("tree", "TA/Scene/Tree", core::MakeRef<GameObject>("Map").get());
    ShadowCamera::mSceneUseHighMat = true;
    shadow->SetScene(&engine::SceneManager::GetActiveScene());
    expectCases({{"return shaderCalls", "0"}});
    EXPECT_EQ(tree->ShaderName(), "TA/Scene/Tree");
}

// 25 holders of one object: 10, 10 and 5 a frame, the queue dropped as it runs empty; two objects
// share the cap in table order.
TEST_F(MaterialQualityTest, QueuedHoldersDrainUnderThePerFrameCap) {
    struct Case {
        std::vector<int> sizes;                     // renderers of each loaded object
        std::vector<std::vector<size_t>> expected;  // queue lengths after each step (0: gone)
    };
    // In the second case the first step takes all 4 holders of the first object and 6 of the
    // second, 10 together, leaving 8 - 6 = 2 for the next step.
    for (const Case& c : {Case{{25}, {{15}, {5}, {0}}}, Case{{4, 8}, {{0, 2}, {0, 0}}}}) {
        SCOPED_TRACE(c.sizes.size());
        std::vector<core::Ref<GameObject>> objects;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            // The vector holds the references for the whole case, because the static tables are
            // fed raw pointers.
            objects.push_back(loaded("loaded" + std::to_string(i), c.sizes[i]));
            ShadowCamera::AddLoadObject(objects.back().get());
        }
        for (const std::vector<size_t>& lengths : c.expected) {
            shadow->UpdateOnce();
            for (size_t i = 0; i < lengths.size(); ++i)
                EXPECT_EQ(queued("loaded" + std::to_string(i)), lengths[i]);
        }
        EXPECT_TRUE(ShadowCamera::mWaitingShadowMats.empty());
        // Draining the queue does not forget the objects; their tables stay until RemoveLoadObj.
        // The next case counts entries in the same static table, so each case has to remove its
        // own.
        EXPECT_EQ(ShadowCamera::mSubShadowMats.size(), c.sizes.size());
        for (const auto& object : objects) ShadowCamera::RemoveLoadObj(object.get());
        EXPECT_TRUE(ShadowCamera::mSubShadowMats.empty());
    }
}

// Each dequeued holder applies its whole group again, with this instance's applied switch.
TEST_F(MaterialQualityTest, EachDequeuedHolderReappliesItsGroup) {
    // Two renderers on the same shader fall into one group with two holders.
    core::Ref<GameObject> object = loaded("chest", 2);
    ShadowCamera::AddLoadObject(object.get());
    // With a cap of one, each OnWaitingUpdate takes a single holder, so the first call leaves one
    // waiting for the second.
    shadow->s_LoadPF = 1;
    shadow->OnWaitingUpdate();
    std::vector<Material*> materials;
    for (const auto& holder : ShadowCamera::mSubShadowMats[0].second[0].second->mats)
        materials.push_back(holder->material.get());
    ASSERT_EQ(materials.size(), 2u);
    // Only one holder has left the queue, yet both materials are already low, because a dequeued
    // holder applies the whole group.
    for (Material* material : materials) EXPECT_EQ(material->ShaderName(), "Brannoc/Cutout");
    // The first material is put back on the high shader by hand, so the second holder has
    // something to correct.
    materials[0]->SetShader(engine::Shader::Find("TA/Scene/Tree"));
    ShadowCamera::mSceneUseHighMat = true;  // not applied by CheckQuality yet: the queue keeps low
    shadow->OnWaitingUpdate();
    EXPECT_EQ(materials[0]->ShaderName(), "Brannoc/Cutout");
    EXPECT_TRUE(ShadowCamera::mWaitingShadowMats.empty());
}

// Works through static calls alone. Shadow on with low quality is followed by shadow off with high
// quality, so the keyword and the shader are seen to follow separate switches.
TEST_F(MaterialQualityTest, TheCommonSwitchSetsTheKeywordAndEveryLoadedTable) {
    core::Ref<GameObject> object = loaded("chest", 1);
    // The object is also queued here, but no update runs in this test, so the shader change can
    // only come from CheckCommonQuality.
    ShadowCamera::AddLoadObject(object.get());
    Material* material = ShadowCamera::mSubShadowMats[0].second[0].second->mats[0]->material.get();
    ShadowCamera::CheckCommonQuality();
    EXPECT_TRUE(engine::ShaderGlobals::IsKeywordEnabled("SHADOW_ON"));
    EXPECT_EQ(material->ShaderName(), "Brannoc/Cutout");
    EXPECT_FALSE(material->HasProperty("_Shadow"));
    ShadowCamera::mSceneUseShadow = false;
    ShadowCamera::mSceneUseHighMat = true;
    ShadowCamera::CheckCommonQuality();
    EXPECT_FALSE(engine::ShaderGlobals::IsKeywordEnabled("SHADOW_ON"));
    EXPECT_EQ(material->ShaderName(), "TA/Scene/Tree");
    EXPECT_FALSE(material->HasProperty("_Shadow"));
}

TEST_F(MaterialQualityTest, TheActorSwitchLowersAndRaisesCharacterMaterials) {
    struct Case {
        const char* name;
        bool diffuse;   // has "sam_diffuse"
        bool specular;  // has "_SpecRefSmoothnessEmissive"
        const char* raised;
    };
    // Raising picks the shader by the texture the material carries: sam_diffuse brings back
    // Char-BRDF, _SpecRefSmoothnessEmissive gives CharacterPBR, and with neither the material
    // stays on CharacterLow.
    for (const Case& c : {Case{"with diffuse", true, false, "Vrx/Charactors/Char-BRDF"},
                          Case{"with specular", false, true, "Brannoc/CharacterPBR"},
                          Case{"bare", false, false, "Brannoc/CharacterLow"}}) {
        SCOPED_TRACE(c.name);
        auto actor = core::MakeRef<GameObject>("actor");
        core::Ref<Material> body = addRenderer("body", "Vrx/Charactors/Char-BRDF", actor.get());
        auto diffuse = core::MakeRef<engine::Texture2D>(2, 2);
        if (c.diffuse) body->SetTexture("sam_diffuse", diffuse);
        if (c.specular) body->SetTexture("_SpecRefSmoothnessEmissive", diffuse);
        // The combined shader is not part of the switch and must come through the lowering
        // unchanged.
        core::Ref<Material> combined = addRenderer("cape", "Vrx/Charactors/Char-BRDF-Combine", actor.get());
        auto shadowChild = core::MakeRef<GameObject>("shadow");
        shadowChild->GetTransform()->SetParent(actor->GetTransform(), false);
        auto bone = actor->AddComponent<SwingBone>();

        ShadowCamera::CheckActorShadowMat(actor.get(), false, false, false);
        EXPECT_EQ(body->ShaderName(), "Brannoc/CharacterLow");
        // Lowering moves the texture from sam_diffuse to the main texture slot; the other two
        // cases have no sam_diffuse and end with no main texture.
        EXPECT_EQ(body->MainTexture(), c.diffuse ? diffuse.get() : nullptr);
        EXPECT_EQ(body->GetColor("_Light1Color"), ShadowCamera::color1);
        EXPECT_FLOAT_EQ(body->GetFloat("_Intensity2"), 2);
        EXPECT_EQ(body->GetVector("_Light2Direction"), ShadowCamera::direction2);
        EXPECT_EQ(combined->ShaderName(), "Vrx/Charactors/Char-BRDF-Combine");
        EXPECT_FALSE(shadowChild->ActiveSelf());
        EXPECT_FALSE(bone->Enabled());

        // The same switch is reached through the transform this time, so both overloads are
        // covered. It must also undo the hidden shadow child and the disabled bone.
        ShadowCamera::CheckActorShadowMat(actor->GetTransform(), true, true, true);
        EXPECT_EQ(body->ShaderName(), c.raised);
        EXPECT_TRUE(shadowChild->ActiveSelf());
        EXPECT_TRUE(bone->Enabled());
        engine::EngineObject::DestroyImmediate(actor.get());
    }
    // The cast selects the GameObject overload. A null actor must be accepted and do nothing.
    ShadowCamera::CheckActorShadowMat(static_cast<GameObject*>(nullptr), true, true, true);
}

}  // namespace
}  // namespace tarvix::world
