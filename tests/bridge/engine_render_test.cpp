// The recording renderer from scripts: the global shader store and a frame's write log, meshes, mesh
// filters and mesh renderers.
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using EngineRenderTest = ServerFixture;

TEST_F(EngineRenderTest, ScriptsPublishAndReadBackGlobalValuesKeywordsAndTheFrameLog) {
    // This write comes from the framework in the same frame as the script's, so it has to be the
    // first entry of the same log.
    engine::ShaderGlobals::SetFloat("_bias", 0.25f);  // published by the framework
    ASSERT_TRUE(
        script("local S = Engine.Shader"
               " S.SetGlobalFloat('FrameTime', 1.5) S.EnableKeyword('BRIGHTNESS_ON')"
               " S.SetGlobalColor('_Brightness', Engine.Color(1, 0.5, 0.25, 1))"
               " S.SetGlobalVector('VirtualDirectLight0', Engine.Vector4(0, 0, -1, 0))"
               " S.DisableKeyword('RAIN_ENABLE')"));
    EXPECT_TRUE(engine::ShaderGlobals::IsKeywordEnabled("BRIGHTNESS_ON"));
    // The frame number is stored as a global for the later chunks. No frame is run between the
    // writes and this line, so it names the frame that holds them.
    ASSERT_TRUE(script("frame = " + std::to_string(engine::Time::FrameCount())));
    // The log keeps the order of writing: the framework's float, then the script's float, keyword,
    // color, vector and keyword, six in all with RAIN_ENABLE last. Turning off a keyword that this
    // test never turned on is logged as well. A frame without writes gives an empty array, not an
    // error.
    expectCases({
        {"return Engine.Shader.GetGlobalFloat('FrameTime') + Engine.Shader.GetGlobalFloat('_bias')", "1.75"},
        {"return Engine.Shader.IsKeywordEnabled('BRIGHTNESS_ON')", "true"},
        {"return Engine.Shader.IsKeywordEnabled('RAIN_ENABLE')", "false"},
        {"return Engine.Shader.GetGlobalColor('_Brightness').g", "0.5"},
        {"return Engine.Shader.GetGlobalVector('VirtualDirectLight0').z", "-1"},
        {"local w = Engine.Shader.GetFrameWrites(frame) return w.Length .. '|' .. w[1] .. '|' .. w[2]"
         " .. '|' .. w[6]",
         "6|_bias float 0.25|FrameTime float 1.5|RAIN_ENABLE keyword off"},
        {"return Engine.Shader.GetFrameWrites(frame + 5).Length", "0"},
        {"return Engine.Shader.PropertyToID('_Power') == Engine.Shader.PropertyToID('_Power')", "true"},
        {"return Engine.Shader.Find('Hidden/Bloom').isSupported", "true"},
    });
}

TEST_F(EngineRenderTest, ScriptsReadMaterialWritesBackFromTheFrameLog) {
    // The frame number is read before the writes, and global and material writes alternate so that
    // the log's order can be told from a grouping by kind.
    ASSERT_TRUE(
        script("function joined(w) local t = {} for i = 1, w.Length do t[i] = w[i] end"
               " return table.concat(t, '|') end"
               " frame = Engine.Time.frameCount"
               " sky = Engine.Material(Engine.Shader.Find('Scene/Sky'))"
               " Engine.Shader.SetGlobalFloat('FrameTime', 2)"
               " sky:SetColor('_TintColor', Engine.Color(1, 0.5, 0.25, 1))"
               " sky:EnableKeyword('_FADEPHY_ON')"
               " Engine.Shader.EnableKeyword('RAIN_ENABLE')"));
    // The filter all keeps the four writes in order, and the other two split them into two and
    // two. Material entries begin with the shader's name, global ones do not. GetFrameWrites
    // counts just the globals, so it gives 2. An unknown filter raises an error, and its text is
    // searched with the plain flag because the parentheses in it would otherwise be read as a Lua
    // pattern.
    expectCases({
        {"return joined(Engine.Shader.GetFrameLog(frame, 'all'))",
         "FrameTime float 2|Scene/Sky._TintColor color (1, 0.5, 0.25, 1)|Scene/Sky._FADEPHY_ON keyword on|"
         "RAIN_ENABLE keyword on"},
        {"return joined(Engine.Shader.GetFrameLog(frame, 'materials'))",
         "Scene/Sky._TintColor color (1, 0.5, 0.25, 1)|Scene/Sky._FADEPHY_ON keyword on"},
        {"return joined(Engine.Shader.GetFrameLog(frame, 'globals'))",
         "FrameTime float 2|RAIN_ENABLE keyword on"},
        {"return Engine.Shader.GetFrameWrites(frame).Length", "2"},
        {"local ok, err = pcall(Engine.Shader.GetFrameLog, frame, 'every')"
         " return tostring(ok) .. ' ' .. tostring(string.find(err, \"unknown write filter 'every' (globals, "
         "materials or all)\", 1, true) ~= nil)",
         "false true"},
    });
}

