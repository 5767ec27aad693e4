// The planar reflection: the mirrored camera and its oblique near plane, one render per camera a
// frame, shared cameras and textures of same-named surfaces, refused re-entry and the restored
// render settings.
#include <functional>

#include "platform/engine/Camera.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/Skybox.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/PlanarReflection.hpp"

namespace tarvix::world {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::RenderTexture;

// Runs `probe` before every render of its camera.
class RenderProbe final : public engine::ScriptBehaviour, public engine::CameraCallbacks {
    TARVIX_OBJECT(RenderProbe)

public:
    std::function<void()> probe;
    void OnPreRender() override {
        // Calling an empty std::function throws, and a render may come before the probe is set, so
        // it is tested first.
        if (probe) probe();
    }
};
TARVIX_DEFINE_TYPE(RenderProbe, "Tests.RenderProbe", engine::ScriptBehaviour)

class PlanarReflectionTest : public testing::RenderingFixture {
protected:
    void SetUp() override {
        RenderingFixture::SetUp();
        // The camera has to exist before the surface is made, because surface() stores it as the
        // CurrentCamera. Its height 5 and pitch 30 are the inputs of the mirrored values checked
        // below.
        eye = core::MakeRef<GameObject>("eye")->AddComponent<Camera>();
        eye->GetTransform()->SetPosition({0, 5, -10});
        eye->GetTransform()->SetEulerAngles({30, 0, 0});
        pond = surface("pond");
    }
    // A surface on the water layer whose material samples the reflection.
    core::Ref<MirrorReflectionEx> surface(const std::string& name, int32_t layer = 4) {
        auto object = core::MakeRef<GameObject>(name);
        object->SetLayer(layer);
        // The extra renderer only supplies a material; the surface gets its own MeshRenderer that
        // shares it.
        core::Ref<engine::Material> material = addRenderer("unused", "Water/Surface");
        // Even a null texture puts the property on the material. A material that lacks it gets no
        // reflection.
        material->SetTexture("_ReflectionTex", nullptr);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        auto reflection = object->AddComponent<MirrorReflectionEx>();
        reflection->CurrentCamera = eye;
        return reflection;
    }
    // The reflection camera is named surface, then Reflection, then viewing camera, so pond seen
    // by eye gives pondReflectioneye. The count covers the current frame only.
    static size_t reflectionRenders(const std::string& name = "pondReflectioneye") {
        return calls("Render " + name).size();
    }

    core::Ref<Camera> eye;
    core::Ref<MirrorReflectionEx> pond;
};

TEST_F(PlanarReflectionTest, TheReflectionCameraIsMirroredInTheOffsetPlane) {
    // Called directly, without a frame, so the state checked below comes from this one request.
    pond->OnWillRenderObject();
    Camera* reflection = pond->m_ReflectionCamera.get();
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->GetGameObject()->Name(), "pondReflectioneye");
    // A disabled camera is not drawn by the frame itself, so the reflection renders only when the
    // surface asks for it.
    EXPECT_FALSE(reflection->Enabled());
    // Bit 4 is cleared because the surface lies on layer 4; otherwise the water would appear in
    // its own reflection.
    EXPECT_EQ(reflection->CullingMask(), ~(1 << 4));
    // Mirroring height 5 in the plane y = 0.07 gives 2 x 0.07 - 5 = -4.86. The pitch of 30 turns
    // into -30, read back as 330.
    EXPECT_EQ(reflection->GetTransform()->Position(), core::Vector3(0, -4.86f, -10));
    EXPECT_NEAR(reflection->GetTransform()->EulerAngles().x, 330, 1e-3);
    EXPECT_EQ(pond->m_Oldpos, core::Vector3(0, 5, -10));
    // Geometry under the plane y = 0.07 falls behind the oblique near plane; above it stays.
    core::Matrix4x4 clip = reflection->ProjectionMatrix() * reflection->WorldToCameraMatrix();
    // A point is in front of the near plane when z >= -w in clip space. The point at y = 0 is
    // hidden although it lies on the surface, because the plane is offset upwards by 0.07.
    for (auto [y, visible] : {std::pair{-1.0f, false}, {0.0f, false}, {1.0f, true}}) {
        core::Vector4 point = clip * core::Vector4(0, y, 5, 1);
        EXPECT_EQ(point.z >= -point.w, visible) << "y " << y;
    }
    RenderTexture* texture = reflection->TargetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "MirrorReflectionEx");
    EXPECT_EQ(texture->Width(), eye->PixelWidth() / 2);
    EXPECT_EQ(texture->Depth(), 24);
    EXPECT_FALSE(texture->UseMipMap());
    EXPECT_EQ(pond->m_SharedMaterial->GetTexture("_ReflectionTex"), texture);
}

