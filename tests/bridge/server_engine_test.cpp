// The engine types under Engine, used from scripts on the server: objects, components, transforms,
// the static classes and the waits.
#include <filesystem>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using ServerEngineTest = ServerFixture;

// The object is kept in the script global hero because the snippets run one after another in the
// same state, and later ones use what earlier ones left. Comparing Find's result with hero shows
// that one engine object keeps one identity in scripts.
TEST_F(ServerEngineTest, AnObjectMadeInAScriptIsFoundAsTheSameObjectAndFromNative) {
    ASSERT_TRUE(script("hero = Engine.GameObject('Hero') hero.layer = 5"));
    // Looking the object up from native code shows that the layer set by the script reached the
    // engine object itself. This happens before the cases below, which deactivate it.
    engine::GameObject* native = engine::GameObject::Find("Hero");
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->Layer(), 5);
    expectCases({
        {"return Engine.GameObject.Find('Hero') == hero", "true"},
        {"return hero.name .. ' ' .. tostring(hero.activeSelf)", "Hero true"},
        {"hero:SetActive(false) return hero.activeInHierarchy", "false"},
        {"return Engine.GameObject.Find('Nobody')", "nil"},
        {"return Engine.GameObject().name", "New Game Object"},
        {"hero.layer = 40", "error: ArgumentOutOfRangeException"},
    });
}

// GetComponent takes either a type table or a type name, and gives nil for a component that the
// object lacks, whereas GetChild past the last child is an error. With false as its second
// argument SetParent keeps the child's local position, here zero, so its world position becomes
// that of the parent, (1, 2, 3).
TEST_F(ServerEngineTest, ComponentsAndTheTransformHierarchy) {
    expectCases({
        {"local o = Engine.GameObject('A') return o.transform.gameObject == o", "true"},
        {"local o = Engine.GameObject('B') return o:GetComponent(Engine.Transform) == o.transform", "true"},
        {"local o = Engine.GameObject('C') return o:GetComponent('Transform') == o.transform", "true"},
        {"local o = Engine.GameObject('D') return o:GetComponent(Engine.ScriptBehaviour)", "nil"},
        {"local p, c = Engine.GameObject('P'), Engine.GameObject('Q') "
         "p.transform.position = Engine.Vector3(1, 2, 3) "
         "c.transform:SetParent(p.transform, false) "
         "return tostring(c.transform.position) .. ' ' .. p.transform.childCount .. ' ' .. "
         "tostring(p.transform:Find('Q') == c.transform)",
         "Vector3(1.000000,2.000000,3.000000) 1 true"},
        {"local o = Engine.GameObject('E') o.transform.localScale = Engine.Vector3(2, 2, 2) "
         "return tostring(o.transform:TransformPoint(Engine.Vector3(1, 0, 0)))",
         "Vector3(2.000000,0.000000,0.000000)"},
        {"local o = Engine.GameObject('F') return o.transform:GetChild(0)",
         "error: IndexOutOfRangeException"},
    });
}

// The script global doomed outlives the engine object on purpose: the cases after the frame use
// that stale reference and must get a script error instead of reaching a destroyed object.
TEST_F(ServerEngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndTheObjectThenReadsAsNil) {
    ASSERT_TRUE(script("doomed = Engine.GameObject('Doomed') Engine.Object.Destroy(doomed)"));
    // Still in the frame of the Destroy call, so the object can be found by name.
    EXPECT_EQ(run("return Engine.GameObject.Find('Doomed') ~= nil"), "true");
    // One step completes the frame and carries out the pending destruction.
    frames(1);
    expectCases({
        {"return Engine.GameObject.Find('Doomed')", "nil"},
        {"return doomed.name", "error: expect self, but get null"},
        {"Engine.Object.Destroy(doomed)", "error: "},
    });
}

