// The engine facilities added for the upper layers, reached from scripts under Engine.
#include "platform/engine/Application.hpp"
#include "platform/engine/Caching.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using EngineWorldTest = ServerFixture;

TEST_F(EngineWorldTest, RandomRangeTakesTheIntegerFormForWholeNumbers) {
    // Whole arguments leave out the upper bound, so Range(0, 2) may give only 0 or 1 over 200
    // draws. With 0.5 as a bound the float form is used, and a single value with a fraction is
    // enough to prove it. The seed makes the draws repeatable, and the second case continues the
    // same sequence.
    expectCases({
        {"Engine.Random.InitState(3) for i = 1, 200 do local v = Engine.Random.Range(0, 2)"
         " if v ~= 0 and v ~= 1 then return v end end return 'ok'",
         "ok"},
        {"for i = 1, 200 do local v = Engine.Random.Range(0, 0.5)"
         " if v < 0 or v > 0.5 then return v end if v ~= math.floor(v) then return 'float' end end"
         " return 'whole'",
         "float"},
        {"local v = Engine.Random.value return v >= 0 and v <= 1", "true"},
    });
}

TEST_F(EngineWorldTest, ObjectsGiveIdsAndQueriesThroughTheHierarchy) {
    ASSERT_TRUE(
        script("root = Engine.GameObject('root') leaf = Engine.GameObject('leaf')"
               " leaf.transform:SetParent(root.transform) root:SetActive(false)"));
    // Turning off the root makes the leaf inactive in the hierarchy, so queries that skip inactive
    // objects find nothing, not even on the leaf itself. With true the search up starts at the
    // leaf, so its own transform is found and not the root's. The search down counts the root and
    // the leaf, which gives 2.
    expectCases({
        {"return root:GetInstanceID() ~= leaf:GetInstanceID() and root:GetInstanceID() ~= 0", "true"},
        {"return leaf:GetComponentInParent(Engine.Transform)", "nil"},
        {"return leaf:GetComponentInParent(Engine.Transform, true).gameObject.name", "leaf"},
        {"return #root:GetComponentsInChildren(Engine.Transform, true)", "2"},
        {"return #leaf:GetComponentsInParent(Engine.Transform, false)", "0"},
    });
}

