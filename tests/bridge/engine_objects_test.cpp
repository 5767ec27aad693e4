// Engine objects as scripts see them: text forms, equality, component queries, text resources, and
// the engine-event listeners a script leaves behind when its state closes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using EngineObjectsTest = ServerFixture;

TEST_F(EngineObjectsTest, AComponentsTextFormNamesItsObject) {
    ASSERT_TRUE(script("hero = Engine.GameObject('Hero')"));
    // The rename comes last because it changes the shared object. It shows that a component's text
    // is built from the object's current name, not from one stored when the component was made.
    expectCases({
        {"return tostring(hero)", "Hero (Engine.GameObject)"},
        {"return tostring(hero.transform)", "Hero (Engine.Transform)"},
        {"return hero.transform:ToString()", "Hero (Engine.Transform)"},
        {"hero.name = 'Renamed' return tostring(hero.transform)", "Renamed (Engine.Transform)"},
    });
}

TEST_F(EngineObjectsTest, EqualityOfObjectsWithoutAnEqualityMember) {
    ASSERT_TRUE(script("a = Engine.GameObject('A') b = Engine.GameObject('B')"));
    // Equality has to hold however the script got the object, so a lookup by name or by component
    // equals the first reference. Two new lists are different objects even though both are empty.
    expectCases({
        {"return a == b", "false"},
        {"return a ~= b", "true"},
        {"return a.transform == b.transform", "false"},
        {"return a == Engine.GameObject.Find('A')", "true"},
        {"return a.transform == a:GetComponent(Engine.Transform)", "true"},
        {"return ListInt() == ListInt()", "false"},
        // Ordering still needs a member.
        {"return a < b", "error: No lt operator"},
    });
}

TEST_F(EngineObjectsTest, ComponentsInChildrenTakeTheTypeAlone) {
    ASSERT_TRUE(
        script("root = Engine.GameObject('root') leaf = Engine.GameObject('leaf') "
               "hidden = Engine.GameObject('hidden') leaf.transform:SetParent(root.transform) "
               "hidden.transform:SetParent(root.transform) hidden:SetActive(false)"));
    // The search includes the root itself and lists it first, so the leaf is element 2 in the
    // script's 1-based array. Without the flag the inactive object is left out, giving 2, and with
    // true it counts, giving 3.
    expectCases({
        {"return #root:GetComponentsInChildren(Engine.Transform)", "2"},
        {"return root:GetComponentsInChildren(Engine.Transform)[2].gameObject.name", "leaf"},
        {"return #root:GetComponentsInChildren(Engine.Transform, true)", "3"},
    });
}

TEST_F(EngineObjectsTest, TextResourcesShowTheirTextAndBytes) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarvix_text_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "app" / "Resources");
    // The explicit length 3 keeps the zero byte and what follows it, where a plain literal would
    // end at h. The temporary stream closes at the end of the statement, so the file is complete
    // before a script loads it.
    std::ofstream(root / "app" / "Resources" / "note.txt", std::ios::binary) << std::string("h\0i", 3);
    engine::Application::SetRoot(root);
    expectCases({
        {"local t = Engine.Resources.Load('note') return #t.text", "3"},
        {"local t = Engine.Resources.Load('note') return t.bytes.Length", "3"},
        {"local b = Engine.Resources.Load('note').bytes return b[1] .. ',' .. b[2] .. ',' .. b[3]",
         "104,0,105"},
        {"Engine.Resources.Load('note').text = 'x'", "error: property text is read only"},
    });
    // The root is static and outlives this test, so it is put back, and that happens before the
    // directory it points to is removed.
    engine::Application::SetRoot(engine::Application::DefaultRoot());
    std::filesystem::remove_all(root);
}

TEST_F(EngineObjectsTest, ListenersAScriptAddedGoWhenItsStateCloses) {
    auto& messages = engine::EngineLog::MessageReceived();
    auto& lowMemory = engine::Application::LowMemoryEvent();
    // These events are shared by the whole process and may have listeners already, so the checks
    // compare with counts taken here instead of zero.
    const int messageListeners = messages.ListenerCount();
    const int lowMemoryListeners = lowMemory.ListenerCount();
    ASSERT_TRUE(
        script("heard = 0 function onLog() heard = heard + 1 end function onLow() end "
               "function kept() end "
               "Engine.EngineLog.AddMessageListener(onLog) Engine.EngineLog.AddMessageListener(onLog) "
               "Engine.EngineLog.AddMessageListener(kept) Engine.EngineLog.RemoveMessageListener(kept) "
               "Engine.Application.AddLowMemoryListener(onLow)"));
    // The same function was added twice and runs twice for one message, so heard is 2. The
    // function kept was added and removed again, which leaves two more listeners than before.
    engine::EngineLog::LogWarning("heard twice");
    EXPECT_EQ(run("return heard"), "2");
    EXPECT_EQ(messages.ListenerCount(), messageListeners + 2);
    // Closing the server closes its script state, which must take both onLog listeners and the low
    // memory one with it, though the script removed neither.
    server.reset();
    EXPECT_EQ(messages.ListenerCount(), messageListeners);
    EXPECT_EQ(lowMemory.ListenerCount(), lowMemoryListeners);
    // A listener left behind would be called here into a closed state.
    engine::EngineLog::LogWarning("nobody listens");
}

}  // namespace
}  // namespace tarvix::bridge::testing
