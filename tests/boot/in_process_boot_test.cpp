// The boot in this process, where a test can answer its dialogs: a malformed version answer, and
// the start-up gate of an SDK build.
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Layers.hpp"
#include "boot_fixture.hpp"
#include "boot_layers.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/uikit/Slider.hpp"
#include "platform/uikit/Text.hpp"
#include "resources/tables/DataManager.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/boot/BootPorts.hpp"
#include "shell/boot/BootRegistration.hpp"
#include "shell/boot/FirstScene.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/StepRoutine.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/device/RuvoSDKCallback.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/pointer/EventTriggerListener.hpp"
#include "shell/settings/AppConst.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::boot_testing {
namespace {

// Boots the client inside the test process, so a test can click dialogs, read views and look at
// the boot's static state. SetUp prepares the fixture, the stepped clock, the log capture and the
// layers; a test then sets server answers, preferences or files before it starts the boot, because
// the boot reads them on its way. Time moves only through frames(), while network answers come
// from other threads, so waits for them go through framesUntil(). TearDown takes the scene and the
// script host down before the layers, the loop and finally the fixture.
class InProcessBoot : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        stepped.start();
        engine::EngineLog::Reset();
        capture.start();
        engine::Application::SetRoot(root);
        // Clears what an earlier test left in the layers before registering them afresh, since
        // they are shared by the whole process.
        BootLayers::reset();
        app::RegisterLayers();
    }

    void TearDown() override {
        // Taken before the GameManager is destroyed: the reference keeps the script host alive, so
        // its server can still be closed afterwards. It is null in tests that never had a script
        // host.
        core::Ref<script_api::LuaManager> host(
            shell::AppFacade::Instance().GetManager<script_api::LuaManager>(shell::ManagerName::Lua));
        if (engine::GameObject* gameManager = engine::GameObject::Find("GameManager"))
            engine::EngineObject::DestroyImmediate(gameManager);
        if (host) host->CloseServer();
        BootLayers::reset();
        engine::FrameLoop::Reset();
        capture.stop();
        engine::EngineLog::Reset();
        BootFixture::TearDown();
    }

    void boot() {
        shell::BuildSettings::Load(root / "app" / "build-settings.txt");
        // Without this call the first scene is built with no boot manager, which the SDK test uses
        // to watch the gate alone.
        shell::RegisterBoot();
        shell::FirstScene::Build();
    }

    void frames(int count) { stepped.frames(count); }

    // Steps frames until `ready` holds; network answers arrive on other threads, so a frame in
    // which it does not yet hold waits a little real time. False when it never does.
    template <class F>
    bool framesUntil(F ready) {
        // Up to 20000 frames of 0.02 s, or 400 s of stepped time. The condition is tested first,
        // so one that already holds costs no frame; it can run twice in a round, so it must be
        // repeatable.
        for (int i = 0; i < 20000; ++i) {
            if (ready()) return true;
            frames(1);
            if (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ready();
    }

    // Gives an empty string when the box, the child or its text component is missing, so the
    // caller's comparison fails instead of the test crashing.
    static std::string dialogText(const char* path) {
        engine::GameObject* box = engine::GameObject::Find("MsgBox");
        engine::Transform* child = box ? box->GetTransform()->Find(path) : nullptr;
        auto* text = child ? child->GetGameObject()->GetComponent<uikit::Text>() : nullptr;
        return text ? text->GetText() : std::string();
    }

    // Calls the button's click listener directly, without a pointer event. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    static void click(const char* button) {
        engine::GameObject* box = engine::GameObject::Find("MsgBox");
        ASSERT_NE(box, nullptr);
        engine::Transform* child = box->GetTransform()->Find(button);
        ASSERT_NE(child, nullptr);
        shell::EventTriggerListener* listener = shell::EventTriggerListener::Get(
            child->GetGameObject(), shell::PointerEventType::PointerClick, true);
        ASSERT_NE(listener, nullptr);
        listener->Invoke(nullptr, shell::PointerEventType::PointerClick);
    }

    // Each frame is 0.02 s, the divisor behind the frame counts in the tests below.
    support::SteppedClock stepped{0.02};
    support::LogCapture capture;
};

