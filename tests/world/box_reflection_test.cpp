// Box-projected reflection: the box values on the shared material, the keyword, and the live cubemap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Cubemap.hpp"
#include "world/lighting/BoxProjectReflect.hpp"

namespace tarvix::world {
namespace {

using testing::Near;

// Checks what the box reflection components write into one material shared by several meshes.
// Maker builds a box from a position and a scale, Mesh builds a renderer on the given material,
// and each test joins them with a component, runs frames and reads the result back. The writes
// under test land on the shared material, not on a mesh, so values from one component stay visible
// to others. A frame must run after a change before the new box values can be expected.
class BoxReflectionTest : public testing::LightingTest {
protected:
    core::Ref<BoxProjectReflectMaker> Maker(const core::Vector3& at, const core::Vector3& scale) {
        auto object = core::MakeRef<engine::GameObject>("box");
        object->GetTransform()->SetPosition(at);
        auto maker = object->AddComponent<BoxProjectReflectMaker>();
        maker->scale = scale;
        return maker;
    }
    core::Ref<engine::MeshRenderer> Mesh(const core::Ref<engine::Material>& material) {
        auto renderer = core::MakeRef<engine::GameObject>("mesh")->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    core::Ref<engine::Material> material = core::MakeRef<engine::Material>(engine::Shader::Find("Reflect"));
};

TEST_F(BoxReflectionTest, TheBoxValuesAndKeywordFollowTheMaker) {
    auto maker = Maker({2, 0, 4}, {10, 4, 6});
    auto reflect = Mesh(material)->GetGameObject()->AddComponent<BoxProjectReflect>();
    reflect->maker = maker;
    // The material is read only after a frame, because the component writes it during the frame
    // and not when maker is assigned.
    frames(1);
    EXPECT_TRUE(material->IsKeywordEnabled("BOX_PROJECT_SKY_BOX"));
    EXPECT_EQ(material->GetVector("cubemapCenter"), core::Vector4(2, 0, 4, 1));
    // The corners are the position minus and plus half the scale: 2 - 10/2 = -3, 0 - 4/2 = -2 and
    // 4 - 6/2 = 1, with w set to 1.
    EXPECT_EQ(material->GetVector("boxMin"), core::Vector4(-3, -2, 1, 1));
    EXPECT_EQ(material->GetVector("boxMax"), core::Vector4(7, 2, 7, 1));
    maker->GetTransform()->SetPosition({0, 0, 0});
    frames(1);
    EXPECT_EQ(material->GetVector("boxMax"), core::Vector4(5, 2, 3, 1));
    reflect->maker = nullptr;
    // Losing the maker switches the keyword off but leaves the vectors alone, so old numbers on
    // the material do not mean that the projection is active.
    frames(1);
    EXPECT_FALSE(material->IsKeywordEnabled("BOX_PROJECT_SKY_BOX"));
    EXPECT_EQ(material->GetVector("boxMax"), core::Vector4(5, 2, 3, 1));  // as last written
    // The maker is put back so that the keyword is on again before the component is destroyed;
    // otherwise the last check would pass without testing anything.
    reflect->maker = maker;
    frames(1);
    // No frame follows, so the keyword has to be cleared by the destruction itself.
    engine::EngineObject::DestroyImmediate(reflect.get());
    EXPECT_FALSE(material->IsKeywordEnabled("BOX_PROJECT_SKY_BOX"));
}

TEST_F(BoxReflectionTest, TheMeshUpdatedLastInAFrameWinsASharedMaterial) {
    auto near = Maker({0, 0, 0}, {2, 2, 2});
    auto far = Maker({100, 0, 0}, {2, 2, 2});
    auto first = Mesh(material)->GetGameObject()->AddComponent<BoxProjectReflect>();
    first->maker = near;
    auto second = Mesh(material)->GetGameObject()->AddComponent<SetBoxProjectReflectData>();
    second->maker = far;
    auto cube = core::MakeRef<engine::Cubemap>(4, engine::RenderTextureFormat::ARGB32, "fixed");
    second->cube = cube;
    // Both components write cubemapCenter in this one frame. The second was added later and its
    // box at x = 100 is what remains.
    frames(1);
    EXPECT_EQ(material->GetVector("cubemapCenter"), core::Vector4(100, 0, 0, 1));
    EXPECT_EQ(material->GetTexture("_Cube"), cube.get());
}

TEST_F(BoxReflectionTest, TheMakerFacesTheWorldForwardAxisWithAHiddenIdleCamera) {
    auto maker = Maker({1, 1, 1}, {10, 10, 10});
    // The 45 degree yaw gives the frame something to undo, as the maker must end up facing (0, 0,
    // 1).
    maker->GetTransform()->SetEulerAngles({0, 45, 0});
    frames(1);
    EXPECT_TRUE(Near(maker->GetTransform()->Forward(), core::Vector3(0, 0, 1)));
    ASSERT_TRUE(maker->cam);
    EXPECT_FALSE(maker->cam->Enabled());
    EXPECT_EQ(maker->cam->GetTransform()->Parent(), maker->GetTransform());
    EXPECT_EQ(maker->cam->GetGameObject()->HideFlags(), engine::hide_flags::kHideAndDoNotSave);
    // The address is kept to show that a second frame reuses the camera instead of making another.
    engine::Camera* first = maker->cam.get();
    frames(1);
    EXPECT_EQ(maker->cam.get(), first);
}

TEST_F(BoxReflectionTest, ALiveCubemapIsCapturedEveryFrameWithItsMeshHidden) {
    auto object = core::MakeRef<engine::GameObject>("probe");
    object->AddComponent<engine::Camera>()->SetEnabled(false);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto capture = object->AddComponent<RenderCubeMap>();
    frames(1);
    ASSERT_TRUE(capture->cube);
    EXPECT_EQ(capture->cube->Width(), 128);
    EXPECT_EQ(capture->cube->Dimension(), engine::TextureDimension::Cube);
    // Comparing the whole list also proves that one frame makes exactly one capture.
    EXPECT_EQ(calls(), std::vector<std::string>{"RenderToCubemap probe RenderCubeMap 63"});
    EXPECT_EQ(material->GetTexture("_Cube"), capture->cube.get());
    // The renderer has to be active again once the capture is over, or the mesh would stay out of
    // the normal picture.
    EXPECT_TRUE(capture->r->IsActiveAndEnabled());
}

}  // namespace
}  // namespace tarvix::world
