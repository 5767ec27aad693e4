/*
 * Checks the static Application state: folder paths derived from a root, platform and network
 * values, and the notifications for pause, focus, low memory and quitting. Notifications reach
 * event listeners and the callbacks of live behaviours, which LifeProbe records. Because the state
 * outlives a test, tests put back the platform and reachability and remove listeners that capture
 * their locals, while the fixture sets a new root before each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

class ApplicationTest : public ServicesTest {};

TEST_F(ApplicationTest, FoldersLieBelowTheRoot) {
    TempFolder root;
    // The "sub" folder is not created here: the ".." is folded away in the path itself, leaving
    // "data" directly below the root.
    Application::SetRoot(root.Path() / "sub" / ".." / "data");
    std::string base = (root.Path() / "data").string();
    EXPECT_EQ(Application::DataPath(), base + "/app");
    EXPECT_EQ(Application::PersistentDataPath(), base + "/persistent");
    EXPECT_EQ(Application::StreamingAssetsPath(), base + "/streaming");
    EXPECT_EQ(Application::TemporaryCachePath(), base + "/cache");
}

TEST_F(ApplicationTest, RelativeRootIsMadeAbsolute) {
    // A relative root is resolved against the working directory of the process.
    Application::SetRoot("sample/data");
    EXPECT_EQ(Application::DataPath(), (std::filesystem::current_path() / "sample/data/app").string());
}

// Restores one environment variable when it goes.
class EnvironmentVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do.
    explicit EnvironmentVariable(const char* name) : m_name(name) {
        const char* value = getenv(name);
        // The value is copied, since a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (value) m_saved = value;
        // Tells an unset variable from an empty one, so the destructor can restore either state
        // exactly.
        m_had = value != nullptr;
    }
    ~EnvironmentVariable() {
        if (m_had) {
            setenv(m_name, m_saved.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A null value removes the variable, which differs from setting it to an empty string.
    void Set(const char* value) { value ? setenv(m_name, value, 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_saved;
    bool m_had = false;
};

TEST_F(ApplicationTest, DefaultRootFollowsTheUsersDataFolder) {
    EnvironmentVariable dataHome("XDG_DATA_HOME");
    EnvironmentVariable home("HOME");
    dataHome.Set("/xdg");
    home.Set("/home/player");
    EXPECT_EQ(Application::DefaultRoot(), "/xdg/tarvix");
    // An empty XDG_DATA_HOME counts as unset, so the folder is derived from HOME instead.
    dataHome.Set("");
    EXPECT_EQ(Application::DefaultRoot(), "/home/player/.local/share/tarvix");
    dataHome.Set(nullptr);
    home.Set(nullptr);
    // With neither variable set, the default is a relative folder name.
    EXPECT_EQ(Application::DefaultRoot(), "tarvix-data");
}

TEST_F(ApplicationTest, PlatformAndReachabilityAreSettableState) {
    // Expects the starting platform, so it depends on other tests in the process leaving it
    // unchanged. That is why the test sets Android again afterwards.
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::PlatformName(), "Android");
    Application::SetPlatform(RuntimePlatform::WebGLPlayer);
    EXPECT_EQ(Application::PlatformName(), "WebGLPlayer");
    Application::SetPlatform(RuntimePlatform::Android);

    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(static_cast<int>(Application::InternetReachability()), 0);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Turns each life callback into a word, so a test can compare the whole sequence at once.
class LifeProbe final : public ScriptBehaviour {
    TARVIX_OBJECT(LifeProbe)

public:
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

TEST_F(ApplicationTest, LifeEventsReachListenersThenBehaviours) {
    core::Ref<GameObject> object = core::MakeRef<GameObject>("Main");
    core::Ref<LifeProbe> probe = object->AddComponent<LifeProbe>();
    std::vector<std::string> order;
    Application::PauseEvent().AddListener([&](bool paused) {
        order.push_back(paused ? "event pause" : "event resume");
        // The number of calls the probe has at this moment shows that listeners run first: 0 at
        // the pause, and 1 at the resume, when the behaviour has seen only the pause.
        order.push_back("behaviour had " + std::to_string(probe->calls.size()));
    });
    // The returned action is kept because RemoveListener needs it to identify the listener.
    core::Ref<EngineEvent<>::Action> lowMemory =
        Application::LowMemoryEvent().AddListener([&] { order.push_back("low memory"); });

    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::NotifyFocus(false);
    Application::NotifyLowMemory();
    Application::LowMemoryEvent().RemoveListener(*lowMemory);
    // The listener is gone by now, so "low memory" appears only once in the order.
    Application::NotifyLowMemory();

    EXPECT_EQ(order, (std::vector<std::string>{"event pause", "behaviour had 0", "event resume",
                                               "behaviour had 1", "low memory"}));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"pause", "resume", "blur"}));
    // The pause listener captures locals by reference, and the static event would otherwise still
    // hold it after they are gone.
    Application::PauseEvent().RemoveAllListeners();
}

TEST_F(ApplicationTest, QuitEndsTheRunLoopAfterTheFrame) {
    core::Ref<LifeProbe> probe = core::MakeRef<GameObject>("Main")->AddComponent<LifeProbe>();
    bool quitting = false;
    core::Ref<EngineEvent<>::Action> listener =
        Application::QuittingEvent().AddListener([&] { quitting = true; });
    // Quit only records a request; the quit callback reaches the probe through the Run call below.
    Application::Quit();
    EXPECT_TRUE(FrameLoop::QuitRequested());
    EXPECT_EQ(FrameLoop::Run(100), 0);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"quit"}));
    // Raises the quitting event directly, apart from the OnApplicationQuit callback checked above.
    Application::NotifyQuitting();
    EXPECT_TRUE(quitting);
    Application::QuittingEvent().RemoveListener(*listener);
}

}  // namespace

// Stands outside the unnamed namespace but inside the enclosing one, where LifeProbe can still be
// named.
TARVIX_DEFINE_TYPE(LifeProbe, "Tests.LifeProbe", ScriptBehaviour)

}  // namespace tarvix::engine::test
