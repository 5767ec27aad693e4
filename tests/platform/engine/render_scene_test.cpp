// Lights, the built-in fog and sky, line renderers, image-effect support, cubemap pixels and mesh
// merges.
#include <gtest/gtest.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/ImageEffects.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/LineRenderer.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/Skybox.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Cubemap.hpp"
#include "platform/engine/assets/Mesh.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using RenderSceneTest = SceneTest;

TEST_F(RenderSceneTest, ALightShinesAlongItsForwardAxis) {
    // The reference to the object itself ends with this statement. The GetTransform call below
    // relies on the object staying alive without it.
    auto sun = core::MakeRef<GameObject>("sun")->AddComponent<Light>();
    // Turning 90 degrees about X tips the forward axis from (0, 0, 1) to (0, -1, 0), straight
    // down. The comparison allows for rounding in the rotation.
    sun->GetTransform()->SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(sun->Direction(), {0, -1, 0}));
    sun->SetIntensity(1.4f);
    sun->SetColor({1, 0.9f, 0.8f, 1});
    EXPECT_EQ(sun->Intensity(), 1.4f);
    // The type was never set here, so a new light is directional.
    EXPECT_EQ(sun->Type(), LightType::Directional);
}

TEST_F(RenderSceneTest, RenderSettingsAndSupportQueriesStartOverOnReset) {
    // Each value set here differs from its default, such as 0 pixel lights against 4, so a setting
    // that the reset missed would show.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.05f);
    RenderSettings::SetPixelLightCount(0);
    auto sky = core::MakeRef<Material>(Shader::Find("Sky/Cycle"));
    RenderSettings::SetSkybox(sky);
    core::MakeRef<GameObject>("cam")->AddComponent<Skybox>()->SetSkyMaterial(sky);
    ImageEffects::SetSupported(false);
    // Support is kept for each format. Turning one off leaves RGB565 supported, even though image
    // effects as a whole were switched off above.
    ImageEffects::SetFormatSupported(RenderTextureFormat::DefaultHDR, false);
    EXPECT_FALSE(ImageEffects::SupportsRenderTextureFormat(RenderTextureFormat::DefaultHDR));
    EXPECT_TRUE(ImageEffects::SupportsRenderTextureFormat(RenderTextureFormat::RGB565));
    EXPECT_EQ(RenderSettings::Skybox(), sky.get());
    // These settings are static, and resetting the frame loop puts them back, together with the
    // skybox reference and the support flags.
    FrameLoop::Reset(clock);
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogDensity(), 0.01f);
    EXPECT_EQ(RenderSettings::PixelLightCount(), 4);
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
    EXPECT_TRUE(ImageEffects::Supported());
    EXPECT_TRUE(ImageEffects::SupportsRenderTextureFormat(RenderTextureFormat::DefaultHDR));
}

TEST_F(RenderSceneTest, ALineKeepsItsPointsAndRefusesOnesOutsideThem) {
    auto line = core::MakeRef<GameObject>("chain")->AddComponent<LineRenderer>();
    // Two points allow the indices 0 and 1, so 2 throws below. A point that was never set reads as
    // the zero vector.
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(0), core::Vector3());
    EXPECT_EQ(line->GetPosition(1), core::Vector3(1, 2, 3));
    EXPECT_THROW(line->SetPosition(2, {}), core::Exception);
    EXPECT_THROW(line->SetPositionCount(-1), core::Exception);
    line->SetPositionCount(1);
    EXPECT_EQ(line->Positions().size(), 1u);
}

TEST_F(RenderSceneTest, CubemapFacesKeepTheirPixelsAndRefuseWrongSizes) {
    // A size of 2 gives each face 2 x 2 = 4 pixels, and the faces are numbered 0 to 5. Face 6 and
    // a list of 3 colours are therefore refused.
    auto cube = core::MakeRef<Cubemap>(2);
    std::vector<core::Color> white(4, core::Color(1, 1, 1, 1));
    cube->SetPixels(5, white);
    cube->Apply();
    EXPECT_EQ(cube->GetPixels(5), white);
    // A face that was never written reads as transparent black, so writing face 5 has not touched
    // face 0.
    EXPECT_EQ(cube->GetPixels(0)[3], core::Color(0, 0, 0, 0));
    EXPECT_THROW(cube->SetPixels(6, white), core::Exception);
    EXPECT_THROW(cube->SetPixels(0, std::vector<core::Color>(3)), core::Exception);
    EXPECT_THROW(core::MakeRef<Cubemap>(0), core::Exception);
    EXPECT_EQ(cube->ApplyCount(), 1);
}

TEST_F(RenderSceneTest, AMergePlacesEveryMeshThroughItsMatrixAndShiftsItsIndices) {
    auto tri = core::MakeRef<Mesh>();
    tri->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    tri->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    tri->SetTriangles({0, 1, 2});
    auto bare = core::MakeRef<Mesh>();
    bare->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    bare->SetTriangles({0, 1, 2});
    auto merged = core::MakeRef<Mesh>();
    // The entry without a mesh is skipped, leaving 3 + 3 = 6 vertices. The first copy moves by 10
    // in x, so its vertex (1, 0, 0) becomes (11, 0, 0).
    merged->CombineMeshes(
        {{tri.get(), core::Matrix4x4::Translate({10, 0, 0})},
         {nullptr, core::Matrix4x4::Identity()},
         {tri.get(), core::Matrix4x4::TRS({}, core::Quaternion::Euler(0, 180, 0), {2, 2, 2})}});
    ASSERT_EQ(merged->VertexCount(), 6);
    EXPECT_EQ(merged->Vertices()[1], core::Vector3(11, 0, 0));
    // Vertex 4 is the second copy's (1, 0, 0): scaled to (2, 0, 0), then turned half round Y to
    // (-2, 0, 0).
    EXPECT_TRUE(Near(merged->Vertices()[4], {-2, 0, 0}));
    // The normal (0, 0, -1) is turned as well but keeps length 1 despite the scale of 2.
    EXPECT_TRUE(Near(merged->Normals()[3], {0, 0, 1}));
    // The second copy's indices are raised by the 3 vertices before it, so 0, 1, 2 become 3, 4, 5.
    EXPECT_EQ(merged->Triangles(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Merging again replaces what the mesh held: the count stays 6 and does not grow to 12.
    // Normals survive a merge only if every mesh in it has them.
    merged->CombineMeshes(
        {{tri.get(), core::Matrix4x4::Identity()}, {bare.get(), core::Matrix4x4::Identity()}});
    EXPECT_EQ(merged->VertexCount(), 6);
    EXPECT_TRUE(merged->Normals().empty());  // one mesh has none
}

}  // namespace
}  // namespace tarvix::engine::test
