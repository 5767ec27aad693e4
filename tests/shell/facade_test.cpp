// The facade, its manager map, the controller and the start command.
#include "shell/events/EventManager.hpp"
#include "shell/facade/Commands.hpp"
#include "shell/facade/Controller.hpp"
#include "shell/facade/Message.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/NotiConst.hpp"
#include "shell/timers/TimerManager.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// One list shared by the recording managers, the command and the view, so that tests can compare
// the order of events across them. It lives as long as the process, which is why SetUp empties it.
std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// A manager that writes its creation and sweeps into the journal under its registered name.
class RecordingManager final : public Manager {
    TARVIX_OBJECT(RecordingManager)

public:
    std::string label;
    void Initialize() override { journal().push_back("init " + label); }
    void Uninitialize() override { journal().push_back("uninit " + label); }
};
TARVIX_DEFINE_TYPE(RecordingManager, "RecordingManager", Manager)

void registerRecording(std::string_view name) {
    // The factory runs later, when the manager is added, so it keeps its own copy of the name; the
    // string_view might no longer be valid by then.
    StartUpRegistry::RegisterManager(name, [label = std::string(name)](engine::GameObject& owner) {
        core::Ref<RecordingManager> manager = owner.AddComponent<RecordingManager>();
        // The label is set only after AddComponent returns, so anything the component did while
        // being added would see it empty.
        manager->label = label;
        journal().push_back("add " + label);
        return core::Ref<Manager>(manager);
    });
}

class CountingCommand final : public ControllerCommand {
    TARVIX_OBJECT(CountingCommand)

public:
    // Writes the message name with a "command" prefix, which sets it apart from a view that
    // receives the same message.
    void Execute(IMessage& message) override { journal().push_back("command " + message.Name()); }
};
TARVIX_DEFINE_TYPE(CountingCommand, "CountingCommand", ControllerCommand)

class RecordingView final : public core::Object, public IView {
public:
    void OnMessage(IMessage& message) override { journal().push_back("view " + message.Name()); }
};

class FacadeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        journal().clear();
    }
    // Bound when the fixture is constructed, before SetUp runs, so Instance() has to stay the same
    // object throughout a test.
    AppFacade& facade = AppFacade::Instance();
};

TEST_F(FacadeTest, StartUpAddsTheManagersInOrderOnce) {
    for (std::string_view name :
         {ManagerName::Lua, ManagerName::Network, ManagerName::Resource, ManagerName::Game})
        registerRecording(name);
    facade.StartUp();
    const std::vector<std::string> order{"EventManager",    "LuaManager",  "TimeManager", "NetworkManager",
                                         "ResourceManager", "GameManager", "TaskManager"};
    EXPECT_EQ(facade.ManagerNames(), order);
    // The start command is gone after its first run, and this is what makes the second StartUp
    // below do nothing.
    EXPECT_FALSE(facade.HasCommand(NotiConst::START_UP));
    // The name must be spelled exactly like this, here and when it is sent below, because commands
    // are found by their text.
    EXPECT_TRUE(facade.HasCommand("INIT_MAMANGERS"));
    EXPECT_TRUE(facade.HasCommand(NotiConst::UNINIT_MANAGERS));

    facade.StartUp();
    EXPECT_EQ(facade.ManagerNames(), order) << "the second start finds no command";
    engine::GameObject& owner = facade.AppGameManager();
    EXPECT_EQ(owner.GetComponents(RecordingManager::StaticType()).size(), 4u);

    // Drops the "add" entries of the start so that only the two sweeps remain to be compared.
    journal().clear();
    facade.SendMessageCommand("INIT_MAMANGERS");
    // The closing sweep goes through the managers in the same order as the opening one, not in
    // reverse.
    facade.SendMessageCommand("UNINIT_MANAGERS");
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"init LuaManager", "init NetworkManager", "init ResourceManager",
                                        "init GameManager", "uninit LuaManager", "uninit NetworkManager",
                                        "uninit ResourceManager", "uninit GameManager"}));
}

TEST_F(FacadeTest, NamesWithoutFactoryAreSkippedWithOneLine) {
    // No recording factories are registered here, so Lua, Network, Resource and Game are the four
    // names passed over; the start still completes with the other three.
    facade.StartUp();
    EXPECT_EQ(facade.ManagerNames(),
              (std::vector<std::string>{"EventManager", "TimeManager", "TaskManager"}));
    std::vector<std::string> skipped;
    for (const std::string& text : logged(engine::LogType::Warning))
        if (text.find("AddManager") != std::string::npos) skipped.push_back(text);
    EXPECT_EQ(skipped.size(), 4u);
    // Asking again for a name already reported adds no further warning, so the total stays at
    // seven.
    facade.AddManager(ManagerName::Lua);
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 4u + 3u)
        << "three socket commands, four managers, each once";
}