TEST_F(EngineRenderTest, ScriptsMakeMeshesAndReadFiltersAndRenderers) {
    ASSERT_TRUE(script(
        "mesh = Engine.Mesh()"
        " mesh.vertices = { Engine.Vector3(0, 0, 0), Engine.Vector3(1, 0, 0), Engine.Vector3(0, 1, 0) }"
        " mesh.triangles = { 0, 1, 2 }"
        " rock = Engine.GameObject('rock')"
        " filter = rock:AddComponent(Engine.MeshFilter)"
        " renderer = rock:AddComponent(Engine.MeshRenderer)"
        " filter.sharedMesh = mesh"
        " mat = Engine.Material(Engine.Shader.Find('Scene/Rock'))"
        " renderer.sharedMaterial = mat"));
    // The shared mesh is checked before filter.mesh is read, since that read gives the filter its
    // own copy. Likewise reading renderer.material comes first in its case, and afterwards
    // sharedMaterial is no longer mat. Index 7 is out of range for three vertices, so the
    // assignment fails and the old triangles stay, which gives false3.
    expectCases({
        {"return mesh.vertexCount .. ' ' .. mesh.triangles.Length", "3 3"},
        {"return filter.sharedMesh == mesh", "true"},
        {"return filter.sharedMesh.vertexCount", "3"},
        {"return renderer.sharedMaterial.shaderName", "Scene/Rock"},
        {"local own = filter.mesh return own ~= mesh and own.vertexCount", "3"},
        {"return renderer.material ~= mat and renderer.sharedMaterial ~= mat", "true"},
        {"local ok = pcall(function() mesh.triangles = { 0, 1, 7 } end) return tostring(ok) .. "
         "mesh.triangles.Length",
         "false3"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

using EngineCameraRenderTest = ServerFixture;

TEST_F(EngineCameraRenderTest, ScriptsSetUpACameraAndRenderItOnDemand) {
    // The camera is disabled, so the picture depends on the explicit Render call at the end, which
    // needs the target, clear settings and replacement shader to be in place by then.
    ASSERT_TRUE(
        script("cam = Engine.GameObject('shadowCam'):AddComponent(Engine.Camera)"
               " cam.enabled = false"
               " rt = Engine.RenderTexture.GetTemporary(1024, 1024, 0)"
               " cam.targetTexture = rt cam.clearFlags = Engine.CameraClearFlags.SolidColor"
               " cam.backgroundColor = Engine.Color(0, 0, 0, 0) cam.cullingMask = 512"
               " cam.depthTextureMode = Engine.DepthTextureMode.Depth"
               " cam:SetReplacementShader(Engine.Shader.Find('CharacterShadowCast'), 'RenderType')"
               " cam:Render()"));
    // The pixel width comes from the target texture, not from the screen. In Lua 0 counts as true
    // and the and operator returns its second operand, so the second case yields the alpha value.
    // The release comes last and takes the count of temporary textures from 1 to 0.
    expectCases({
        {"return cam.pixelWidth .. ' ' .. Engine.RenderTexture.outstandingCount", "1024 1"},
        {"return cam.clearFlags == Engine.CameraClearFlags.SolidColor and cam.backgroundColor.a", "0"},
        {"return cam.depthTextureMode == Engine.DepthTextureMode.Depth", "true"},
        {"Engine.RenderTexture.ReleaseTemporary(rt) return Engine.RenderTexture.outstandingCount", "0"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
