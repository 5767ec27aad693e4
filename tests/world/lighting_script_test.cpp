// The lighting components from a real script state: their script names and members, and a sky tweened
// from a script through the wrap point with every frame's global writes compared with a golden log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Camera.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "script_api/helpers_fixture.hpp"
#include "world/WorldLayer.hpp"
#include "world/lighting/SkyCtrl.hpp"
#include "world/lighting/bake/CpuProjection.hpp"

namespace tarvix::world {
namespace {

// Runs the lighting components inside a live script state and checks what they leave in the shader
// globals, against literal values in one test and against a golden log in the other. The script
// sets members and starts the work, frames are then stepped, and FrameLog turns the global writes
// of the current frame into text. The shader globals are static and outlive a test, so they are
// reset on both sides of it.
class LightingScript : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        // Registration comes ahead of the base set-up, so it is already done when the base fixture
        // prepares its state.
        Register();
        HelperFixture::SetUp();
        engine::ShaderGlobals::ResetForTests();
    }
    void TearDown() override {
        HelperFixture::TearDown();
        // The static state is cleared after the base teardown, so nothing written while tearing
        // down reaches the next test.
        ResetForTests();
        engine::ShaderGlobals::ResetForTests();
    }

    // A ring of two sections: a day and a night sky.
    static core::Ref<SkyCtrl::Sections> DayAndNight() {
        auto ring = core::MakeRef<SkyCtrl::Sections>(2);
        // Index 0 is the day and 1 the night. Each value set here differs between the two, so a
        // wrong blend weight shows up in the log.
        for (int32_t i = 0; i < 2; ++i) {
            auto section = core::MakeRef<SectionData>();
            section->mat = core::MakeRef<engine::Material>(engine::Shader::Find("Brannoc/Sky"));
            section->mat->SetColor("_SkyColorTop",
                                   i == 0 ? core::Color(0.4f, 0.6f, 1, 1) : core::Color(0, 0, 0.1f, 1));
            section->color = i == 0 ? core::Color::White() : core::Color(0.2f, 0.2f, 0.4f, 1);
            section->globalEmissionPower = i == 0 ? 1.0f : 0.25f;
            section->startDistance = i == 0 ? 140.0f : 60.0f;
            section->lensflareAlpha = i == 0 ? 1.0f : 0.0f;
            section->sun = i == 0 ? core::Vector3(30, 0, 0) : core::Vector3(-10, 0, 0);
            (*ring)[i] = section;
        }
        return ring;
    }

    // A sky whose top face is bright and the rest dim, baked to nine coefficients.
    static core::Ref<SH9Data> BakedSky() {
        auto cube = core::MakeRef<engine::Cubemap>(16, engine::RenderTextureFormat::ARGB32, "generated");
        // A face takes 16 x 16 = 256 pixels, matching the size given to the cube map. Index 2 is
        // the top face.
        for (int32_t face = 0; face < 6; ++face)
            cube->SetPixels(
                face, std::vector<core::Color>(
                          256, face == 2 ? core::Color(1, 0.9f, 0.8f, 1) : core::Color(0.1f, 0.1f, 0.2f, 1)));
        auto data = core::MakeRef<SH9Data>("baked");
        std::vector<core::Vector4> coefficients(9);
        // EXPECT is used because ASSERT needs a function returning void. A failed projection is
        // reported, but the data is still returned.
        EXPECT_TRUE(CpuProjection::CPU_Project_Uniform_9Coeff(cube.get(), coefficients));
        data->coefficients = coefficients;
        return data;
    }

    // Covers only the frame that Time::FrameCount() names now, so it has to be called after each
    // step; the writes of earlier frames are not included.
    static std::string FrameLog() {
        std::string text;
        for (const engine::ShaderGlobalWrite& write :
             engine::ShaderGlobals::FrameWrites(engine::Time::FrameCount()))
            text += write.name + " " + write.value + "\n";
        return text;
    }
};

