// The sun and its lens flare: the published direction, the flare quads on the sun-to-centre line and
// the occlusion pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "world/lighting/LensFare.hpp"

namespace tarvix::world {
namespace {

using engine::ShaderGlobals;
using testing::Near;

// Draws a sun flare from an eye at the origin and checks the published sun direction, the flare
// mesh and the logged occlusion pass. Tests let one frame run first, in which the component makes
// its start draw without an atlas, and then call Draw, which supplies the atlas and renders again
// in the same frame. Elements must come before Draw, as the mesh is built from them. Logged calls
// are read per frame, so a test steps a frame to get rid of earlier ones.
class LensFlareTest : public testing::LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        auto eye = core::MakeRef<engine::GameObject>("eye");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(300);
        flare = eye->AddComponent<LensFare>();
        flare->shader = engine::Shader::Find("Occlusion");
        flare->shaderAvg = engine::Shader::Find("Average");
        flare->shaderSpr = engine::Shader::Find("Sprite");
    }
    // In each element x picks the atlas cell, y the place on the line (0 at the sun, 1 at the
    // centre, 2 mirrored), z the half height and w the brightness.
    void Elements(std::vector<core::Vector4> elements) {
        flare->indexs = core::MakeRef<LensFare::Elements>(static_cast<int32_t>(elements.size()));
        for (size_t i = 0; i < elements.size(); ++i) (*flare->indexs)[static_cast<int32_t>(i)] = elements[i];
    }
    void Draw() {
        // A 10 by 2 atlas gives five square cells, each 0.2 wide in texture coordinates. It is set
        // only here, so the start draw adds no occlusion calls to the frame.
        flare->sunTexure = core::MakeRef<engine::Texture2D>(10, 2, "atlas");
        flare->Render();
    }
    // The occlusion pass's calls of the current frame.
    static std::vector<std::string> OcclusionCalls() {
        std::vector<std::string> pass;
        // Keeps only the occlusion camera's renders and the blits; other render calls of the frame
        // are dropped.
        for (const std::string& line : calls())
            if (line.find("OccludieCamera") != std::string::npos || line.starts_with("Blit"))
                pass.push_back(line);
        return pass;
    }
    // The centre of quad i.
    core::Vector2 Centre(int i) const {
        // Each quad owns four vertices in a row, and its first and last are opposite corners, so
        // their mean is the centre.
        const auto& v = flare->FlareMesh()->Vertices();
        return {(v[4 * i].x + v[4 * i + 3].x) / 2, (v[4 * i].y + v[4 * i + 3].y) / 2};
    }
    core::Ref<engine::Camera> camera;
    core::Ref<LensFare> flare;
};

// The order is part of the check: the blit averages the picture that the camera has just rendered
// down to one pixel.
const std::vector<std::string> kOcclusionPass = {
    "RenderWithShader OccludieCamera Occlusion ",
    "Blit LensFareTexturert -> LensFareTexturert1x1 Average pass -1"};

TEST_F(LensFlareTest, TheStartDrawPublishesOnlyTheSunWithoutAnAtlas) {
    frames(1);
    // The default sun lies along -z, behind an eye that looks along +z, so tests that need a
    // visible flare set `sun` first.
    EXPECT_TRUE(Near(ShaderGlobals::GetVector("_SunDirect"), core::Vector4(0, 0, -1, 0.9f)));
    EXPECT_FALSE(flare->FlareMesh());
    EXPECT_TRUE(OcclusionCalls().empty());
    frames(1);
    EXPECT_TRUE(writes().empty());  // one request, one draw
}