TEST_F(InProcessBoot, MalformedVersionAnswerAsksToRetryTheSameQueryThenQuits) {
    reports->SetAnswer(report_server::Service::Version, report_server::AnswerMode::Malformed);
    boot();
    ASSERT_TRUE(framesUntil([] { return engine::GameObject::Find("MsgBox") != nullptr; }));
    EXPECT_EQ(dialogText("Panel/Context"), shell::Language::TipsResError);
    EXPECT_EQ(resources->RequestCount("Android/ResVersion"), 0) << "a malformed answer takes no fallback";

    click("Panel/OK");
    // Two requests in all: the one that brought up the dialog and the one sent by the OK button.
    ASSERT_TRUE(
        framesUntil([this] { return reports->Requests(report_server::Service::Version).size() == 2; }));
    const auto queries = reports->Requests(report_server::Service::Version);
    EXPECT_EQ(queries[1].query, queries[0].query) << "the retry resends the very same query";

    // The server still answers malformed, so the retry ends in the same dialog, this time to be
    // cancelled.
    ASSERT_TRUE(framesUntil([] { return engine::GameObject::Find("MsgBox") != nullptr; }));
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());
    click("Panel/Cancel");
    frames(2);
    EXPECT_TRUE(engine::FrameLoop::QuitRequested());
    EXPECT_EQ(engine::GameObject::Find("MsgBox"), nullptr);
    EXPECT_FALSE(shell::GameManager::initialize);
}

TEST_F(InProcessBoot, AStepThatThrowsStopsTheBootWithItsReason) {
    // SetUp has already installed the port; replacing it with null before the boot makes the step
    // that needs it throw.
    shell::BootPorts::InstallResources(nullptr);
    boot();
    frames(2);
    EXPECT_NE(shell::GameManager::BootFailure().find("the resources' boot port is not installed"),
              std::string::npos)
        << shell::GameManager::BootFailure();
    EXPECT_FALSE(shell::GameManager::initialize);
}

TEST(StepRoutineTest, TheFailureHookHearsWhatTheBodyThrowsAndTheRunnerStillDoes) {
    std::string heard;
    // The lambda is called on the spot and its closure dies at the end of this expression, while
    // the coroutine lives on. That works because it captures nothing; captured values would be
    // gone at the first MoveNext.
    auto routine = shell::StepRoutine::Make(
        []() -> shell::Steps {
            co_yield core::Var();
            throw std::runtime_error("step two broke");
        }(),
        [&heard](const std::string& what) { heard = what; });
    // The first call runs to the co_yield and reports more to come; the second resumes behind it
    // and meets the throw.
    EXPECT_TRUE(routine->MoveNext());
    EXPECT_THROW(routine->MoveNext(), std::runtime_error);
    EXPECT_EQ(heard, "step two broke");
}

TEST_F(InProcessBoot, PreRollFadesForFourSecondsBeforeTheVersionQuery) {
    // Keeps the boot at the error dialog after its query, so no download starts during this test.
    reports->SetAnswer(report_server::Service::Version, report_server::AnswerMode::Malformed);
    boot();
    frames(2);
    ASSERT_NE(engine::GameObject::Find("PreventTips"), nullptr);
    // About 190 frames, which with the 2 before them make some 3.84 s, still short of the 4 s
    // fade. The 20 frames further down bring it to about 4.24 s.
    frames(int(3.8 / 0.02));
    EXPECT_TRUE(reports->Requests(report_server::Service::Version).empty()) << "still in the pre-roll";
    EXPECT_NE(engine::GameObject::Find("PreventTips"), nullptr);
    frames(int(0.4 / 0.02));
    EXPECT_EQ(engine::GameObject::Find("PreventTips"), nullptr) << "destroyed once faded out";
    // The query travels over a real connection, so its arrival can't be tied to a fixed number of
    // frames.
    EXPECT_TRUE(framesUntil([this] { return !reports->Requests(report_server::Service::Version).empty(); }));
}

TEST_F(InProcessBoot, TheLoadingViewShowsThePackageBackground) {
    reports->SetAnswer(report_server::Service::Version, report_server::AnswerMode::Malformed);
    boot();
    // View, image and texture may each be missing in early frames, so every pointer is tested
    // before use and the wait simply continues.
    EXPECT_TRUE(framesUntil([] {
        shell::GameManager* boot = shell::GameManager::Instance();
        shell::ViewLoader* view = boot ? boot->GetLoadView() : nullptr;
        engine::Texture* background = view && view->rawImage ? view->rawImage->GetTexture() : nullptr;
        return background && background->Name().ends_with("/loadingbg.jpg") && background->Width() == 96;
    }));
}