TEST_F(EngineWorldTest, ScriptsListenToLogMessagesAndSendMessages) {
    ASSERT_TRUE(
        script("seen = {} function onLog(text, stack, kind) seen[#seen + 1] = text .. '/' .. kind end"
               " Engine.EngineLog.AddMessageListener(onLog)"));
    engine::EngineLog::LogWarning("careful");
    // The listener is removed through the same global function that was added. The next warning
    // then has to go unheard.
    ASSERT_TRUE(script("Engine.EngineLog.RemoveMessageListener(onLog)"));
    engine::EngineLog::LogWarning("unheard");
    // One entry shows that the second warning was not recorded. The message kind reaches the
    // script as a number, 2 for a warning. Sending a message that no component handles is not an
    // error.
    expectCases({
        {"return #seen .. ' ' .. seen[1]", "1 careful/2"},
        {"Engine.GameObject('quiet'):SendMessage('Nothing', 5) return 'sent'", "sent"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

using EngineGeometryTest = ServerFixture;

TEST_F(EngineGeometryTest, RectanglesCamerasRaysAndCastsFromScripts) {
    // Creating the panel with a RectTransform makes that its transform, so sizeDelta can be set on
    // it directly. The camera and the panel stay at the origin, and the target sits on the
    // camera's axis 10 units ahead.
    ASSERT_TRUE(script(R"(
        panel = Engine.GameObject('panel', Engine.RectTransform)
        rect = panel.transform
        rect.sizeDelta = Engine.Vector2(40, 20)
        cam = Engine.GameObject('cam'):AddComponent(Engine.Camera)
        target = Engine.GameObject('target')
        target.transform.position = Engine.Vector3(0, 0, 10)
        target:AddComponent(Engine.BoxCollider).size = Engine.Vector3(2, 2, 2)
    )"));
    // The corners lie around the centre, so the third is half of 40 by 20, at 20,10. The box is 2
    // deep around z 10, so its front face is at 9, and a distance of 8.7 shows that the viewport
    // ray starts 0.3 ahead of the camera. Mask 2 has only bit 1 set and misses the target on its
    // default layer, while -1 has every bit set and finds it. Passing Tarvix.out asks for the hit
    // as a second result.
    expectCases({
        {"return rect.rect.width .. 'x' .. rect.rect.height", "40x20"},
        {"local c = rect:GetWorldCorners() return c[3].x .. ',' .. c[3].y", "20,10"},
        {"return Engine.Camera.main == cam", "true"},
        {"local p = cam:WorldToViewportPoint(Engine.Vector3(0, 0, 5)) return p.x .. ',' .. p.y .. ',' .. p.z",
         "0.5,0.5,5"},
        {"local ray = cam:ViewportPointToRay(Engine.Vector3(0.5, 0.5, 0))"
         " local ok, hit = Engine.Physics.Raycast(ray, Tarvix.out) return tostring(ok) .. ' ' .. "
         "string.format('%.1f', hit.distance) .. ' ' .. "
         "hit.collider.gameObject.name",
         "true 8.7 target"},
        {"local ok = Engine.Physics.Raycast(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)), "
         "nil, 100, 2)"
         " return ok",
         "false"},
        {"return #Engine.Physics.RaycastAll(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)), "
         "100, -1)",
         "1"},
        {"return Engine.GameObject('r'):AddComponent(Engine.Renderer).sortingLayerName", "Default"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

class EngineSceneTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The function runs when the scene is loaded and fills it. Its own reference is dropped at
        // once, so the object lives on only because the scene holds it.
        engine::SceneManager::RegisterScene("Town", [] { core::MakeRef<engine::GameObject>("town"); });
    }
    void TearDown() override {
        // Scene registrations are static and would otherwise outlast the test, so the name is
        // taken out before the base fixture shuts down.
        engine::SceneManager::UnregisterScene("Town");
        ServerFixture::TearDown();
    }
};

TEST_F(EngineSceneTest, ScriptsLoadAdditivelyLookUpAndUnload) {
    ASSERT_TRUE(script("op = Engine.SceneManager.LoadSceneAsync('Town', Engine.LoadSceneMode.Additive)"));
    // For an unknown name the asynchronous load returns nil, while LoadScene below raises an
    // error.
    EXPECT_EQ(run("return Engine.SceneManager.LoadSceneAsync('Nowhere')"), "nil");
    // The load only makes progress as frames run, so the checks on op have to wait for them.
    frames(2);
    // Additive loading keeps the scene that was open, hence a count of 2. Looking up an unknown
    // scene returns an object whose IsValid is false, so the script can call it without a nil
    // check. The unload comes last because the earlier cases need the scene.
    expectCases({
        {"return op.isDone and op.progress", "1"},
        {"return Engine.SceneManager.sceneCount", "2"},
        {"return Engine.SceneManager.GetSceneByName('Town'):IsValid()", "true"},
        {"return Engine.SceneManager.GetSceneByName('Nowhere'):IsValid()", "false"},
        {"return Engine.SceneManager.GetSceneByName('Town'):GetRootGameObjects()[1].name", "town"},
        {"Engine.SceneManager.LoadScene('Nowhere')", "error: no scene is registered as 'Nowhere'"},
        {"unload = Engine.SceneManager.UnloadSceneAsync('Town') return unload ~= nil", "true"},
    });
    // UnloadSceneAsync has only asked for the removal; it takes a frame before isDone is true and
    // the count is back to 1.
    frames(1);
    EXPECT_EQ(run("return unload.isDone and Engine.SceneManager.sceneCount"), "1");
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

using EngineAssetTest = ServerFixture;

TEST_F(EngineAssetTest, ScriptsMakeTexturesSpritesMaterialsAndClips) {
    ASSERT_TRUE(script(R"(
        tex = Engine.Texture2D(64, 32)
        sprite = Engine.Sprite.Create(tex, Engine.Rect(0, 0, 32, 32), Engine.Vector2(0.5, 0.5))
        mat = Engine.Material(Engine.Shader.Find('UI/Default'))
        mat:SetFloat('_Cutoff', 0.5)
        mat.mainTexture = tex
        sprites = ListSprite()
        sprites:Add(sprite)
    )"));
    // A sprite rectangle from x 40 with width 32 would end at 72, beyond the 64 pixel texture, so
    // it is refused. The clip has 8000 samples per channel at 16000 per second, which is 0.5
    // seconds. A material made from another carries over its values. List items count from 0,
    // unlike script arrays. The texture is unloaded near the end because earlier cases use it, and
    // afterwards the script's variable still exists but counts as null.
    expectCases({
        {"return tex.width .. 'x' .. tex.height", "64x32"},
        {"return sprite.texture == tex and sprite.rect.width", "32"},
        {"return Engine.Sprite.Create(tex, Engine.Rect(40, 0, 32, 32), Engine.Vector2(0, 0))",
         "error: must lie inside"},
        {"return mat:GetFloat('_Cutoff') .. ' ' .. tostring(mat.mainTexture == tex)", "0.5 true"},
        {"return Engine.Material(mat):HasProperty('_Cutoff')", "true"},
        {"return sprites.Count .. ' ' .. tostring(sprites:getItem(0) == sprite)", "1 true"},
        {"local clip = Engine.AudioClip.Create('beep', 8000, 2, 16000, false) return clip.length .. ' ' .. "
         "clip.channels",
         "0.5 2"},
        {"return Engine.Texture2D(0, 4)", "error: 1 to 16384"},
        {"Engine.Resources.UnloadAsset(tex) return Tarvix.IsNull(tex)", "true"},
        {"return Engine.Resources.UnloadUnusedAssets() ~= nil", "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

using EngineUITest = ServerFixture;

TEST_F(EngineUITest, ScriptsBuildCanvasesAndReceiveClicks) {
    // Engine input is switched off so that the pointer changes only through the ProcessPointer
    // calls and real input cannot disturb the click count.
    ASSERT_TRUE(script(R"(
        events = Engine.GameObject('events'):AddComponent(Engine.EventSystems.EventSystem)
        events.useEngineInput = false
        canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
        canvas.sortingOrder = 2
        local object = Engine.GameObject('ok', Engine.RectTransform)
        object.transform:SetParent(canvas.transform, false)
        object.transform.sizeDelta = Engine.Vector2(200, 100)
        object:AddComponent(Engine.UI.Image).color = Engine.Color(1, 0, 0, 1)
        button = object:AddComponent(Engine.UI.Button)
        clicks = 0
        button:AddClickListener(function() clicks = clicks + 1 end)
    )"));
    // The button is centred on the canvas, so pressing and releasing at the middle of the screen
    // makes one click. The local point is measured from the button's centre, so a screen point 10
    // to the right gives x 10.
    expectCases({
        {"local w, h = Engine.Screen.width / 2, Engine.Screen.height / 2"
         " events:ProcessPointer(Engine.Vector2(w, h), true) events:ProcessPointer(Engine.Vector2(w, h), "
         "false)"
         " return clicks .. ' ' .. events.pointerOver.name",
         "1 ok"},
        {"return canvas.sortingOrder .. ' ' .. tostring(canvas.isRootCanvas)", "2 true"},
        {"local ok, p = Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(button.transform,"
         " Engine.Vector2(Engine.Screen.width / 2 + 10, Engine.Screen.height / 2), nil, Tarvix.out)"
         " return tostring(ok) .. ' ' .. p.x",
         "true 10"},
        {"return Engine.EventSystems.EventSystem.current == events", "true"},
    });
}

TEST_F(EngineUITest, ScriptsReachMasksMeshEffectsAndMaterialValues) {
    // The image called inside is a child of the masked window, while the label hangs directly
    // under the canvas, outside the mask.
    ASSERT_TRUE(script(R"(
        canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
        local window = Engine.GameObject('window', Engine.RectTransform)
        window.transform:SetParent(canvas.transform, false)
        windowImage = window:AddComponent(Engine.UI.Image)
        mask = window:AddComponent(Engine.UI.Mask)
        local inside = Engine.GameObject('inside', Engine.RectTransform)
        inside.transform:SetParent(window.transform, false)
        image = inside:AddComponent(Engine.UI.Image)
        shadow = inside:AddComponent(Engine.UI.ShadowEffect)
        local label = Engine.GameObject('label', Engine.RectTransform)
        label.transform:SetParent(canvas.transform, false)
        text = label:AddComponent(Engine.UI.Text)
    )"));
    // Under one mask the image has stencil depth 1 and is drawn with a separate material of the
    // same shader. Once maskable is false the depth is 0 and its own material is used again, so
    // that case has to follow the first. Hiding the mask's graphic does not turn the mask off. The
    // label was given no text, so its preferred width is 0.
    expectCases({
        {"return image.stencilDepth .. ' ' .. image.materialForRendering.shaderName .. ' ' .. "
         "tostring(image.materialForRendering:GetInstanceID() ~= image.material:GetInstanceID())",
         "1 UI/Default true"},
        {"mask.showMaskGraphic = false return tostring(mask:MaskEnabled()) .. ' ' .. tostring(mask.graphic "
         "== "
         "windowImage)",
         "true true"},
        {"image.type = Engine.UI.Image.Type.Sliced image.maskable = false"
         " return image.type .. ' ' .. image.stencilDepth .. ' ' .. "
         "tostring(image.materialForRendering:GetInstanceID() == image.material:GetInstanceID())",
         "1 0 true"},
        {"shadow.effectDistance = Engine.Vector2(3, -4) shadow.useGraphicAlpha = false"
         " return shadow.effectDistance.y .. ' ' .. tostring(shadow.useGraphicAlpha) .. ' ' .. "
         "shadow.graphic.name",
         "-4 false inside"},
        {"text.fontStyle = Engine.FontStyle.Bold text.lineSpacing = 1.5"
         " return text.fontStyle .. ' ' .. text.lineSpacing .. ' ' .. text.preferredWidth",
         "1 1.5 0"},
        {"local m = Engine.Material(Engine.Shader.Find('UI/Default')) m:SetVector('_V', Engine.Vector4(1, 2, "
         "3, 4))"
         " m:EnableKeyword('K') return m:GetVector('_V').w .. ' ' .. tostring(m:IsKeywordEnabled('K'))",
         "4 true"},
        {"return tostring(Engine.UI.Graphic ~= nil) .. ' ' .. tostring(Engine.UI.MeshEffect ~= nil)",
         "true true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

using EngineStateTest = ServerFixture;

TEST_F(EngineStateTest, ScriptsReachTheDeviceStateClipboardPingAndPlayers) {
    // The loopback ping is done at once with time 0, while another host still reads -1 right after
    // the call. A released temporary texture is handed out again for a request of the same size.
    // The clip has 100 samples at 100 per second, so it lasts one second and is still playing when
    // it is read. The low memory counter starts at 0 and is raised only by the notification below.
    expectCases({
        {"GuiUtility.systemCopyBuffer = 'copied' return GuiUtility.systemCopyBuffer", "copied"},
        {"return Engine.Ping('127.0.0.1').isDone and Engine.Ping('127.0.0.1').time", "0"},
        {"return Engine.Ping('8.8.8.8').time", "-1"},
        {"return tostring(Engine.Application.isPlaying) .. ' ' .. Engine.Screen.sleepTimeout", "true -1"},
        {"Engine.Caching.compressionEnabled = false return Engine.Caching.compressionEnabled", "false"},
        {"Engine.EngineLog.Break() return 'on'", "on"},
        {"local rt = Engine.RenderTexture.GetTemporary(64, 32) Engine.RenderTexture.ReleaseTemporary(rt)"
         " return Engine.RenderTexture.GetTemporary(64, 32) == rt",
         "true"},
        {"local a = Engine.GameObject('actor'):AddComponent(Engine.Animation) local clip = "
         "Engine.AnimationClip()"
         " clip.length = 2 a:AddClip(clip, 'walk') return tostring(a:Play('walk')) .. ' ' .. "
         "tostring(a:IsPlaying('walk'))",
         "true true"},
        {"local s = Engine.GameObject('s'):AddComponent(Engine.AudioSource)"
         " s.clip = Engine.AudioClip.Create('b', 100, 1, 100, false) s:Play() return s.isPlaying",
         "true"},
        {"lows = 0 Engine.Application.AddLowMemoryListener(function() lows = lows + 1 end) return lows", "0"},
    });
    // The framework raises the event after the script chunk has ended, so the anonymous listener
    // must have been kept by the event alone.
    engine::Application::NotifyLowMemory();
    EXPECT_EQ(run("return lows"), "1");
    // The setting is static and a script above turned it off, so it is turned on again for the
    // tests that follow in this process.
    engine::Caching::SetCompressionEnabled(true);
}

}  // namespace
}  // namespace tarvix::bridge::testing
