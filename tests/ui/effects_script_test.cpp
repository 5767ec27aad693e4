// The effect components from a real script state: the text effects' properties, the shapes' calls and
// the particles' ResetMask in its three forms.
#include <gmock/gmock.h>

#include "platform/engine/ParticleSystemRenderer.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/RectMask.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/boot/GameManager.hpp"
#include "tween_util_fixture.hpp"
#include "ui/effects/UIParticle.hpp"

namespace tarvix::ui {
namespace {

class EffectsScript : public testing::TweenUtilFixture {
protected:
    // The base set-up must be done before the first script call below, which needs its script
    // state.
    void SetUp() override {
        shell::Register();  // the script class "GameManager"
        TweenUtilFixture::SetUp();
        engine::Screen::SetSize(800, 600);
        // The names are script globals on purpose: canvas and child stay available to the later
        // scripts of a test. The false keeps the local placement, so a new child starts at its
        // parent's origin.
        ASSERT_TRUE(script(R"(
            canvas = Engine.GameObject('Canvas')
            canvas:AddComponent('Engine.Canvas')
            function child(name, parent)
                local go = Engine.GameObject(name)
                go:AddComponent('Engine.RectTransform')
                go.transform:SetParent((parent or canvas).transform, false)
                return go
            end
        )"));
    }
    void TearDown() override {
        // The screen size is static and would outlast this fixture, so it is put back for the
        // tests that follow.
        engine::Screen::SetSize(1080, 1920);
        TweenUtilFixture::TearDown();
    }
};

TEST_F(EffectsScript, TheTextEffectsShowTheirFieldsAndClampTheirCounts) {
    // WordArt is put beside a Text, while the gradient sits on an object that is given no graphic;
    // its properties have to work there too.
    ASSERT_TRUE(script(R"(
        label = child('label')
        label:AddComponent('Engine.UI.Text')
        art = label:AddComponent('WordArt')
        gradient = child('bar'):AddComponent('UIGradient')
    )"));
    // The cases run in order on one script state, so the defaults are read before a later case
    // changes them. The sample counts are held within 1 to 10: writing 0 reads back as 1, and 25
    // as 10, the value of maxHalfSampleCount.
    expectCases({
        {"return WordArt.maxHalfSampleCount", "10"},
        {"art.halfSampleCountX = 0 return art.halfSampleCountX", "1"},
        {"art.halfSampleCountY = 25 return art.halfSampleCountY", "10"},
        {"art.halfSampleCountX = 4 return art.halfSampleCountX", "4"},
        {"return art.textSpacing .. ' ' .. art.outlineCount", "1 1"},
        {"art.outlineCount = 2 art.textSpacing = 3 return art.outlineCount + art.textSpacing", "5"},
        {"return art.GradientTopColor.r .. ',' .. art.GradientBottomColor.r", "255,0"},
        {"art.GradientTopColor = Engine.Color32(10, 20, 30, 40) return art.GradientTopColor.g", "20"},
        {"art.guangyun = Engine.Color(0, 0, 1, 1) return art.guangyun.b", "1"},
        {"art.effectDistance = Engine.Vector2(3, -3) return art.effectDistance.x", "3"},
        {"return gradient.topColor.g .. ',' .. gradient.bottomColor.g", "255,0"},
        {"gradient:SetNewColor(Engine.Color32(1, 2, 3, 4), Engine.Color32(5, 6, 7, 8)) "
         "return gradient.topColor.b .. ',' .. gradient.bottomColor.a",
         "3,8"},
        {"return TextSpacing", "nil"},  // not shown to scripts
    });
}

TEST_F(EffectsScript, TheShapesAreDrawnAndPlacedThroughTheirCalls) {
    // No chart points are made here, because one of the cases below checks that InitHandlers fails
    // without them.
    ASSERT_TRUE(script(R"(
        mirror = child('mirrored'):AddComponent('Engine.UI.Image').gameObject:AddComponent('UIImageMirror')
        polygon = child('polygon'):AddComponent('UIPolygon')
        chart = child('chart'):AddComponent('Vesk_RadarChart')
        hole = child('hole'):AddComponent('HoleImage')
    )"));
    // Arrays count from 1 in the script, while SetRatio counts from 0. Five sides give six
    // entries, so SetRatio(6, 9) is out of range and ignored, and SetRatio(1, 0.5) writes entry
    // [2]; with the closing entry [6] still 0 the sum is 0.5. For the chart, five points and five
    // handles make 10 children. Its Handler0 ends at radius 100 times ratio 0.5 times the distance
    // 2 set two cases earlier, so y is 100; the floor of y + 0.5 rounds off float noise.
    expectCases({
        {"return mirror.mMirrorType", "0"},
        {"mirror.mMirrorType = 1 mirror:DrawSimple() mirror:DrawSliced() mirror:SetIndice() mirror:FixUV() "
         "return mirror.mMirrorType",
         "1"},
        {"polygon:DrawPolygon(5) return polygon.sides .. ' ' .. polygon.VerticesDistances.Length", "5 6"},
        {"polygon:SetRatio(6, 9) polygon:SetRatio(1, 0.5) return polygon.VerticesDistances[2] + "
         "polygon.VerticesDistances[6]",
         "0.5"},
        {"polygon:DrawPolygon(4, {1, 0.5, 1, 0.5, 0}, 45) return polygon.rotation .. ' ' .. "
         "polygon.VerticesDistances.Length",
         "45 5"},
        {"polygon:DrawPolygon(3, {1, 1, 1, 0}) return polygon.rotation", "0"},
        {"polygon.fill = false polygon.thickness = 2 return tostring(polygon.fill) .. polygon.thickness",
         "false2"},
        {"local ok, e = pcall(polygon.DrawPolygon, polygon, -1) return tostring(ok) .. ' ' .. "
         "tostring(e:find('sides') ~= nil)",
         "false true"},
        {"local ok, e = pcall(chart.InitHandlers, chart) return tostring(ok) .. ' ' .. "
         "tostring(e:find('InitPoint') ~= nil)",
         "false true"},
        {"chart._pointCount = 5 chart:InitPoint() chart:InitHandlers() return chart.transform.childCount",
         "10"},
        {"chart:SetDistance(2) chart:SetRatio(0, 1) return chart:GetDistance()", "2"},
        {"return chart._handlers.Length .. ' ' .. chart._handlers[1].gameObject.name", "5 Handler0"},
        {"chart._handlerRadio = {0.5, 0.5, 0.5, 0.5, 0.5} chart:ReBuild() "
         "return math.floor(chart.transform:Find('Handler0').localPosition.y + 0.5)",
         "100"},
        {"return hole.maskable", "true"},
    });
}

TEST_F(EffectsScript, ResetMaskReachesTheParticlesFromEveryForm) {
    // The manager has to exist before the script looks its object up by name and hands it the
    // shader callback.
    shell::AppFacade::Instance().AddManager<shell::GameManager>(shell::ManagerName::Game);
    ASSERT_TRUE(script(R"(
        Engine.GameObject.Find('GameManager'):GetComponent('GameManager'):SetShaderCallBack(function(path)
            return Engine.Shader.Find(path)
        end)
        window = child('window')
        window.transform.sizeDelta = Engine.Vector2(200, 100)
        effect = child('effect', window)
    )"));
    auto* window = engine::GameObject::Find("Canvas/window");
    ASSERT_NE(window, nullptr);
    window->AddComponent<uikit::RectMask>();
    auto* effect = window->GetTransform()->Find("effect")->GetGameObject();
    auto renderer = effect->AddComponent<engine::ParticleSystemRenderer>();
    // The renderer gets its own material before UIParticle is added, which is why CurMatIsDefault
    // is false below.
    renderer->SetSharedMaterial(core::MakeRef<engine::Material>(engine::Shader::Find("Particles/Additive")));
    ASSERT_TRUE(script("particle = effect:AddComponent('UIParticle')"));
    expectCases({{"return particle.CurMatIsDefault", "false"}});
    // The material is fetched anew on each call, so the lambda still reads the right one if the
    // component swaps it.
    auto minX = [&] { return renderer->SharedMaterial()->GetFloat("_MinX"); };
    EXPECT_FLOAT_EQ(minX(), -100);  // the canvas, never placed, sits at the origin
    // The window is 200 wide, so its left edge lies 100 left of its centre. The loop places the
    // centre at 50, 0 and -50 in turn, which gives -50, -100 and -150.
    const struct {
        const char* call;
        float minX;
    } cases[] = {{"particle:ResetMask()", -50},
                 {"UIParticle.ResetMask(window)", -100},
                 {"Export2Lua.ResetMask(canvas)", -150}};
    float x = 50;
    for (const auto& c : cases) {
        // The window moves before each call, so a form that did not reach the particle would leave
        // the previous edge in the material and fail.
        window->GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, 0});
        x -= 50;
        ASSERT_TRUE(script(c.call)) << c.call;
        EXPECT_FLOAT_EQ(minX(), c.minX) << c.call;
    }
    ASSERT_TRUE(script("particle:ClearAll()"));
    EXPECT_TRUE(effect->GetComponent<UIParticle>()->m_List.empty());
    ASSERT_TRUE(script(R"(
        panel = child('panel')
        panel:AddComponent('Engine.UI.Image')
        mask = panel:AddComponent('UIParticleMask')
        mask:SetMask()
    )"));
    // The log is checked at the end, so an error from the three forms, ClearAll or SetMask fails
    // the test as well.
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace tarvix::ui