TEST_F(FacadeTest, AddManagerReturnsTheRegisteredOne) {
    TimerManager* first = facade.AddManager<TimerManager>(ManagerName::Timer);
    EXPECT_EQ(facade.AddManager<TimerManager>(ManagerName::Timer), first);
    EXPECT_EQ(facade.GetManager<TimerManager>(ManagerName::Timer), first);
    EXPECT_EQ(facade.AppGameManager().GetComponents(TimerManager::StaticType()).size(), 1u);
    // The name is held by a TimerManager; asking for another type throws and does not replace the
    // manager or return it under the wrong type.
    EXPECT_THROW(facade.AddManager<EventManager>(ManagerName::Timer), core::Exception);
    EXPECT_EQ(facade.GetManager(ManagerName::Lua), nullptr);

    facade.RemoveManager(ManagerName::Timer);
    EXPECT_EQ(facade.GetManager(ManagerName::Timer), nullptr);
    // RemoveManager clears the map entry at once, but the component leaves its object only with
    // the next frame.
    frames(1);
    EXPECT_TRUE(facade.AppGameManager().GetComponents(TimerManager::StaticType()).empty());
}

TEST_F(FacadeTest, AddManagerReturnsTheRegisteredOneAlsoOnceItWasDestroyed) {
    TimerManager* first = facade.AddManager<TimerManager>(ManagerName::Timer);
    // Destroying the component directly bypasses RemoveManager, so the map entry stays. AddManager
    // goes by that entry, while GetManager also tests whether the manager is alive.
    engine::EngineObject::DestroyImmediate(first);
    EXPECT_EQ(facade.AddManager<TimerManager>(ManagerName::Timer), first);
    EXPECT_EQ(facade.AddManager(ManagerName::Timer), first);
    EXPECT_TRUE(facade.AppGameManager().GetComponents(TimerManager::StaticType()).empty()) << "none added";
    EXPECT_EQ(facade.GetManager(ManagerName::Timer), nullptr) << "a destroyed manager tests as none";
}

TEST_F(FacadeTest, TheGameManagerObjectIsFoundAgainWhenReplaced) {
    engine::GameObject& first = facade.AppGameManager();
    engine::EngineObject::DestroyImmediate(&first);
    // With no such object the call throws, since it returns a reference and has no way to report
    // none.
    EXPECT_THROW(facade.AppGameManager(), core::Exception);
    // Creating an object with the same name is enough: the facade finds it by name, with no
    // registration step.
    auto replacement = core::MakeRef<engine::GameObject>("GameManager");
    EXPECT_EQ(&facade.AppGameManager(), replacement.get());
}

TEST_F(FacadeTest, ACommandWinsOverViewsAndEveryMessageGetsAFreshCommand) {
    auto view = core::MakeRef<RecordingView>();
    const std::string names[] = {"both", "viewOnly"};
    Controller::Instance().RegisterViewCommand(*view, names);
    // Registering the same view again has no effect: "viewOnly" is delivered once.
    Controller::Instance().RegisterViewCommand(*view, names);
    // Added after the view and still preferred for "both", so precedence does not depend on the
    // order of registration.
    facade.RegisterCommand("both", &MakeCommand<CountingCommand>);
    facade.SendMessageCommand("both");
    facade.SendMessageCommand("viewOnly");
    // A message that neither a command nor a view takes is dropped without an exception or a
    // journal entry.
    facade.SendMessageCommand("nobody");
    EXPECT_EQ(journal(), (std::vector<std::string>{"command both", "view viewOnly"}));

    journal().clear();
    const std::string removed[] = {"viewOnly"};
    Controller::Instance().RemoveViewCommand(*view, removed);
    facade.SendMessageCommand("viewOnly");
    // The view's registration for "both" was only hidden by the command, so once the command is
    // removed the view receives the message.
    facade.RemoveCommand("both");
    facade.SendMessageCommand("both");
    EXPECT_EQ(journal(), (std::vector<std::string>{"view both"}));
}

TEST(MessageTest, TextFormShowsNullsAndValues) {
    // A message built from a name alone prints the word null for body and type, not an empty text.
    EXPECT_EQ(Message("Name").ToString(), "Notification Name: Name\nBody:null\nType:null");
    EXPECT_EQ(Message("N", core::Var(12), core::Var("kind")).ToString(),
              "Notification Name: N\nBody:12\nType:kind");
}

TEST_F(FacadeTest, AppViewKeepsTheTextOfUpdateMessages) {
    // This object must exist before StartUp, because the AppView is expected on it right
    // afterwards.
    auto generator = core::MakeRef<engine::GameObject>("GlobalGenerator");
    facade.StartUp();
    auto* view = generator->GetComponent<AppView>();
    // An ASSERT, as the view pointer is used below to read the text.
    ASSERT_NE(view, nullptr);
    facade.SendMessageCommand(NotiConst::UPDATE_PROGRESS, core::Var("42%"));
    EXPECT_EQ(view->Text(), "42%");
}

}  // namespace
}  // namespace tarvix::shell::testing