TEST_F(InProcessBoot, WebVariantShowsTheDownloadOnTheResourceBarAndStartsTheScripts) {
    // Must be set before boot(), which picks the web variant by it. It is deleted at the end so
    // that later boots take the usual path.
    shell::PersistentPrefs::SetInt("TestWebGlPlat", 1);
    boot();
    ASSERT_TRUE(framesUntil([] { return shell::GameManager::initialize; }));
    shell::ViewLoader* view = shell::GameManager::Instance()->GetLoadView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->resProgressSlider, nullptr);
    EXPECT_GT(view->resProgressSlider->Value(), 0.0f);  // its last step, which may precede the last bytes
    ASSERT_NE(view->resLoadingText, nullptr);
    // Compares only the beginning of the text, as rfind with position 0 matches nowhere else; what
    // follows changes with the progress.
    EXPECT_EQ(view->resLoadingText->GetText().rfind("正在下载必要资源", 0), 0u)
        << view->resLoadingText->GetText();
    EXPECT_FALSE(takeServedResources().empty());
    EXPECT_TRUE(framesUntil([] { return engine::FrameLoop::QuitRequested(); })) << "the sample's Main quits";
    EXPECT_TRUE(shell::GameManager::BootFailure().empty()) << shell::GameManager::BootFailure();
    shell::PersistentPrefs::DeleteKey("TestWebGlPlat");
}

TEST_F(InProcessBoot, SdkBuildOpensTheGateOnlyOnItsInitMessageAndReportsAStuckStart) {
    writeFile(root / "app" / "Resources" / "SDK.txt", "1");
    shell::FirstScene::Build();  // no boot manager: the gate alone
    frames(2);
    EXPECT_TRUE(shell::SystemDefine::usingSdk);
    // The missing object and the missing event manager together show that the start sequence has
    // not run behind the closed gate.
    EXPECT_EQ(engine::GameObject::Find("UpdateObject"), nullptr);
    EXPECT_EQ(shell::AppFacade::Instance().GetManager(shell::ManagerName::Event), nullptr);

    // With a limit of 30 s this is 1500 frames plus 10 to spare, so the report is due before the
    // loop ends.
    frames(static_cast<int>(shell::Main::kGateReportSeconds / 0.02) + 10);
    // Delivers log messages still in the queue, so that the capture holds them when they are
    // counted.
    engine::EngineLog::DispatchPending();
    int reported = 0;
    for (const std::string& text : capture.texts(engine::LogType::Error))
        reported += text.find("SDK's initialisation") != std::string::npos;
    EXPECT_EQ(reported, 1) << "one error once the gate stayed closed for 30 s";
    EXPECT_EQ(engine::GameObject::Find("UpdateObject"), nullptr) << "and the start keeps waiting";

    // The next two checks follow without a frame between them: the message itself has to run the
    // start sequence.
    shell::RuvoSDKCallback::InitCallback()->ReceiveMessage("OnInitSuc", {});
    EXPECT_NE(engine::GameObject::Find("UpdateObject"), nullptr);
    EXPECT_NE(shell::AppFacade::Instance().GetManager(shell::ManagerName::Event), nullptr);
    shell::RuvoSDKCallback::InitCallback()->ReceiveMessage("OnInitSuc",
                                                           {});  // a repeated message starts nothing again
    // Another 3000 frames, twice the reporting time, so a report that repeated itself would show
    // up in the count.
    frames(int(60 / 0.02));
    // The capture still holds the earlier error, so the count starts again from zero and must come
    // to the same 1.
    reported = 0;
    for (const std::string& text : capture.texts(engine::LogType::Error))
        reported += text.find("SDK's initialisation") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

TEST_F(InProcessBoot, BackKeyBeforeTheScriptsShowsOneQuitDialog) {
    shell::Main::started = true;  // the entry's services only; the hook is what is tested
    // Key state is static: the key stays down for both hook calls, which therefore see the same
    // press, until it is released at the end of the test.
    engine::Input::SetKey(27, true);
    frames(1);
    shell::Main::OnUpdateHandle();
    shell::Main::OnUpdateHandle();
    ASSERT_NE(shell::Main::msgQuit, nullptr);
    EXPECT_EQ(dialogText("Panel/Title"), shell::AppConst::sTextQuitGameTitle);
    click("Panel/Cancel");
    EXPECT_EQ(shell::Main::msgQuit, nullptr);
    // Cancel clears msgQuit at once, but the box is looked for only after a frame, when its
    // removal has taken effect. A second box would still be found here.
    frames(1);
    EXPECT_EQ(engine::GameObject::Find("MsgBox"), nullptr) << "the second press made no second dialog";
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());
    engine::Input::SetKey(27, false);
}

}  // namespace
}  // namespace tarvix::boot_testing
