// The rendering classes from real scripts through the bridge: the quality switches on a fixture
// scene, a bloom frame, the shell's temporary render textures, the planar reflection's fields, the
// post-processing toggles and the scene quality lists.
#include "platform/engine/Screen.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/ShadowCamera.hpp"

namespace tarvix::world {
namespace {

using RenderingScript = testing::RenderingFixture;

// The five materials stand in different places: terrain and tree under Map, rock under Camera,
// lamp under a child of Map that is registered as a filter, and crate under Props. Lamp and crate
// share a shader and keep it in both modes. The other three change at least once, so a switch that
// reached too far or not far enough shows up in the joined list of names.
TEST_F(RenderingScript, QualityTogglesOnAMapAndCameraSceneSwitchEveryMaterial) {
    // The decor object is made inline as an argument, so it is looked up by name afterwards and
    // moved under Map. The filter path 'Map/decor' describes its place after that move. The
    // filter, the shadow camera and both quality flags are set before SetScene, because the first
    // case reads the shaders with no further quality check in between.
    ASSERT_TRUE(script(R"(
        function drawn(name, shader, parent)
            local object = Engine.GameObject(name)
            if parent then object.transform:SetParent(parent.transform, false) end
            local material = Engine.Material(Engine.Shader.Find(shader))
            object:AddComponent(Engine.MeshRenderer).sharedMaterial = material
            return material
        end
        map, cameraRoot, props = Engine.GameObject('Map'), Engine.GameObject('Camera'), Engine.GameObject('Props')
        mats = {
            terrain = drawn('ground', 'TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures', map),
            tree = drawn('tree', 'TA/Scene/Tree', map),
            rock = drawn('rock', 'Brannoc/BumpedSpecular', cameraRoot),
            lamp = drawn('lamp', 'TA/BumpedAOSpecular', Engine.GameObject('decor')),
            crate = drawn('crate', 'TA/BumpedAOSpecular', props),
        }
        Engine.GameObject.Find('decor').transform:SetParent(map.transform, false)
        ShadowCamera.AddFilterObj('Map/decor')
        eye = Engine.GameObject('eye'):AddComponent(Engine.Camera)
        shadow = Engine.GameObject('shadowRoot'):AddComponent('ShadowCamera')
        shadow:SetCamera(eye)
        shadow:CreateShadowCamera()
        function shaders()
            local names = {}
            for _, key in ipairs({'terrain', 'tree', 'rock', 'lamp', 'crate'}) do
                names[#names + 1] = mats[key].shader.name
            end
            return table.concat(names, ' | ')
        end
        ShadowCamera.mSceneUseShadow = true
        ShadowCamera.mSceneUseHighMat = true
        shadow:SetScene(Engine.SceneManager.GetActiveScene())
    )"));
    // The cases run in order on one script state, so a flag set in one still holds in the next.
    // With high materials on, terrain alone has gained a suffix. Turning them off and calling
    // CheckQuality takes terrain back to its plain name, tree to Brannoc/Cutout and rock to
    // Brannoc/Emissive. The fourth case then reads 'false true', which shows that dropping the
    // materials leaves the shadow flag alone. Dropping that flag too deactivates the shadow
    // camera's own object.
    expectCases({
        {"return shaders()",
         "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures Bump ARM Simple | TA/Scene/Tree | "
         "Brannoc/BumpedSpecular | TA/BumpedAOSpecular | TA/BumpedAOSpecular"},
        {"return mats.tree:GetTexture('_Shadow') == shadow.camera.targetTexture", "true"},
        {"ShadowCamera.mSceneUseHighMat = false shadow:CheckQuality() return shaders()",
         "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures | Brannoc/Cutout | Brannoc/Emissive | "
         "TA/BumpedAOSpecular | TA/BumpedAOSpecular"},
        {"return tostring(ShadowCamera.mSceneUseHighMat) .. ' ' .. tostring(ShadowCamera.mSceneUseShadow)",
         "false true"},
        {"ShadowCamera.mSceneUseShadow = false shadow:CheckQuality() return shadow.gameObject.activeSelf",
         "false"},
    });
    // A case can return the right value and still log an error on the way, so the log is checked
    // separately and printed on failure.
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
}

// Objects that arrive after the scene was set go through a waiting queue, while actors are
// switched by a direct call. SetScene is not called here, so the chest's change comes from the
// queue and not from a walk over the scene.
TEST_F(RenderingScript, LoadedObjectsAndActorsSwitchFromScripts) {
    ASSERT_TRUE(script(R"(
        eye = Engine.GameObject('eye'):AddComponent(Engine.Camera)
        shadow = Engine.GameObject('shadowRoot'):AddComponent('ShadowCamera')
        shadow:SetCamera(eye)
        shadow:CreateShadowCamera()
        chest = Engine.GameObject('chest')
        lid = Engine.Material(Engine.Shader.Find('TA/Scene/GrassSp'))
        chest:AddComponent(Engine.MeshRenderer).sharedMaterial = lid
        ShadowCamera.AddLoadObject(chest)
        hero = Engine.GameObject('hero')
        skin = Engine.Material(Engine.Shader.Find('Vrx/Charactors/Char-BRDF'))
        hero:AddComponent(Engine.MeshRenderer).sharedMaterial = skin
        target = Engine.GameObject('target')
    )"));
    // The first case sets no flag and expects the low shader, so it relies on high materials being
    // off at the start. Once chest is removed, a switch back to low leaves lid at
    // TA/Scene/GrassSp, the name it had at that moment. CheckActorShadowMat takes a transform in
    // one case and a game object in the next, and the second call leaves the low shader in place.
    // In the Push and Pop cases Lua's `and` yields the culling mask when the followTarget
    // comparison is true, so one returned number checks both. The last case proves no more than
    // that the three steps run without raising.
    expectCases({
        {"shadow:OnWaitingUpdate() return lid.shader.name", "Brannoc/Cutout"},
        {"ShadowCamera.mSceneUseHighMat = true ShadowCamera.CheckCommonQuality() return lid.shader.name",
         "TA/Scene/GrassSp"},
        {"ShadowCamera.RemoveLoadObj('chest') ShadowCamera.mSceneUseHighMat = false "
         "ShadowCamera.CheckCommonQuality() return lid.shader.name",
         "TA/Scene/GrassSp"},
        {"ShadowCamera.CheckActorShadowMat(hero.transform, false, false, false) return skin.shader.name",
         "Brannoc/CharacterLow"},
        {"ShadowCamera.CheckActorShadowMat(hero, true, true, true) return skin.shader.name",
         "Brannoc/CharacterLow"},
        {"shadow:Push(target.transform, 8) return shadow.followTarget == target.transform and "
         "shadow.camera.cullingMask",
         "8"},
        {"shadow:Pop() return shadow.followTarget == nil and shadow.camera.cullingMask", "512"},
        {"shadow:UpdateOnce() shadow:OnCameraUpdate() shadow:OnProjectorUpdate() return 'stepped'",
         "stepped"},
    });
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
}

// A script's shader look-up that removes or adds loaded objects mid-drain leaves the walk sound.
TEST_F(RenderingScript, AShaderLookUpThatChangesTheQueuesMidDrainIsSafe) {
    // Six parts are waiting when the drain starts. The first look-up removes the three of 'first'
    // and queues two of 'third', which leaves five. The `looked == 1` guard makes that change
    // happen once. New parts get their shader straight from Engine.Shader.Find, so building
    // 'third' inside the callback does not enter the callback again. The callback is installed
    // after the first two objects are queued and replaces the fixture's own. The second
    // OnWaitingUpdate leaves room to drain what was added during the first.
    ASSERT_TRUE(script(R"(
        eye = Engine.GameObject('eye'):AddComponent(Engine.Camera)
        shadow = Engine.GameObject('shadowRoot'):AddComponent('ShadowCamera')
        shadow:SetCamera(eye)
        shadow:CreateShadowCamera()
        function loaded(name, count)
            local root = Engine.GameObject(name)
            for i = 1, count do
                local part = Engine.GameObject('part')
                part.transform:SetParent(root.transform, false)
                part:AddComponent(Engine.MeshRenderer).sharedMaterial = Engine.Material(Engine.Shader.Find('TA/Scene/Tree'))
            end
            ShadowCamera.AddLoadObject(root)
        end
        loaded('first', 3) loaded('second', 3)
        looked = 0
        game:SetShaderCallBack(function(name)
            looked = looked + 1
            if looked == 1 then ShadowCamera.RemoveLoadObj('first') loaded('third', 2) end
            return Engine.Shader.Find(name)
        end)
        shadow:OnWaitingUpdate()
        shadow:OnWaitingUpdate()
    )"));
    // Nothing may be left waiting, including the parts of 'third' that joined during the drain.
    EXPECT_TRUE(ShadowCamera::mWaitingShadowMats.empty());
    // An assertion that stops the test is needed here, because front() on an empty container is
    // undefined behaviour. The two entries are the objects still loaded, counted per object and
    // not per part.
    ASSERT_EQ(ShadowCamera::mSubShadowMats.size(), 2u);
    // With 'second' in front, the removed 'first' is gone and 'third' has gone in behind.
    EXPECT_EQ(ShadowCamera::mSubShadowMats.front().first, "second");
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
}

// The effect sits on the same object as the camera it works on, and one frame is enough to run it
// from start to finish.
TEST_F(RenderingScript, ABloomFrameLeavesNoRenderTextureOutstanding) {
    engine::Screen::SetSize(1920, 1080);
    ASSERT_TRUE(script(R"(
        main = Engine.GameObject('Main Camera')
        camera = main:AddComponent(Engine.Camera)
        bloom = main:AddComponent('ImageEffectMgr')
    )"));
    frames(1);
    // A count of zero means that the temporary textures taken during the frame were given back.
    // The camera's target must also be nil again, or later frames would keep drawing into a
    // texture.
    expectCases({
        {"return Engine.RenderTexture.outstandingCount", "0"},
        {"return camera.targetTexture == nil", "true"},
    });
    // `calls` reads the log of the current frame, so this has to come before another frame is
    // stepped.
    EXPECT_EQ(calls("Blit").size(), 7u);
}

TEST_F(RenderingScript, TheShellHandsOutTemporaryRenderTextures) {
    // `rt` is a script global, so the texture made in the first case can be released in the third,
    // and the outstanding count goes from 1 to 0. The first case also shows where the arguments
    // land: 24 is the depth and the final 4 the anti-aliasing.
    expectCases({
        {"rt = Util.GetTextureTemporary(256, 128, 24, 2, 1, 4) return rt.width .. 'x' .. rt.height .. ' ' .. "
         "rt.depth .. ' ' .. rt.antiAliasing .. ' ' .. tostring(rt.useMipMap) .. ' ' .. "
         "tostring(rt.autoGenerateMips)",
         "256x128 24 4 false false"},
        {"return Engine.RenderTexture.outstandingCount", "1"},
        {"Engine.RenderTexture.ReleaseTemporary(rt) return Engine.RenderTexture.outstandingCount", "0"},
    });
    // Each call has one unacceptable argument: the fourth is 9, the fifth is 3, the sixth is 3, or
    // the width is 0. The count must stay at 0 after each one, so a refused request may not leave
    // a texture behind.
    for (const char* bad :
         {"Util.GetTextureTemporary(4, 4, 0, 9, 0, 1)", "Util.GetTextureTemporary(4, 4, 0, 0, 3, 1)",
          "Util.GetTextureTemporary(4, 4, 0, 0, 0, 3)", "Util.GetTextureTemporary(0, 4, 0, 0, 0, 1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(script(bad));
        EXPECT_EQ(engine::RenderTexture::OutstandingCount(), 0);
    }
    // The message is checked for the first bad call alone. Contains lets the log hold the errors
    // of the others as well.
    EXPECT_THAT(logged(engine::LogType::Error),
                ::testing::Contains(::testing::HasSubstr("format 9 is not 0 to 7")));
}

// The texture slot is explicitly set to nil before the mirror is added, so a texture found there
// later must have come from the mirror. The post-processing component gets no profile, and one of
// the two quality lists is left unset.
TEST_F(RenderingScript, TheReflectionThePostStackAndTheQualityListsReachScripts) {
    ASSERT_TRUE(script(R"(
        eye = Engine.GameObject('eye'):AddComponent(Engine.Camera)
        pond = Engine.GameObject('pond')
        pond.layer = 4
        water = Engine.Material(Engine.Shader.Find('Water'))
        water:SetTexture('_ReflectionTex', nil)
        pond:AddComponent(Engine.MeshRenderer).sharedMaterial = water
        mirror = pond:AddComponent('MirrorReflectionEx')
        mirror:setMaterial()
        mirror.CurrentCamera = eye
        mirror.clipPlaneOffset = 0.5
        mirror.reflectSkybox = false
        mirror.m_DisablePixelLights = true
        stack = eye.gameObject:AddComponent('PostProcessingBehaviour')
        cfg = Engine.GameObject('quality'):AddComponent('SceneQualityCfg')
        cfg.mLowSceneInfo = SceneQualityInfo()
    )"));
    // Setting VignetteEnabled to true reads back false, since the component has no profile to hold
    // the setting. KeepDepth is reached through the class and not the instance, and survives
    // ResetTemporalEffects. A new SceneQualityInfo has no hideList, and the list that was never
    // assigned reads as nil.
    expectCases({
        {"mirror:WaterTileBeingRendered(pond.transform, eye) return water:GetTexture('_ReflectionTex') ~= "
         "nil",
         "true"},
        {"mirror:RenderHelpCameras(eye) mirror:OnWillRenderObject() mirror:LateUpdate() "
         "return string.format('%.2f %s %s %d', mirror.clipPlaneOffset, tostring(mirror.reflectSkybox), "
         "tostring(mirror.UpdateSceneView), mirror.reflectionMask)",
         "0.50 false false -1"},
        {"return tostring(stack.BoomEnabled) .. ' ' .. tostring(stack.profile)", "false nil"},
        {"stack.VignetteEnabled = true return tostring(stack.VignetteEnabled)", "false"},
        {"PostProcessingBehaviour.KeepDepth = true stack:ResetTemporalEffects() return "
         "tostring(PostProcessingBehaviour.KeepDepth)",
         "true"},
        {"return tostring(cfg.mLowSceneInfo.hideList) .. ' ' .. tostring(cfg.mHightSceneInfo)", "nil nil"},
    });
    // Several of the calls above ask for the reflection, but no frame is stepped between them, and
    // one render is expected in total.
    EXPECT_EQ(calls("Render pondReflectioneye").size(), 1u);
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
}

}  // namespace
}  // namespace tarvix::world
