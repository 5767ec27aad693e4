// A camera's recorded render: its callbacks in order, the renderers it draws, image filters with a
// balanced texture pool, renders on demand and each frame, and its view and projection matrices.
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "platform/engine/Camera.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

// Journals every camera callback as "<label>.<callback>[@<current camera>]".
class CameraListener : public ScriptBehaviour, public CameraCallbacks {
    TARVIX_OBJECT(CameraListener)

public:
    std::string label;
    // This runs after the journal entry is written, so a test whose hook throws still finds
    // "OnPreRender" in the journal.
    std::function<void()> onPreRender;  // extra work before rendering
    void OnPreCull() override { Note("OnPreCull"); }
    void OnPreRender() override {
        Note("OnPreRender");
        if (onPreRender) onPreRender();
    }
    void OnPostRender() override { Note("OnPostRender"); }
    // Camera::Current() is dereferenced without a check, so this entry relies on the rendering
    // camera being set while renderers are visited. An entry reads "hero.OnWillRenderObject@eye",
    // which ties the object to the camera drawing it.
    void OnWillRenderObject() override { Note("OnWillRenderObject@" + Camera::Current()->Name()); }

private:
    // Every listener appends to the one shared journal, so callbacks on different objects appear
    // there in the order they ran.
    void Note(const std::string& what) { Recorder::Journal().push_back(label + "." + what); }
};

// Journals its image and blits it on, as an image effect does.
class ImageListener : public ScriptBehaviour, public RenderImageFilter {
    TARVIX_OBJECT(ImageListener)

public:
    std::string label;
    // A null destination stands for the screen. The outstanding count is read before the blit, so
    // it shows how many pool textures are held while this filter runs, its own source included.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        Recorder::Journal().push_back(label + ".OnRenderImage " + std::to_string(source->Width()) +
                                      (destination ? " to texture" : " to screen") + " out " +
                                      std::to_string(RenderTexture::OutstandingCount()));
        // A filter has to pass its image on itself. This blit is also recorded as a render call,
        // which is why a test can find "Blit" entries among Calls().
        RenderCalls::Blit(source, destination);
    }
};

TARVIX_DEFINE_TYPE(CameraListener, "Tests.CameraListener", ScriptBehaviour)
TARVIX_DEFINE_TYPE(ImageListener, "Tests.ImageListener", ScriptBehaviour)

class RenderCameraTest : public SceneTest {
protected:
    // The base fixture is set up first, then the screen gets a fixed size. The widths of 800 in
    // the journal and in PixelWidth come from here.
    void SetUp() override {
        SceneTest::SetUp();
        Screen::SetSize(800, 600);
        eye = core::MakeRef<GameObject>("eye");
        camera = eye->AddComponent<Camera>();
        camera->SetEnabled(false);  // renders on demand only
        // The listener sits on the camera's own object, which is how the "eye." entries arise,
        // while listeners on drawn objects report OnWillRenderObject.
        Listen(*eye, "eye");
    }
    void TearDown() override {
        // The screen size is static state that would carry over to whichever test runs next, so it
        // is set again before the base fixture is torn down.
        Screen::SetSize(1080, 1920);
        SceneTest::TearDown();
    }
    static void Listen(GameObject& object, const std::string& label) {
        object.AddComponent<CameraListener>()->label = label;
    }
    // Reads the log of the current frame number. Renders made without a Step between them
    // therefore add up in one list, and after a Step the list starts with the new frame's calls.
    std::vector<std::string> Calls() {
        std::vector<std::string> texts;
        for (const RenderCall& call : RenderCalls::FrameCalls(Time::FrameCount())) texts.push_back(call.text);
        return texts;
    }

    core::Ref<GameObject> eye;
    core::Ref<Camera> camera;
};