// The member names are part of the script interface exactly as spelled here, enbaleReplayShader
// and indexs included; renaming one breaks scripts that use it.
TEST_F(LightingScript, TheComponentsAndTheirMembersUnderTheirScriptNames) {
    auto eye = core::MakeRef<engine::GameObject>("eye");
    eye->AddComponent<engine::Camera>();
    global("eye", eye);
    ASSERT_TRUE(script(R"(
        flare = eye:AddComponent("LensFare")
        fog = eye:AddComponent("ExponentialHeightFogCtrl")
        sh = eye:AddComponent("SetGlobalSH9")
        hit = eye:AddComponent("SetHitData")
        sky = eye:AddComponent("SkyCtrl")
    )"));
    // The cases share one set of components, so values set by one stay for the next. With
    // sun_radius 0.25 the expected w is 1 - 0.25 = 0.75.
    expectCases({
        {"return flare.sunCount .. ' ' .. flare.sunLayer .. ' ' .. tostring(flare.enbaleReplayShader)",
         "5 30 true"},
        {"flare.sun_radius = 0.25 flare:Render() local v = Engine.Shader.GetGlobalVector('_SunDirect') "
         "return string.format('%.2f %.2f', v.z, v.w)",
         "-1.00 0.75"},
        {"return flare.indexs.Length", "1"},
        {"fog.fog01 = false fog.fogHeightFalloff = 0.5 fog:Render() "
         "local v = Engine.Shader.GetGlobalVector('ExponentialFogParameters') return v.x .. ' ' .. v.y",
         "0 0.5"},
        {"sh.VirtualDirectLight0 = Engine.Vector3(90, 0, 0) sh._DifSC = 0.5 sh:Render() "
         "return Engine.Shader.GetGlobalFloat('_DifSC')",
         "0.5"},
        {"hit.index = 2 hit.radius = 3 return hit.index + hit.radius", "5"},
        {"sky.fade = 0.4 sky.t = 0.3 return string.format('%.1f %.1f %d', sky.fade, sky.t, sky.pre_t)",
         "0.4 0.3 -10"},
        {"sky:StartRender() sky:UpdateSky() return sky.pre_t", "-10"},  // no sections: nothing applies
    });
    // A frame runs before the global is read. The index 2 set above selects _HitData2, and the
    // radius 3 is expected in its w.
    frames(1);
    expectCases({{"local v = Engine.Shader.GetGlobalVector('_HitData2') return v.w", "3"}});
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

TEST_F(LightingScript, ASkyTweenedThroughTheWrapPointWritesTheGoldenFrames) {
    auto dome = core::MakeRef<engine::GameObject>("dome");
    dome->AddComponent<engine::MeshRenderer>();
    auto sky = dome->AddComponent<SkyCtrl>();
    sky->datas = DayAndNight();
    auto eye = core::MakeRef<engine::GameObject>("eye");
    eye->GetTransform()->SetPosition({0, 10, 0});
    eye->AddComponent<engine::Camera>();
    global("sky", sky);
    global("eye", eye);
    global("baked", BakedSky());
    // The tween is started last, when t is 0.9 and the three helper components are linked, so the
    // golden log includes their writes from the first frame on.
    ASSERT_TRUE(script(R"(
        sh = eye:AddComponent("SetGlobalSH9")
        sh.data = baked
        fog = eye:AddComponent("ExponentialHeightFogCtrl")
        flare = eye:AddComponent("LensFare")
        sky.sh9Ctrl, sky.fog, sky.lensflare = sh, fog, flare
        sky.t = 0.9
        sky:StartRender()
        sky:TweenWeather(1.2, 60 / 64)
    )"));
    std::string log;
    for (int frame = 1; frame <= 62; ++frame) {
        frames(1);
        // The frame header is written even when a frame has no global writes, which keeps a
        // shifted or skipped frame visible in the comparison.
        log += "frame " + std::to_string(frame) + "\n" + FrameLog();
    }
    // The tween target 1.2 lies past the end of the ring at 1, so t must finish at 1.2 - 1 = 0.2.
    expectCases({{"return string.format('%.3f', sky.t)", "0.200"}});
    EXPECT_TRUE(logged(engine::LogType::Error).empty());

    const std::string golden = std::string(TARVIX_SOURCE_DIR) + "/tests/world/golden/sky_tween.log";
    // Setting the variable to anything, even an empty value, rewrites the golden file. The test
    // then skips, so a run that wrote its own expectation doesn't count as a pass.
    if (std::getenv("TARVIX_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << log;
        GTEST_SKIP() << "wrote " << golden;
    }
    // Both the write and the read are binary, so line ends are compared byte for byte on every
    // platform.
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing (TARVIX_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(log, expected.str());
}

}  // namespace
}  // namespace tarvix::world