// Mixes values set from native code with values that scripts write and read back. The cases run in
// order, so deltaTime is read before timeScale is halved.
TEST_F(ServerEngineTest, TheStaticClassesReadTheEngine) {
    // Key 32 is the one that scripts see as KeyCode.Space. It has to stay down through the three
    // frames below, since nothing presses it again.
    engine::Input::SetKey(32, true);
    // The fixture reset the frame loop, so the count reaches exactly 3. Each step advances the
    // clock by 1/64 s, which prints exactly as 0.015625.
    frames(3);
    expectCases({
        {"return Engine.Time.frameCount", "3"},
        {"return Engine.Time.deltaTime", "0.015625"},
        {"Engine.Time.timeScale = 0.5 return Engine.Time.timeScale", "0.5"},
        {"return Engine.Screen.width .. 'x' .. Engine.Screen.height", "1080x1920"},
        {"return Engine.Screen.orientation == Engine.ScreenOrientation.Portrait", "true"},
        {"return Engine.Application.platform == Engine.RuntimePlatform.Android", "true"},
        {"return Engine.Input.GetKey(Engine.KeyCode.Space)", "true"},
        {"return Engine.Input.GetKey(13)", "false"},
        {"Engine.Application.targetFrameRate = 45 return Engine.Application.targetFrameRate", "45"},
    });
    // The key was set through a static function and not on an object of this test, so it is
    // released here to keep it from the tests that follow.
    engine::Input::Reset();
}

TEST_F(ServerEngineTest, TheSettingsStoreKeepsWhatScriptsSave) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarvix_server_settings_" + std::to_string(::getpid()));
    // Set before scripts touch the store, so that what they save belongs to the temporary root.
    engine::Application::SetRoot(root);
    // The order matters: the first case saves both values, the second reads them, and the last
    // deletes only level, which leaves name for the native check below.
    expectCases({
        {"Engine.SettingsStore.SetInt('level', 12) Engine.SettingsStore.SetString('name', 'Ayo') "
         "return Engine.SettingsStore.Save()",
         "true"},
        {"return Engine.SettingsStore.GetInt('level') .. Engine.SettingsStore.GetString('name')", "12Ayo"},
        {"return Engine.SettingsStore.GetFloat('missing', 2.5)", "2.5"},
        {"Engine.SettingsStore.DeleteKey('level') return Engine.SettingsStore.HasKey('level')", "false"},
    });
    EXPECT_EQ(engine::SettingsStore::Shared().GetString("name"), "Ayo");
    // The shared store outlives this test, so it is emptied and saved while the directory still
    // exists. Saving after remove_all could leave files behind again.
    engine::SettingsStore::Shared().DeleteAll();
    engine::SettingsStore::Shared().Save();
    std::filesystem::remove_all(root);
}

// Fields and methods of value types are read straight from new values: 1 + 4 gives 5 for the
// colour, and xMax is 0 + 2. In the Vector3 case the y value comes back only if __raw is present;
// otherwise the expression would give false.
TEST_F(ServerEngineTest, TheValueTypesOfTheEngine) {
    expectCases({
        {"local c = Engine.Color32(1, 2, 3, 4) return c.r + c.a", "5"},
        {"local r = Engine.Rect(0, 0, 2, 1) return tostring(r:Contains(Engine.Vector2(1, 0.5))) .. ' ' .. "
         "r.xMax",
         "true 2"},
        {"return Engine.Vector3.__raw ~= nil and Engine.Vector3(1, 2, 3).y", "2"},
        {"return Engine.WaitForSeconds(0.5) ~= nil", "true"},
    });
}

// The setters change q in place and return nothing that the cases use, so each result is checked
// by rotating a vector or comparing q afterwards. Angles are rounded to three decimals because the
// trip through a quaternion is not exact. SetLookRotation with one argument keeps up as up, while
// passing V3.down as the second turns it over.
TEST_F(ServerEngineTest, QuaternionMembersTheScriptForwardsToTheEngine) {
    expectCases({
        {"local e = Engine.Quaternion.Euler(10, 20, 30).eulerAngles "
         "return string.format('%.3f %.3f %.3f', e.x, e.y, e.z)",
         "10.000 20.000 30.000"},
        {"local q = Engine.Quaternion.identity q.eulerAngles = Engine.Vector3(0, 90, 0) "
         "return q == Engine.Quaternion.Euler(0, 90, 0)",
         "true"},
        {"local q = Engine.Quaternion.identity q:SetFromToRotation(Engine.Vector3.up, Engine.Vector3.right) "
         "return q * Engine.Vector3.up == Engine.Vector3.right",
         "true"},
        {"local q = Engine.Quaternion.identity q:SetLookRotation(Engine.Vector3.right) "
         "return tostring(q * Engine.Vector3.forward == Engine.Vector3.right) .. ' ' .. "
         "tostring(q * Engine.Vector3.up == Engine.Vector3.up)",
         "true true"},
        {"local q, V3 = Engine.Quaternion.identity, Engine.Vector3 q:SetLookRotation(V3.forward, V3.down) "
         "return q * V3.up == V3.down",
         "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