// Two renders are compared: the first leaves the map out by its layer, the second by its disabled
// renderer. Both must give the same callback order.
TEST_F(RenderCameraTest, ARenderRunsTheCallbacksInOrderForTheRenderersInItsCullingMask) {
    auto hero = core::MakeRef<GameObject>("hero");
    hero->SetLayer(9);
    hero->AddComponent<MeshRenderer>();
    Listen(*hero, "hero");
    auto map = core::MakeRef<GameObject>("map");
    map->AddComponent<MeshRenderer>();
    Listen(*map, "map");
    // The mask holds one bit per layer. 1 << 9 lets the hero's layer 9 through, while the map
    // keeps its default layer, whose bit is not set.
    camera->SetCullingMask(1 << 9);
    // Taking the journal also empties it, so anything noted during setup cannot show up in the
    // expectation below.
    TakeJournal();
    camera->Render();
    EXPECT_THAT(TakeJournal(), ElementsAre("eye.OnPreCull", "eye.OnPreRender", "hero.OnWillRenderObject@eye",
                                           "eye.OnPostRender"));
    // The current camera is set for the length of a render and is null again afterwards.
    EXPECT_EQ(Camera::Current(), nullptr);
    // -1 has every bit set, so the mask no longer holds the map back. What keeps it out of the
    // next render is its disabled renderer.
    camera->SetCullingMask(-1);
    map->GetComponent<MeshRenderer>()->SetEnabled(false);
    camera->RenderWithShader(Shader::Find("CharacterShadowCast").get(), "RenderType");
    EXPECT_THAT(TakeJournal(), ElementsAre("eye.OnPreCull", "eye.OnPreRender", "hero.OnWillRenderObject@eye",
                                           "eye.OnPostRender"));
    // No Step separates the two renders, so both stand in the same frame's log. The second entry
    // names the camera, the replacement shader and the tag it was given.
    EXPECT_THAT(Calls(), ElementsAre("Render eye", "RenderWithShader eye CharacterShadowCast RenderType"));
    EXPECT_EQ(camera->ReplacementShader(), nullptr);  // only for that render
}

// The far camera is created first but has depth 5, so the shadow camera with depth -2 must come
// before it. The eye's camera was disabled in SetUp and must not appear at all.
TEST_F(RenderCameraTest, EnabledCamerasRenderEveryFrameByDepthAndDisabledOnesOnlyOnDemand) {
    auto far = core::MakeRef<GameObject>("far");
    far->AddComponent<Camera>()->SetDepth(5);
    auto shadow = core::MakeRef<GameObject>("shadow");
    shadow->AddComponent<Camera>()->SetDepth(-2);
    Step();
    EXPECT_THAT(Calls(), ElementsAre("Render shadow", "Render far"));
    // The camera component stays enabled here; deactivating its object is enough to take it out of
    // the frame.
    shadow->SetActive(false);
    Step();
    EXPECT_THAT(Calls(), ElementsAre("Render far"));
}

// With two filters the camera's image passes through temporaries. While bloom runs, its source and
// its destination are both out, which makes 2. By the time blur runs, bloom's source has gone
// back, so just blur's source is out. OnPostRender follows the last filter.
TEST_F(RenderCameraTest, ImageFiltersChainThroughTemporariesThatAllGoBack) {
    eye->AddComponent<ImageListener>()->label = "bloom";
    eye->AddComponent<ImageListener>()->label = "blur";
    TakeJournal();
    camera->Render();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("eye.OnPreCull", "eye.OnPreRender", "bloom.OnRenderImage 800 to texture out 2",
                            "blur.OnRenderImage 800 to screen out 1", "eye.OnPostRender"));
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);

    // This texture is made directly and not taken from the pool, so it never adds to the
    // outstanding count. The temporaries take its width, hence 320 in place of the screen's 800.
    auto target = core::MakeRef<RenderTexture>(320, 180);
    target->SetName("rt");
    camera->SetTargetTexture(target);
    camera->Render();
    // Index 3 is blur, after OnPreCull, OnPreRender and bloom. With a target texture set, the last
    // filter gets a destination instead of null.
    EXPECT_EQ(TakeJournal()[3], "blur.OnRenderImage 320 to texture out 1");
    // The entry reads "Blit <source> -> <destination>". The source is an unnamed temporary, which
    // leaves two spaces before the arrow.
    EXPECT_EQ(Calls().back(), "Blit  -> rt");
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
}