TEST_F(PlanarReflectionTest, EachCameraGetsOneReflectionAFrameUnlessTheSceneViewUpdates) {
    // The second camera also draws the surface, so there are two requests in a frame, but only the
    // first may render.
    core::MakeRef<GameObject>("second")->AddComponent<Camera>();
    frames(1);  // both cameras draw the surface
    EXPECT_EQ(reflectionRenders(), 1u);
    frames(1);
    EXPECT_EQ(reflectionRenders(), 1u);
    // UpdateSceneView lifts the limit, so both requests render. They still use the same texture,
    // hence one outstanding.
    pond->UpdateSceneView = true;
    frames(1);
    EXPECT_EQ(reflectionRenders(), 2u);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 1);
}

TEST_F(PlanarReflectionTest, ADrawRequestDuringTheReflectionRenderIsRefused) {
    auto mirror = surface("mirror", 0);  // on a layer the reflection camera draws
    // With all mask bits set, the mirror's reflection camera draws the mirror itself, which then
    // asks for another reflection in the middle of the render. The count of 1 shows that the inner
    // request was refused.
    mirror->reflectionMask = -1;
    frames(1);
    EXPECT_EQ(reflectionRenders("mirrorReflectioneye"), 1u);
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

// Same-named surfaces share the camera and its texture; whichever goes first, the survivor makes a
// new camera and every texture is given back.
TEST_F(PlanarReflectionTest, SameNamedSurfacesShareTheCameraAndTheSurvivorMakesANewOne) {
    for (bool firstGoes : {true, false}) {
        SCOPED_TRACE(firstGoes);
        auto twin = surface("pond");
        frames(1);
        ASSERT_EQ(pond->m_ReflectionCamera, twin->m_ReflectionCamera);
        // Only the surface that made the camera holds the texture; the twin just uses the camera
        // and keeps a null m_ReflectionRT.
        EXPECT_EQ(twin->m_ReflectionRT, nullptr);
        EXPECT_EQ(RenderTexture::OutstandingCount(), 1);
        core::Ref<MirrorReflectionEx> gone = firstGoes ? pond : twin;
        core::Ref<MirrorReflectionEx> survivor = firstGoes ? twin : pond;
        // This reference keeps the camera object readable after it is destroyed, so that IsAlive
        // can be asked about it.
        core::Ref<Camera> shared = gone->m_ReflectionCamera;
        engine::EngineObject::DestroyImmediate(gone.get());
        EXPECT_FALSE(engine::EngineObject::IsAlive(shared.get()));
        // The survivor still refers to the dead camera. The next frame has to notice that and
        // build a new one under the same name.
        frames(1);
        ASSERT_TRUE(engine::EngineObject::IsAlive(survivor->m_ReflectionCamera.get()));
        EXPECT_EQ(survivor->m_ReflectionCamera->GetGameObject()->Name(), "pondReflectioneye");
        EXPECT_EQ(reflectionRenders(), 1u);
        EXPECT_EQ(RenderTexture::OutstandingCount(), 1);
        engine::EngineObject::DestroyImmediate(survivor.get());
        EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
        // Both surfaces are gone by now, so the next round needs a new pond.
        pond = surface("pond");
    }
}

TEST_F(PlanarReflectionTest, TheRenderRunsWithItsSettingsAndRestoresThem) {
    engine::RenderSettings::SetPixelLightCount(3);
    pond->m_DisablePixelLights = true;
    pond->reflectSkybox = false;
    pond->clearColor = {0.1f, 0.2f, 0.3f, 1};
    auto sky = core::MakeRef<engine::Material>(engine::Shader::Find("Skybox/Cube"));
    eye->GetGameObject()->AddComponent<engine::Skybox>()->SetSkyMaterial(sky);
    // The probe needs the reflection camera's object, which does not exist until the first request
    // has run.
    pond->OnWillRenderObject();  // makes the camera; now listen to its renders
    // Starts at -1, a value no light count gives, so a probe that never ran cannot pass for the
    // expected 0.
    int32_t lightsDuring = -1;
    bool invertedDuring = false;
    auto probe = pond->m_ReflectionCamera->GetGameObject()->AddComponent<RenderProbe>();
    // The locals are captured by reference. The probe also fires in the later render, when they
    // are still in scope.
    probe->probe = [&] {
        lightsDuring = engine::RenderSettings::PixelLightCount();
        invertedDuring = engine::RenderSettings::InvertCulling();
    };
    // No frame passes between the requests, so without this the second one would be refused as a
    // repeat.
    pond->UpdateSceneView = true;
    pond->OnWillRenderObject();
    EXPECT_EQ(lightsDuring, 0);
    EXPECT_TRUE(invertedDuring);
    EXPECT_EQ(engine::RenderSettings::PixelLightCount(), 3);
    EXPECT_FALSE(engine::RenderSettings::InvertCulling());
    Camera* reflection = pond->m_ReflectionCamera.get();
    // With reflectSkybox off the camera clears to the plain colour and carries no Skybox, even
    // though the viewing camera has one.
    EXPECT_EQ(reflection->ClearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(reflection->BackgroundColor(), pond->clearColor);
    EXPECT_EQ(reflection->GetGameObject()->GetComponent<engine::Skybox>(), nullptr);
    // Turning it on must add the Skybox to the camera already made and give it the same material
    // as the viewer's.
    pond->reflectSkybox = true;
    pond->OnWillRenderObject();
    auto* reflectedSky = reflection->GetGameObject()->GetComponent<engine::Skybox>();
    ASSERT_NE(reflectedSky, nullptr);
    EXPECT_EQ(reflectedSky->SkyMaterial(), sky.get());
    EXPECT_EQ(reflection->ClearFlags(), engine::CameraClearFlags::Skybox);
}

TEST_F(PlanarReflectionTest, WithoutCameraOrSampledPropertyNothingIsReflected) {
    pond->CurrentCamera = nullptr;
    pond->OnWillRenderObject();
    EXPECT_EQ(pond->m_ReflectionCamera, nullptr);
    auto dry = core::MakeRef<GameObject>("dry");
    dry->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        core::MakeRef<engine::Material>(engine::Shader::Find("Plain")));
    auto plain = dry->AddComponent<MirrorReflectionEx>();
    // Bypasses the draw callback, so only the missing _ReflectionTex can stop the render.
    plain->RenderHelpCameras(eye.get());
    EXPECT_EQ(reflectionRenders("dryReflectioneye"), 0u);
    // An object without a renderer has no material to check and still renders once; only a
    // material that lacks the property prevents it.
    auto bare = core::MakeRef<GameObject>("bare")->AddComponent<MirrorReflectionEx>();
    bare->RenderHelpCameras(eye.get());
    EXPECT_EQ(reflectionRenders("bareReflectioneye"), 1u);
}

// The twin reflects for whichever camera draws it.
TEST_F(PlanarReflectionTest, TheTwinReflectsForTheDrawingCamera) {
    engine::EngineObject::DestroyImmediate(pond.get());
    auto object = core::MakeRef<GameObject>("lake");
    object->SetLayer(4);
    core::Ref<engine::Material> material = addRenderer("unused", "Water/Surface");
    material->SetTexture("_ReflectionTex", nullptr);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    // No camera is assigned here; the one that draws the lake in the frame supplies the eye in the
    // expected name.
    object->AddComponent<MirrorReflection>();
    frames(1);
    EXPECT_EQ(reflectionRenders("lakeReflectioneye"), 1u);
    EXPECT_NE(material->GetTexture("_ReflectionTex"), nullptr);
}

}  // namespace
}  // namespace tarvix::world
