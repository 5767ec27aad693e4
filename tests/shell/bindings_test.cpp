// The shell's script classes: their binder slots and what scripts reach through them.
#include "shell/anchors/LogicManager.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/pools/ObjectPoolManager.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Script results travel as text. A chunk run by script() stores them in script globals, and
// global() reads them back as strings. LogicManager keeps what it finds in static state, so it is
// reset before each test; otherwise a canvas from one scene could answer in the next.
class BindingsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        LogicManager::Reset();
    }
    // Runs a chunk that returns one value and answers its text form.
    std::string eval(const std::string& expression) {
        // tostring gives the script's own spelling, so nil reads "nil" and a boolean "true", while
        // a raw boolean read through global() comes out as "True". The check is an EXPECT because
        // gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(script("result = tostring(" + expression + ")")) << expression;
        return global("result");
    }
};

TEST_F(BindingsTest, UtilPlaysAndRemovesLegacyAnimations) {
    // The animation already plays and stands at 0.7 before PlayAnimation runs, so a time of 0
    // afterwards proves a restart. Removing an unknown clip name is harmless, and a nil animation
    // raises an error that pcall turns into false.
    ASSERT_TRUE(script(R"(
        anim = Engine.GameObject('hero'):AddComponent(Engine.Animation)
        clip = Engine.AnimationClip()
        clip.name = 'attack'
        anim:Play()
        anim.time = 0.7
        Util.PlayAnimation(anim, clip)
        played = tostring(anim.clip == clip) .. ' ' .. tostring(anim:IsPlaying('attack')) .. ' ' ..
                 anim.time .. ' ' .. anim:GetClipCount()
        Util.RemoveAnimation(anim, 'missing')
        Util.RemoveAnimation(anim, 'attack')
        left = anim:GetClipCount()
        nullAnimation = not pcall(Util.PlayAnimation, nil, clip)
    )"));
    EXPECT_EQ(global("played"), "true true 0 1");
    EXPECT_EQ(global("left"), "0");
    EXPECT_EQ(global("nullAnimation"), "True");
}

TEST_F(BindingsTest, UtilFromScripts) {
    struct Case {
        std::string expression, expected;
    };
    // Each expression is compared as text. IpToLong puts the first part highest: 1 * 16777216 + 1
    // * 65536 + 1 * 256 + 22 = 16843030. GetMD5Str gives the digest of the trimmed 'abc' in
    // capitals. RotationMatrix turns (0, 1) by 90 degrees to x = 1, which is clockwise with y
    // pointing up.
    const std::vector<Case> cases{
        {"Util.md5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"Util.GetMD5Str(' abc ')", "900150983CD24FB0D6963F7D28E17F72"},
        {"Util.IpToLong('1.1.1.22')", "16843030"},
        {"Util.Int(2.5)", "2"},
        {"Util.Float(1.005)", "1"},
        {"Util.Uid('1001_2_37')", "37"},
        {"Util.BuildMinuteSecondsString(3599)", "59:59"},
        {"Util.Epsilon > 0.00009 and Util.Epsilon < 0.00011", "true"},
        {"Util.IsZero(0.0001)", "true"},
        {"Util.LineIntersect(Engine.Vector2(0,0), Engine.Vector2(2,2), Engine.Vector2(0,2), "
         "Engine.Vector2(2,0))",
         "true"},
        {"Util.RotationMatrix(Engine.Vector2(0, 1), 90).x", "1"},
        {"Language.TipsInit", "正在初始化"},
        {"LogicManager.sCharID", "0"},
        {"LogicManager.TopLayer", "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    EXPECT_FALSE(script("Util.IpToLong('1.2.3.300')")) << "a bad part fails the call";
    // A script assignment writes the native static: 0.4 counts as zero only under the raised limit
    // of 0.5. The value outlives the test, so it is put back below.
    ASSERT_TRUE(script("Util.Epsilon = 0.5"));
    EXPECT_TRUE(Util::IsZero(0.4f));
    Util::Epsilon = 0.0001f;
}

// The bridge's proxy object runs every script timer: the shell's destroy and pool forms refuse it.
TEST_F(BindingsTest, TheShellsDestroyAndPoolFormsRefuseTheBridgesProxy) {
    engine::GameObject::Find("GameManager")->AddComponent<ObjectPoolManager>();
    ASSERT_TRUE(script(R"(
        proxy = Engine.GameObject.Find('LuaSvrProxy')
        component = proxy:GetComponent('TarvixSvrComponent')
        pools = Engine.GameObject.Find('GameManager'):GetComponent('ObjectPoolManager')
        pools:CreatePool('p', 1, 2, Engine.GameObject('template'))
    )"));
    // The list reaches the proxy as an object, through its component and through its transform,
    // with and without the optional argument, because each form could resolve its target
    // differently.
    const std::vector<std::string> refused{
        "Util.TracedDestroy(proxy)",          "Util.TracedDestroy(proxy, 1)",
        "Util.TracedDestroy(component)",      "Util.TracedDestroyGo(proxy)",
        "Util.TracedDestroyImmediate(proxy)", "Util.TracedDestroyImmediate(proxy.transform, true)",
        "Util.TracedDestroyObject(proxy)",    "Util.TracedDestroyObject(component, 0.5)",
        "pools:Release('p', proxy)",
    };
    for (const std::string& call : refused) {
        // The inner pcall keeps the chunk itself successful, so a refusal arrives as data in ok
        // and failure instead of ending the test.
        ASSERT_TRUE(script("ok, failure = pcall(function() " + call + " end) failure = tostring(failure)"));
        EXPECT_EQ(global("ok"), "False") << call;
        EXPECT_NE(global("failure").find("LuaSvrProxy belongs to the script bridge"), std::string::npos)
            << call << ": " << global("failure");
    }
    // An undelayed destroy that slipped through would take effect within these frames, so the
    // proxy is checked after them.
    frames(2);
    engine::GameObject* proxy = engine::GameObject::Find("LuaSvrProxy");
    ASSERT_TRUE(engine::EngineObject::IsAlive(proxy));
    EXPECT_TRUE(proxy->ActiveInHierarchy());
    EXPECT_EQ(proxy->GetTransform()->Parent(), nullptr);
    // The counter-check: the same functions accept ordinary objects, so the refusal depends on the
    // target and not on the call.
    ASSERT_TRUE(
        script("other = Engine.GameObject('other') Util.TracedDestroy(other) pools:Release('p', "
               "Engine.GameObject('spare'))"));
    frames(1);
    EXPECT_EQ(engine::GameObject::Find("other"), nullptr) << "other objects are destroyed as before";
}

TEST_F(BindingsTest, UtilPlacementGettersAnswerSeveralNumbers) {
    // The helpers take either a game object or its transform, and the getters return three
    // separate values that the script assigns at once.
    ASSERT_TRUE(script(R"(
        local go = Engine.GameObject('Placed')
        Util.SetPosition(go, 1, 2, 3)
        Util.SetLocalScale(go.transform, 4, 5, 6)
        px, py, pz = Util.GetPosition(go)
        sx, sy, sz = Util.GetLocalScale(go.transform)
        Util.SetInvalidPos(go)
        valid = Util.IsValidPos(go.transform)
    )"));
    // These are string concatenations: "1" + "2" + "3" gives "123", which also shows that whole
    // numbers print without a decimal part.
    EXPECT_EQ(global("px") + global("py") + global("pz"), "123");
    EXPECT_EQ(global("sx") + global("sy") + global("sz"), "456");
    EXPECT_EQ(global("valid"), "False");
}

TEST_F(BindingsTest, ScriptCallsThroughUtil) {
    AppFacade::Instance().AddManager(ManagerName::Lua);
    // M must be a global table, since the helpers look up table and function by name. Both hand
    // the function's result back to the script.
    ASSERT_TRUE(script(R"(
        M = { add = function(a, b) return a + b end }
        sum = Util.PCallMethod('M', 'add', 2, 3)
        sum2 = Util.CallMethod('M', 'add', 4, 5)
    )"));
    EXPECT_EQ(global("sum"), "5");
    EXPECT_EQ(global("sum2"), "9");
}

TEST_F(BindingsTest, LayersAreFoundOnceTheyExistAndACanvasIsFoundAgain) {
    auto canvas = core::MakeRef<engine::GameObject>("Canvas");
    // A miss must not be remembered: the same lookup succeeds below once the layer exists.
    EXPECT_EQ(LogicManager::TopLayer(), nullptr);
    auto top = core::MakeRef<engine::GameObject>("TopLayer");
    top->GetTransform()->SetParent(canvas->GetTransform());
    EXPECT_EQ(LogicManager::TopLayer(), top.get());
    EXPECT_EQ(eval("LogicManager.TopLayer.name"), "TopLayer");
    // The test still holds a reference to the destroyed canvas, so its pointer is not null. The
    // lookup has to notice that the object is dead before it can answer the replacement.
    engine::EngineObject::DestroyImmediate(canvas.get());
    auto replacement = core::MakeRef<engine::GameObject>("Canvas");
    EXPECT_EQ(LogicManager::Canvas(), replacement.get());
    EXPECT_EQ(LogicManager::UiCamera(), nullptr) << "no UICamera in this scene";
    EXPECT_EQ(LogicManager::SpeechManager(), nullptr);
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 1u);
    LogicManager::SpeechManager();
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 1u) << "reported once";
}

TEST_F(BindingsTest, SpeechManagerIsMadeOnceOnAPersistentObject) {
    int made = 0;
    // The factory captures the local counter by reference, so it is cleared at the end of the
    // test, before the counter goes out of scope.
    LogicManager::SetSpeechFactory([&](engine::GameObject& speech) {
        ++made;
        EXPECT_EQ(speech.Name(), "Speech");
        return core::Ref<core::Object>(core::MakeRef<core::Object>());
    });
    core::Object* first = LogicManager::SpeechManager();
    EXPECT_NE(first, nullptr);
    // The second call returns the same pointer without running the factory again, so made stays at
    // 1.
    EXPECT_EQ(LogicManager::SpeechManager(), first);
    EXPECT_EQ(made, 1);
    EXPECT_NE(engine::GameObject::Find("Speech"), nullptr);
    LogicManager::SetSpeechFactory(nullptr);
}

TEST_F(BindingsTest, StartedShellReachesScriptsWithTheUpdateHook) {
    UpdateComponent& hook = ShellStart::Run();
    // The script's timer and update handler must be registered before the frames below run. The
    // script finds the update component by name, while native code uses the reference that Run
    // returned.
    ASSERT_TRUE(script(R"(
        ticks = 0
        local gm = Engine.GameObject.Find('GameManager')
        local tm = gm:GetComponent('TimerManager')
        tm:AddLuaUpdateEvent(1, function(t, dt) ticks = ticks + 1 end, 2)
        local hook = Engine.GameObject.Find('UpdateObject'):GetComponent('UpdateComponent')
        hook.OnLuaUpdateHandle = function(t, dt) lastDt = dt end
    )"));
    bool native = false;
    hook.OnUpdateHandle = UpdateComponent::UpdateHandle::FromFunction([&] { native = true; });
    frames(3);
    EXPECT_EQ(global("ticks"), "2");
    // The frame time is 1/64 second, which binary floating point holds exactly, so its text form
    // can be compared directly.
    EXPECT_EQ(global("lastDt"), "0.015625");
    EXPECT_TRUE(native);
}

}  // namespace
}  // namespace tarvix::shell::testing