TEST_F(RenderCameraTest, AFailingOrDestroyingCallbackLeavesTheRenderWholeAndThePoolBalanced) {
    auto hero = core::MakeRef<GameObject>("hero");
    hero->AddComponent<MeshRenderer>();
    Listen(*hero, "hero");
    eye->AddComponent<ImageListener>()->label = "bloom";
    eye->AddComponent<ImageListener>()->label = "blur";
    // The hook fires in the middle of the render, before renderers and filters are visited. It
    // destroys one of each and then throws, so the render must cope with both changes before it
    // goes on.
    eye->GetComponent<CameraListener>()->onPreRender = [&] {
        EngineObject::DestroyImmediate(hero.get());
        // Components come back in the order they were added, so index 0 is bloom and blur is left
        // as the only filter.
        EngineObject::DestroyImmediate(eye->GetComponents(ImageListener::StaticType())[0].get());
        throw std::runtime_error("broken effect");
    };
    TakeJournal();
    camera->Render();
    // The exception does not leave Render. The hero has no entry, since it was gone before its
    // turn, and blur now draws straight to the screen with a single temporary out.
    EXPECT_THAT(TakeJournal(), ElementsAre("eye.OnPreCull", "eye.OnPreRender",
                                           "blur.OnRenderImage 800 to screen out 1", "eye.OnPostRender"));
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(RenderCameraTest, RenderToCubemapNeedsACubeTexture) {
    auto flat = core::MakeRef<RenderTexture>(64, 64);
    // A new render texture is not a cube until its dimension is set. The call returns false and
    // records nothing, so the log checked at the end holds one entry, from the cube.
    EXPECT_FALSE(camera->RenderToCubemap(flat.get()));
    auto cube = core::MakeRef<RenderTexture>(64, 64);
    cube->SetDimension(TextureDimension::Cube);
    cube->SetName("cube");
    EXPECT_TRUE(camera->RenderToCubemap(cube.get()));
    EXPECT_THAT(Calls(), ElementsAre("RenderToCubemap eye cube 63"));
}

TEST_F(RenderCameraTest, TheViewLooksDownNegativeZAndTheProjectionMapsTheClipPlanes) {
    eye->GetTransform()->SetPosition({1, 2, 3});
    core::Matrix4x4 view = camera->WorldToCameraMatrix();
    // The camera stands at z = 3 and looks along positive Z, so a point at z = 13 is 10 ahead.
    // View space flips the axis, giving -10, while x becomes 1 - 1 = 0.
    core::Vector3 ahead = view.MultiplyPoint({1, 2, 13});  // 10 in front
    EXPECT_NEAR(ahead.z, -10, 1e-5f);
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    core::Matrix4x4 projection = camera->ProjectionMatrix();
    // Points ahead have negative view z, so the clip distances are negated before they are
    // projected. The near plane must land on -1 and the far plane on 1.
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, -camera->NearClipPlane()}).z, -1, 1e-4f);
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, -camera->FarClipPlane()}).z, 1, 1e-4f);
    camera->SetOrthographic(true);
    // The orthographic size is half the height of the view, so the point at y = 17 lands on the
    // upper edge, 17 / 17 = 1.
    camera->SetOrthographicSize(17);
    camera->SetNearClipPlane(-20);
    camera->SetFarClipPlane(20);
    EXPECT_NEAR(camera->ProjectionMatrix().MultiplyPoint({0, 17, 20}).y, 1, 1e-5f);
    // With a near distance of -20 the near plane sits at view z = 20, as z is the negated
    // distance, and still maps to -1.
    EXPECT_NEAR(camera->ProjectionMatrix().MultiplyPoint({0, 0, 20}).z, -1, 1e-5f);  // near lies behind

    // An assigned matrix replaces the computed one and is returned as it was set, whatever the
    // transform and clip planes say, until it is reset.
    core::Matrix4x4 fixed = core::Matrix4x4::Translate({0, 0, -5});
    camera->SetWorldToCameraMatrix(fixed);
    camera->SetProjectionMatrix(fixed);
    EXPECT_EQ(camera->WorldToCameraMatrix(), fixed);
    EXPECT_EQ(camera->ProjectionMatrix(), fixed);
    camera->ResetWorldToCameraMatrix();
    camera->ResetProjectionMatrix();
    // After the reset the view is computed from the transform again. The object has not moved
    // since, so the result equals the first matrix exactly.
    EXPECT_EQ(camera->WorldToCameraMatrix(), view);
    EXPECT_EQ(camera->PixelWidth(), 800);
}

}  // namespace
}  // namespace tarvix::engine::test
