// The effect members scripts reach: the effect visibility functions of "Export2Lua" over a model
// with looping, named and unnamed entries, the speed control's property and the scaler's type.
#include "camera_fixture.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "world/effects/EffectAnimaControl.hpp"

namespace tarvix::world {
namespace {

// Runs effect components through the script interface and checks the outcome on the C++ side. The
// visibility functions take a model, walk the effect controls below it, inactive ones included,
// and switch each control's object by the name of the animation being played. The speed control is
// reached as a component that a script adds and then sets through a property. Objects are looked
// up by name in the fixture's list, so the names within a test have to be unique.
class EffectScriptTest : public testing::CameraFixture {
protected:
    engine::GameObject& child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& made = object(name);
        made.GetTransform()->SetParent(parent.GetTransform(), false);
        return made;
    }
    // The visible children of the model, by name.
    std::string shown() {
        // The names come in this fixed order, whatever was switched last. All five objects must
        // exist, as the lookup throws for a missing one.
        std::string names;
        for (const char* name : {"attackFx", "idleHidden", "loopFx", "skillFx", "sleeping"})
            if (find(name).ActiveSelf()) names += std::string(names.empty() ? "" : " ") + name;
        return names;
    }
    engine::GameObject& find(const std::string& name) {
        for (const core::Ref<engine::GameObject>& made : objects)
            if (made->Name() == name) return *made;
        throw std::runtime_error("no object " + name);
    }
};

TEST_F(EffectScriptTest, EffectVisibilityFollowsTheAnimationsFromAScript) {
    engine::GameObject& model = object("model");
    EffectAnimaControl& attack = add<EffectAnimaControl>(child(model, "attackFx"));
    attack.animaNames = {"attack"};
    attack.visibleFlag = true;
    EffectAnimaControl& idle = add<EffectAnimaControl>(child(model, "idleHidden"));
    idle.animaNames = {"idle"};
    idle.visibleFlag = false;
    EffectAnimaControlEx& loop = add<EffectAnimaControlEx>(child(model, "loopFx"));
    // An entry holds the animation's name, whether it loops and whether it is playing.
    loop.datas = {{"idle", true, false}, {"attack", false, false}};
    loop.visibleFlag = true;
    EffectAnimaControlEx& skill = add<EffectAnimaControlEx>(child(model, "skillFx"));
    skill.datas = {{"skill", false, false}};
    skill.visibleFlag = true;
    engine::GameObject& sleeping = child(model, "sleeping");
    EffectAnimaControlEx& dormant = add<EffectAnimaControlEx>(sleeping);
    // Marked as playing from the start, so that the reset has something to clear.
    dormant.datas = {{"attack", false, true}};
    dormant.visibleFlag = false;
    sleeping.SetActive(false);
    global("model", core::Ref<engine::GameObject>(&model));

    ASSERT_TRUE(script("Export2Lua.InitActorEffectVisible(model)"));
    // The reset hides the objects of the Ex controls and leaves those of the two plain ones as
    // they were.
    EXPECT_EQ(shown(), "attackFx idleHidden");
    EXPECT_FALSE(dormant.datas[0].isPlay) << "inactive ones are reset too";
    struct Step {
        const char* animation;
        const char* shown;
    };
    // The steps share one model, so state carries over. "idle" starts loopFx, whose looping entry
    // then keeps it shown through "attack" and even "unknown". A control with visibleFlag false
    // works the other way round: idleHidden vanishes only during "idle", sleeping only during
    // "attack". skillFx never gets its animation and stays hidden.
    for (const Step& s :
         {Step{"idle", "loopFx sleeping"}, Step{"attack", "attackFx idleHidden loopFx"},
          Step{"attack", "attackFx idleHidden loopFx"}, Step{"unknown", "idleHidden loopFx sleeping"}}) {
        ASSERT_TRUE(script(std::string("Export2Lua.ProcessEffectVisible(model, '") + s.animation + "')"));
        EXPECT_EQ(shown(), s.shown) << s.animation;
    }
    // "attack" was played twice, yet its entry was never marked, because the looping one before it
    // had already settled the visibility.
    EXPECT_TRUE(loop.datas[0].isPlay);
    EXPECT_FALSE(loop.datas[1].isPlay) << "the looping entry decided first";
    EXPECT_FALSE(skill.datas[0].isPlay);
    // A nil model ends in a script error that names the function.
    expectCases(
        {{"Export2Lua.ProcessEffectVisible(nil, 'idle')", "error: ProcessEffectVisible needs a model object"},
         {"Export2Lua.InitActorEffectVisible(nil)", "error: InitActorEffectVisible needs a model object"}});
}

TEST_F(EffectScriptTest, ScriptsSetTheEffectSpeedAndSeeTheScalerType) {
    engine::GameObject& effect = object("effect");
    engine::ParticleSystem& system = add<engine::ParticleSystem>(child(effect, "sparks"));
    system.SetSpeed(0.5f);
    global("effect", core::Ref<engine::GameObject>(&effect));
    // dev is a script global, so the second case reads the component that the first one added.
    expectCases({
        {"dev = effect:AddComponent('ParticleSystemDev') dev.Speed = 2 return dev._speed", "2"},
        {"return dev.Speed", "2"},
        {"return FullscreenImageScaler ~= nil", "true"},
        {"return effect:AddComponent('FullscreenImageScaler') ~= nil", "true"},
    });
    // The authored 0.5 times the speed of 2 set by the script.
    EXPECT_FLOAT_EQ(system.Speed(), 1);
}

}  // namespace
}  // namespace tarvix::world