// Places follow sun × (1 - y): y 0 lands on the sun, y 1 on the centre and y 2 on the opposite
// side.
TEST_F(LensFlareTest, QuadsLieOnTheLineFromTheSunThroughTheCentre) {
    flare->sun = {-10, 15, 0};  // up and to the right, in front
    Elements({{2.7f, 0, 0.1f, 1}, {0, 1, 0.1f, 0.5f}, {1, 2, 0.2f, 1}});
    flare->_Alpha = 0.5f;
    flare->color = {1, 0.5f, 1, 1};
    frames(1);
    Draw();
    const core::Vector3 d = core::Quaternion::Euler(flare->sun) * core::Vector3::Forward();
    const core::Vector3 viewport = camera->WorldToViewportPoint(d * flare->length);
    // Viewport coordinates run from 0 to 1 and the mesh uses -1 to 1, hence the doubling and the
    // shift.
    const core::Vector2 sunOnScreen{viewport.x * 2 - 1, viewport.y * 2 - 1};
    // The far plane less the near plane, 300 - 0.5.
    EXPECT_FLOAT_EQ(flare->length, 299.5f);
    EXPECT_TRUE(Near(Centre(0), sunOnScreen));
    EXPECT_TRUE(Near(Centre(1), core::Vector2(0, 0)));
    EXPECT_TRUE(Near(Centre(2), sunOnScreen * -1.0f));
    const auto& v = flare->FlareMesh()->Vertices();
    EXPECT_NEAR(v[1].x - v[0].x, 2 * 0.05625f, 1e-5);  // half width 0.1 · 1080 / 1920
    EXPECT_NEAR(v[2].y - v[0].y, 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(v[0].z, 0.1f);
    const auto& uv = flare->FlareMesh()->Uv();
    // The cell index drops its fraction: 2.7 means cell 2 of 5, from 2/5 = 0.4 to 3/5 = 0.6.
    EXPECT_TRUE(Near(uv[0], core::Vector2(0.4f, 0)));
    EXPECT_TRUE(Near(uv[3], core::Vector2(0.6f, 1)));
    // Vertex 4 opens the second quad: colour × _Alpha 0.5 × brightness 0.5 turns (1, 0.5, 1) into
    // (0.25, 0.125, 0.25), while alpha stays 1.
    EXPECT_TRUE(Near(flare->FlareMesh()->Colors()[4], core::Color(0.25f, 0.125f, 0.25f, 1)));
    EXPECT_EQ(std::vector<int32_t>(flare->FlareMesh()->Triangles().begin(),
                                   flare->FlareMesh()->Triangles().begin() + 6),
              (std::vector<int32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(flare->FlareMesh()->Triangles().size(), 18u);
    EXPECT_EQ(OcclusionCalls(), kOcclusionPass);
    ASSERT_TRUE(flare->FlareObject());
    EXPECT_EQ(flare->FlareObject()->Name(), "Sun sprite");
    EXPECT_EQ(flare->FlareObject()->Layer(), 30);
    // The occlusion camera takes over the eye's far plane but turns to face the sun, and renders
    // into a target only 32 wide.
    engine::Camera* occlusion = flare->OcclusionCamera();
    EXPECT_EQ(occlusion->TargetTexture(), flare->rt.get());
    EXPECT_EQ(flare->rt->Width(), 32);
    EXPECT_EQ(flare->rt1x1->Width(), 1);
    EXPECT_TRUE(occlusion->Orthographic());
    EXPECT_FLOAT_EQ(occlusion->FarClipPlane(), 300);
    EXPECT_TRUE(Near(occlusion->GetTransform()->Forward(), d));
}

TEST(LensFlareAspectTest, AScreenWithoutWidthHasNoFlareQuads) {
    // The engine's screen is never 0 wide here; a device's can be while it is hidden.
    EXPECT_FLOAT_EQ(*LensFare::QuadAspect(1920, 1080), 0.5625f);
    EXPECT_FLOAT_EQ(*LensFare::QuadAspect(1080, 1920), 1920.0f / 1080);
    // A width of zero or less yields no value, so the division height / width is not used for it.
    EXPECT_FALSE(LensFare::QuadAspect(0, 1080).has_value());
    EXPECT_FALSE(LensFare::QuadAspect(-1, 1080).has_value());
}

// With no elements the mesh exists but has no vertices; the occlusion pass depends on the atlas
// and the sun's place, not on the quads.
TEST_F(LensFlareTest, AnEmptyFlareStillRunsTheOcclusionPass) {
    flare->sun = {0, 0, 0};
    frames(1);
    Elements({});
    Draw();
    EXPECT_EQ(flare->FlareMesh()->VertexCount(), 0);
    EXPECT_EQ(OcclusionCalls(), kOcclusionPass);
    EXPECT_TRUE(Near(ShaderGlobals::GetVector("_SunDirect"), core::Vector4(0, 0, 1, 0.9f)));
}

TEST_F(LensFlareTest, ASunBehindTheCameraHidesTheFlareAndSkipsTheOcclusionPass) {
    flare->sun = {0, 0, 0};
    frames(1);
    Draw();
    ASSERT_TRUE(flare->FlareObject());
    EXPECT_TRUE(flare->FlareObject()->ActiveSelf());
    // Starts a new frame, so the pass logged by the Draw above no longer counts.
    frames(1);
    flare->sun = {0, 180, 0};
    flare->Render();
    EXPECT_FALSE(flare->FlareObject()->ActiveSelf());
    EXPECT_TRUE(OcclusionCalls().empty());
    // Without the replacement shader the camera logs a plain render. It is the first call of this
    // frame because the draw with the sun behind logged none.
    flare->enbaleReplayShader = false;
    flare->sun = {0, 0, 0};
    flare->Render();
    EXPECT_TRUE(flare->FlareObject()->ActiveSelf());
    EXPECT_EQ(OcclusionCalls().front(), "Render OccludieCamera");
    // Disabling hides the flare and the occlusion camera's object at once, without a frame in
    // between.
    flare->SetEnabled(false);
    EXPECT_FALSE(flare->FlareObject()->ActiveSelf());
    EXPECT_FALSE(flare->OcclusionCamera()->GetGameObject()->ActiveSelf());
    flare->Render();  // drawn while disabled: the objects stay hidden
    EXPECT_FALSE(flare->FlareObject()->ActiveSelf());
}

}  // namespace
}  // namespace tarvix::world
