// The UI particles: the mask-aware material copies of UIParticle, the viewport rectangle of
// UIParticleMask on the shared materials, and UIParticleScale's aspect factor; with the real script
// shader callback of "GameManager".
#include <gmock/gmock.h>

#include "platform/engine/Camera.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/ParticleSystemRenderer.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/RectMask.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/boot/GameManager.hpp"
#include "tween_util_fixture.hpp"
#include "ui/effects/UIParticle.hpp"
#include "ui/effects/UIParticleMask.hpp"
#include "ui/effects/UIParticleScale.hpp"

namespace tarvix::ui {
namespace {

using engine::Material;
using engine::ParticleSystemRenderer;

class UIParticleTest : public testing::TweenUtilFixture {
protected:
    void SetUp() override {
        // Registration comes before the base SetUp, as the fixture below does for the UI layer, so
        // the class is known when the script state is set up.
        shell::Register();  // the script class "GameManager"
        TweenUtilFixture::SetUp();
        // With 800 by 600 the canvas centre lies at (400, 300) in world space, and the mask
        // corners expected by the tests are counted from there.
        engine::Screen::SetSize(800, 600);
        // The manager has to exist before the script runs, because the script looks up its object
        // by name. The nil answer for one shader is what lets a test reach the missing-shader
        // path.
        shell::AppFacade::Instance().AddManager<shell::GameManager>(shell::ManagerName::Game);
        // The game's scripts answer the shaders they ship; this one knows all but one.
        ASSERT_TRUE(script(R"(
            local gm = Engine.GameObject.Find('GameManager'):GetComponent('GameManager')
            gm:SetShaderCallBack(function(path)
                if path == 'Brannoc/UIParticlesAlphaBlend' then return nil end
                return Engine.Shader.Find(path)
            end)
        )")) << ::testing::PrintToString(logged(engine::LogType::Error));
        canvas = core::MakeRef<engine::GameObject>("Canvas")->AddComponent<uikit::Canvas>();
        canvas->Refresh();
    }
    void TearDown() override {
        // The screen size is static and outlives the fixture, so it is put back for the tests that
        // follow.
        engine::Screen::SetSize(1080, 1920);
        TweenUtilFixture::TearDown();
    }

    // A UI child of `parent` with a `size` rectangle centred at `centre`.
    static engine::RectTransform& Panel(engine::Transform& parent, const std::string& name,
                                        core::Vector2 centre, core::Vector2 size) {
        // The local reference ends with the function; the parent's hold on its child keeps the
        // returned rectangle valid. Use it only while the parent lives.
        auto object = core::MakeRef<engine::GameObject>(name);
        auto rect = object->AddComponent<engine::RectTransform>();
        rect->SetParent(&parent, false);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return *rect;
    }
    // A particle renderer on a new child of `parent`, drawing a material of `shader`.
    static core::Ref<ParticleSystemRenderer> Emitter(engine::Transform& parent, const std::string& shader,
                                                     core::Ref<Material> material = nullptr) {
        auto object = core::MakeRef<engine::GameObject>("emitter " + shader);
        object->GetTransform()->SetParent(&parent, false);
        object->AddComponent<engine::ParticleSystem>();
        auto renderer = object->AddComponent<ParticleSystemRenderer>();
        // Without a given material each emitter gets its own, marked with _Glow = 2 so that a test
        // can tell whether a copy took over its properties. With a given material, `shader` only
        // goes into the object's name.
        if (!material) {
            material = core::MakeRef<Material>(engine::Shader::Find(shader));
            material->SetFloat("_Glow", 2);
        }
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    // The order is min x, min y, max x, max y, the same as in the expected lists.
    static std::array<float, 4> Bounds(const Material& material) {
        return {material.GetFloat("_MinX"), material.GetFloat("_MinY"), material.GetFloat("_MaxX"),
                material.GetFloat("_MaxY")};
    }

    core::Ref<uikit::Canvas> canvas;
};

// The mask-aware shaders map to themselves, so a renderer that already shows one keeps its shader
// when it is copied again. An empty result means that there is no mask-aware counterpart.
TEST(UIParticleShaders, MapTheParticleShadersOntoTheirMaskAwareFamily) {
    const std::pair<const char*, const char*> cases[] = {
        {"Particles/Additive", "Brannoc/UIParticlesAdditive"},
        {"Legacy Shaders/Particles/Additive", "Brannoc/UIParticlesAdditive"},
        {"Particles/Alpha Blended", "Brannoc/UIParticlesAlphaBlend"},
        {"Legacy Shaders/Particles/Alpha Blended", "Brannoc/UIParticlesAlphaBlend"},
        {"Brannoc/XuLieAddDefault", "Brannoc/XuLieAdd"},
        {"Brannoc/XuLieAlphaDefault", "Brannoc/XuLieAlpha"},
        {"Brannoc/UIParticlesAdditive", "Brannoc/UIParticlesAdditive"},
        {"Brannoc/UIParticlesAlphaBlend", "Brannoc/UIParticlesAlphaBlend"},
        {"Custom/Glow", ""},
        {"particles/additive", ""},  // names compare exactly
        {"", ""},
    };
    for (const auto& [from, to] : cases) EXPECT_EQ(UIParticle::MaskShaderFor(from), to) << from;
}

TEST_F(UIParticleTest, UnderAMaskTheMappedRenderersShowACopyWithTheMaskCornersAndAnUnmappedShaderIsKept) {
    engine::RectTransform& window = Panel(*canvas->GetTransform(), "window", {100, 50}, {200, 100});
    window.GetGameObject()->AddComponent<uikit::RectMask>();
    engine::RectTransform& effect = Panel(window, "effect", {}, {10, 10});
    // The emitters are in place before UIParticle is added, since adding it to an active object
    // collects the renderers and swaps their materials at once; no frame is stepped before the
    // checks.
    auto mapped = Emitter(effect, "Particles/Additive");
    auto kept = Emitter(effect, "Custom/Glow");
    // The pointer is kept to compare identities: the unmapped renderer must end up with another
    // material object of the same shader.
    Material* keptShared = kept->SharedMaterial();
    effect.GetGameObject()->AddComponent<UIParticle>();

    Material* copy = mapped->SharedMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ShaderName(), "Brannoc/UIParticlesAdditive");
    EXPECT_FLOAT_EQ(copy->GetFloat("_Glow"), 2);  // copied from the renderer's material
    // The window spans 400 + 100 ± 100 and 300 + 50 ± 50 in world space.
    EXPECT_THAT(Bounds(*copy), ::testing::ElementsAre(400, 300, 600, 400));
    EXPECT_NE(kept->SharedMaterial(), keptShared);  // its own instance, not clipped
    EXPECT_EQ(kept->SharedMaterial()->ShaderName(), "Custom/Glow");
    EXPECT_FALSE(kept->SharedMaterial()->HasProperty("_MinX"));
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

// This shader maps to the one name the script callback answers with nil, so the lookup fails after
// the mapping has succeeded. One error is expected, and the renderer keeps its original shader.
TEST_F(UIParticleTest, AMissingMaskShaderIsLoggedAndLeavesTheRendererUnclipped) {
    engine::RectTransform& window = Panel(*canvas->GetTransform(), "window", {}, {200, 100});
    window.GetGameObject()->AddComponent<uikit::RectMask>();
    auto renderer = Emitter(window, "Particles/Alpha Blended");
    window.GetGameObject()->AddComponent<UIParticle>();
    EXPECT_EQ(renderer->SharedMaterial()->ShaderName(), "Particles/Alpha Blended");
    EXPECT_THAT(logged(engine::LogType::Error),
                ::testing::ElementsAre(
                    "can find shader on UIParticle , shader path = Brannoc/UIParticlesAlphaBlend"));
}

TEST_F(UIParticleTest, NoMaskBelowTheCanvasMeansTheOwnMaterials) {
    // A mask on the canvas object itself is not found: the walk stops before the canvas.
    canvas->GetGameObject()->AddComponent<uikit::RectMask>();
    engine::RectTransform& effect = Panel(*canvas->GetTransform(), "effect", {}, {10, 10});
    auto renderer = Emitter(effect, "Particles/Additive");
    auto particle = effect.GetGameObject()->AddComponent<UIParticle>();
    // The copy is made whether or not a mask is found. Without a mask the renderer shows
    // `baseMat`, and CurMatIsDefault records that choice.
    ASSERT_EQ(particle->m_List.size(), 1u);
    EXPECT_NE(particle->m_List[0].customMat, nullptr);  // made, but not shown
    EXPECT_EQ(renderer->SharedMaterial(), particle->m_List[0].baseMat.get());
    EXPECT_TRUE(particle->CurMatIsDefault);
}

TEST_F(UIParticleTest, DisablingRestoresTheOwnMaterialsAndClearAllKeepsWhatTheRenderersShow) {
    engine::RectTransform& window = Panel(*canvas->GetTransform(), "window", {}, {200, 100});
    // The mask sits on the same object as the effect, so the search for a mask starts at the
    // effect's own object and not at its parent.
    window.GetGameObject()->AddComponent<uikit::RectMask>();
    auto renderer = Emitter(window, "Brannoc/XuLieAddDefault");
    auto particle = window.GetGameObject()->AddComponent<UIParticle>();
    // Holding a reference keeps the copy's memory readable after ClearAll, so IsAlive can tell a
    // destroyed engine object from one that was merely released.
    core::Ref<Material> copy = particle->m_List[0].customMat;
    Material* own = particle->m_List[0].baseMat.get();
    EXPECT_EQ(renderer->SharedMaterial(), copy.get());
    EXPECT_FALSE(particle->CurMatIsDefault);
    particle->SetEnabled(false);
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_TRUE(particle->CurMatIsDefault);
    // Enabling again shows the very same copy; disabling neither destroys nor rebuilds it.
    particle->SetEnabled(true);
    EXPECT_EQ(renderer->SharedMaterial(), copy.get());

    // ClearAll destroys the copies and empties `m_List` but leaves `renders` filled. The later
    // disable and enable must cope with that state, having no entry left to restore or show.
    particle->ClearAll();
    EXPECT_TRUE(particle->m_List.empty());
    EXPECT_FALSE(engine::EngineObject::IsAlive(copy.get()));
    EXPECT_EQ(particle->renders.size(), 1u);
    particle->SetEnabled(false);
    particle->SetEnabled(true);  // no new copies
    EXPECT_TRUE(particle->m_List.empty());
}

TEST_F(UIParticleTest, ResetMaskReachesEveryActiveParticleEffectBelowTheObject) {
    engine::RectTransform& window = Panel(*canvas->GetTransform(), "window", {}, {200, 100});
    window.GetGameObject()->AddComponent<uikit::RectMask>();
    engine::RectTransform& first = Panel(window, "first", {}, {10, 10});
    engine::RectTransform& second = Panel(first, "second", {}, {10, 10});
    engine::RectTransform& sleeping = Panel(window, "sleeping", {}, {10, 10});
    auto renderers = {Emitter(first, "Particles/Additive"), Emitter(second, "Particles/Additive"),
                      Emitter(sleeping, "Particles/Additive")};
    // The effects are added once all emitters exist, so the one on `first` also collects the
    // renderer under `second`. When `second` gets its effect, that renderer already shows a
    // mask-aware copy, which is why such shaders have to map to themselves.
    for (engine::RectTransform* effect : {&first, &second, &sleeping})
        effect->GetGameObject()->AddComponent<UIParticle>();
    // Disabling puts the renderer's own material back. That material has no _MinX, so it reads as
    // 0 in the final list.
    sleeping.GetGameObject()->GetComponent<UIParticle>()->SetEnabled(false);
    // The window's centre moves from x = 400 to 300. With a half width of 100 its left edge goes
    // from 300 to 200, the value that both active effects must show after the reset.
    window.SetAnchoredPosition({-100, 0});  // the panel scrolled
    global("window", core::Ref<engine::GameObject>(window.GetGameObject()));
    ASSERT_TRUE(script("Export2Lua.ResetMask(window)"));
    std::vector<float> minX;
    for (const core::Ref<ParticleSystemRenderer>& renderer : renderers)
        minX.push_back(renderer->SharedMaterial()->GetFloat("_MinX"));
    // The first effect's own renderer list holds the second's renderer too: both read the new corner.
    EXPECT_THAT(minX, ::testing::ElementsAre(200, 200, 0));
    // A nil object is a script error here and is not ignored, so callers must pass a live object.
    expectCases({{"return pcall(Export2Lua.ResetMask, nil)", "false"}});
}

class ParticleMaskTest : public UIParticleTest {
protected:
    // The mask needs a camera to express its panel in viewport terms, so the canvas is switched
    // from the base setup to camera mode and refreshed again before a panel is made.
    void SetUp() override {
        UIParticleTest::SetUp();
        eye = core::MakeRef<engine::GameObject>("eye")->AddComponent<engine::Camera>();
        canvas->SetRenderMode(uikit::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(eye.get());
        canvas->Refresh();
    }
    // A stretched panel over the given part of the canvas, with an image and a particle mask.
    core::Ref<UIParticleMask> MaskOver(core::Vector2 anchorMin, core::Vector2 anchorMax) {
        // With a zero size delta the rectangle is exactly the area between the anchors, so the
        // expected mask follows from the anchors alone.
        engine::RectTransform& panel = Panel(*canvas->GetTransform(), "panel", {}, {});
        panel.SetAnchorMin(anchorMin);
        panel.SetAnchorMax(anchorMax);
        // The panel stays inactive while it is built, so the mask is not enabled before the test
        // has added its emitters. The test has to activate the panel itself.
        panel.GetGameObject()->SetActive(false);
        panel.GetGameObject()->AddComponent<uikit::Image>();
        auto mask = panel.GetGameObject()->AddComponent<UIParticleMask>();
        return mask;
    }
    // `_Mask` holds the lower left corner in x and y and the upper right corner in z and w, each
    // from -1 to 1 across the viewport. The tolerance allows for rounding in the camera's
    // projection.
    static void ExpectMask(const Material& material, core::Vector4 expected) {
        core::Vector4 got = material.GetVector("_Mask");
        EXPECT_NEAR(got.x, expected.x, 1e-4);
        EXPECT_NEAR(got.y, expected.y, 1e-4);
        EXPECT_NEAR(got.z, expected.z, 1e-4);
        EXPECT_NEAR(got.w, expected.w, 1e-4);
    }
    core::Ref<engine::Camera> eye;
};

TEST_F(ParticleMaskTest, WritesItsViewportRectangleIntoTheSharedMaterialsBelowInactiveOnesIncluded) {
    auto mask = MaskOver({0, 0}, {0.5f, 1});
    auto shown = Emitter(*mask->GetTransform(), "Particles/Additive");
    auto hidden = Emitter(*mask->GetTransform(), "Custom/Glow");
    hidden->GetGameObject()->SetActive(false);
    mask->GetGameObject()->SetActive(true);  // enabling sets the mask
    EXPECT_EQ(mask->camera.get(), eye.get());
    ASSERT_EQ(mask->particleMaterials.size(), 2u);
    // An anchor a becomes 2a - 1: the left half, (0, 0) to (0.5, 1), gives (-1, -1) to (0, 1).
    ExpectMask(*shown->SharedMaterial(), {-1, -1, 0, 1});
    ExpectMask(*hidden->SharedMaterial(), {-1, -1, 0, 1});
}

TEST_F(ParticleMaskTest, TwoMaskedPanelsSharingAMaterialClipEachOther) {
    auto shared = core::MakeRef<Material>(engine::Shader::Find("Particles/Additive"));
    auto left = MaskOver({0, 0}, {0.5f, 1});
    auto right = MaskOver({0.5f, 0}, {1, 0.5f});
    Emitter(*left->GetTransform(), "", shared);
    Emitter(*right->GetTransform(), "", shared);
    // The order of activation decides the outcome. Each panel writes its rectangle straight into
    // the shared material and not into a copy, so the later write replaces the earlier one until
    // SetMask is called again.
    left->GetGameObject()->SetActive(true);
    right->GetGameObject()->SetActive(true);
    ExpectMask(*shared, {0, -1, 1, 0});  // the last panel's rectangle, for both
    left->SetMask();
    ExpectMask(*shared, {-1, -1, 0, 1});
}

TEST_F(ParticleMaskTest, WithoutACameraTheMaterialsStayUnchanged) {
    canvas->SetRenderMode(uikit::RenderMode::ScreenSpaceOverlay);
    canvas->SetWorldCamera(nullptr);
    auto mask = MaskOver({0, 0}, {0.5f, 1});
    auto renderer = Emitter(*mask->GetTransform(), "Particles/Additive");
    mask->GetGameObject()->SetActive(true);
    EXPECT_EQ(mask->camera, nullptr);
    // The materials are collected even without a camera; only the write of `_Mask` is left out.
    EXPECT_EQ(mask->particleMaterials.size(), 1u);
    EXPECT_FALSE(renderer->SharedMaterial()->HasProperty("_Mask"));
}

TEST_F(UIParticleTest, ScaleShrinksEffectsOnScreensNarrowerThanTheWideAspect) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factors fit the aspect divided by about 1.7787 and capped at 1: 1280/720 = 1.7778 gives
    // 0.9995, 1024/768 = 1.3333 gives 0.7496, and 2340/1080 = 2.1667 is wider and stays at 1.
    const Case cases[] = {{1280, 720, 0.99950f}, {2340, 1080, 1}, {1024, 768, 0.74963f}};
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        auto root = core::MakeRef<engine::GameObject>("effect");
        // The root is kept inactive until the scale and the child are set, so the component finds
        // both particle systems when it is enabled, the inactive child included.
        root->SetActive(false);
        root->AddComponent<engine::ParticleSystem>();
        root->GetTransform()->SetLocalScale({2, 2, 2});
        engine::RectTransform& child = Panel(*root->GetTransform(), "sparks", {}, {});
        child.GetGameObject()->AddComponent<engine::ParticleSystem>();
        child.GetGameObject()->SetActive(false);
        auto scale = root->AddComponent<UIParticleScale>();
        root->SetActive(true);
        ASSERT_EQ(scale->scaleDatas.size(), 2u);
        frames(1);  // Start
        // Each collected transform has its own local scale multiplied: the root goes from 2 to
        // twice the factor, the child from 1 to the factor.
        EXPECT_NEAR(root->GetTransform()->LocalScale().x, 2 * c.factor, 1e-4) << c.width;
        EXPECT_NEAR(child.LocalScale().y, c.factor, 1e-4) << c.width;
        // The root is destroyed at once so that the frames of the next case do not step it too.
        engine::EngineObject::DestroyImmediate(root.get());
    }
}

}  // namespace
}  // namespace tarvix::ui
