// The boot's message box and loading view, built from their templates under "Canvas".
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/MsgBox.hpp"
#include "shell/boot/ViewLoader.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/diagnostics/FPSCounter.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using core::Vector2;

// Indentation sets the nesting, and the object names form the paths that the tests look up, such
// as Panel/OK/Text. The size and position of the two buttons decide where a tap must land, so a
// change here also means changing kOk and kCancel.
constexpr const char* kMsgBoxTemplate = R"(object MsgBox
  component RectTransform
  object Panel
    component RectTransform
    object Title
      component Text
    object Context
      component Text
    object OK
      component Image
      component RectTransform sizeDelta=200,100 anchoredPosition=-150,0
      object Text
        component Text
    object Cancel
      component Image
      component RectTransform sizeDelta=200,100 anchoredPosition=150,0
      object Text
        component Text
)";

// The resource bar starts inactive, so a test that finds it active knows that Init switched it on.
// The "o" names are part of the lookup: the tests search for oLoadingPanel to see whether the view
// is gone.
constexpr const char* kLoadingPanelTemplate = R"(object oLoadingPanel
  component RectTransform
  object oImageBg
    component RawImage
  object ImageBg
    component RectTransform
    object GameTips
      component Text
  object oLoadingTips
    component Text
  object oProgress
    component Slider
    object oLoadingText
      component Text
  object oResProgress active=false
    component Slider
    object oResLoadingText
      component Text
)";

// A 1 x 1 PNG.
const std::vector<unsigned char> kPixel = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f, 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80, 0xeb, 0x47,
    0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A screen of 800 x 600 with the canvas "Canvas", a driven event system and the boot's resources.
template <class Base>
class BootScene : public Base {
protected:
    // The base scene comes first, then the screen size, because tap positions are worked out for
    // 800 x 600. Engine input is switched off so that pointer events come from the tests alone.
    // The templates are written last, before a test builds a view from them.
    void SetUp() override {
        Base::SetUp();
        engine::Screen::SetSize(800, 600);
        auto system = core::MakeRef<engine::GameObject>("EventSystem");
        events = system->AddComponent<uikit::EventSystem>();
        events->SetUseEngineInput(false);
        core::MakeRef<engine::GameObject>("Canvas")->AddComponent<uikit::Canvas>();
        Write("MsgBox.tmpl", kMsgBoxTemplate);
        Write("oLoadingPanel.tmpl", kLoadingPanelTemplate);
        // The string is built from an iterator pair because the image contains zero bytes, where a
        // conversion from a character pointer would stop.
        Write("Texture/loadingBg.png", std::string(kPixel.begin(), kPixel.end()));
    }
    void TearDown() override {
        // The screen size is static and would carry over into later tests, so it is set back here.
        engine::Screen::SetSize(1080, 1920);
        Base::TearDown();
    }
    void Write(const std::string& path, const std::string& bytes) {
        const std::filesystem::path file = engine::Resources::Folder() / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test loads them. Binary mode keeps image bytes unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A click is a press and a release at the same point. No frame runs in between, so the effects
    // of a click can be checked straight after this call.
    void Tap(Vector2 at) {
        events->ProcessPointer(at, true);
        events->ProcessPointer(at, false);
    }
    std::vector<std::string> ProgressLines() const {
        std::vector<std::string> lines;
        // The explicit this-> is required: Base is a template parameter, so the compiler does not
        // search it for an unqualified logged().
        for (const std::string& text : this->logged(engine::LogType::Log))
            if (text.starts_with("loading: ")) lines.push_back(text);
        return lines;
    }

    core::Ref<uikit::EventSystem> events;
};

using BootUiTest = BootScene<ShellFixture>;

// The button centres on the 800 x 600 screen: the middle is (400, 300), and the template's offsets
// of -150 and 150 give x = 250 and x = 550. With a width of 200 the OK button spans 150 to 350, so
// the two do not overlap.
constexpr Vector2 kOk{250, 300}, kCancel{550, 300};

TEST_F(BootUiTest, TheDialogShowsItsTextsAndRunsEachActionOnce) {
    int ok = 0, cancel = 0;
    MsgBox box;
    box.Setup(
        "网络错误", "无法连接网络,是否重试?", "重试", "退出", [&] { ++ok; }, [&] { ++cancel; });
    engine::GameObject* dialog = box.GameObject();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), "MsgBox");
    EXPECT_EQ(dialog->GetTransform()->Parent()->GetGameObject()->Name(), "Canvas");
    // Paths are relative to the dialog's root. The lambda follows the dialog pointer, so it is
    // used only before the second Setup replaces that dialog.
    const auto text = [&](std::string_view path) {
        return dialog->GetTransform()->Find(path)->GetGameObject()->GetComponent<uikit::Text>()->GetText();
    };
    EXPECT_EQ(text("Panel/Title"), "网络错误");
    EXPECT_EQ(text("Panel/Context"), "无法连接网络,是否重试?");
    EXPECT_EQ(text("Panel/OK/Text"), "重试");
    EXPECT_EQ(text("Panel/Cancel/Text"), "退出");

    // Several frames pass without a click, to show that the waiting message is logged on one of
    // them and not repeated.
    frames(3);
    EXPECT_EQ(logged(engine::LogType::Error),
              std::vector<std::string>{
                  "Dialog \"网络错误\": 无法连接网络,是否重试? [重试] [退出] (waiting for a click)"})
        << "once, however long it waits";

    // Update returns a routine to step through. MoveNext answers true while the box still waits,
    // and the same routine is stepped again after the click to see it end.
    core::Ref<core::IEnumerator> wait = box.Update();
    EXPECT_TRUE(wait->MoveNext()) << "not clicked: one more frame";
    events->ProcessPointer(kOk, true);
    EXPECT_EQ(ok, 0) << "a press alone is no click";
    events->ProcessPointer(kOk, false);
    // The release above completed the first click. This second full click must change nothing,
    // since the OK action has already run.
    Tap(kOk);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(box.Clicked());
    EXPECT_FALSE(wait->MoveNext());
    EXPECT_FALSE(box.Update()->MoveNext()) << "a clicked box ends the wait at its first step";
    // The two actions are spent separately: after OK has been clicked, Cancel still runs its own
    // action, once.
    Tap(kCancel);
    Tap(kCancel);
    EXPECT_EQ(cancel, 1);

    // A new Setup arms the buttons again. The counter stands at 1, so one run of the new action
    // gives 1 + 10 = 11; a second run would give 21, and the old action would add 1.
    box.Setup(
        "again", "", "", "", [&] { ok += 10; }, nullptr);
    frames(1);
    Tap(kOk);
    EXPECT_EQ(ok, 11) << "set up again: one dialog, with the new action";

    // Discard may be repeated. GameObject() is null straight away, while the scene search is made
    // a frame later, when the destroyed object has left the scene.
    box.Discard();
    box.Discard();
    EXPECT_EQ(box.GameObject(), nullptr);
    frames(1);
    EXPECT_EQ(engine::GameObject::Find("MsgBox"), nullptr);
}

TEST_F(BootUiTest, ASecondDownloadFailureReplacesTheDialogAndItsButtonsStillQuit) {
    // DownloadError is called on the class, without a GameManager in hand, so the open dialog has
    // to be reachable from static state for the second call to replace it.
    GameManager::DownloadError("first");
    GameManager::DownloadError("second");
    frames(1);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    std::vector<engine::GameObject*> dialogs;
    // The canvas's children are walked one by one because a search by name answers a single object
    // and would hide a leftover dialog.
    for (int32_t i = 0; i < canvas->GetTransform()->ChildCount(); ++i)
        if (engine::GameObject* child = canvas->GetTransform()->GetChild(i)->GetGameObject();
            child->Name() == "MsgBox")
            dialogs.push_back(child);
    ASSERT_EQ(dialogs.size(), 1u) << "the first dialog is not left behind";
    engine::GameObject* context = dialogs[0]->GetTransform()->Find("Panel/Context")->GetGameObject();
    const std::string text = context->GetComponent<uikit::Text>()->GetText();
    EXPECT_NE(text.find("second"), std::string::npos) << text;
    Tap(kOk);
    EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

// Waits for the dialog inside a routine, as the boot does, and notes the frame it resumes in.
class DialogWaiter final : public engine::ScriptBehaviour {
    // The class adds no behaviour of its own. The test needs a script behaviour on an object,
    // because a routine is started through one.
    TARVIX_OBJECT(DialogWaiter)
};
TARVIX_DEFINE_TYPE(DialogWaiter, "Tests.DialogWaiter", engine::ScriptBehaviour)

class Resume final : public core::IEnumerator {
public:
    // The frame number is written through a reference to the test's local variable, which must
    // therefore live as long as the routine can still be stepped.
    Resume(core::Ref<core::IEnumerator> wait, int64_t& resumedAt)
        : m_wait(std::move(wait)), m_resumedAt(resumedAt) {}
    // The first step hands out the inner wait. The second step is made once that wait has ended,
    // so the frame count noted there is the frame of resumption.
    bool MoveNext() override {
        if (m_step++ == 0) return true;
        m_resumedAt = engine::Time::FrameCount();
        return false;
    }
    // After the first MoveNext the step counter is 1 and the inner wait is the current value.
    // After the second it is 2 and there is nothing left to wait for.
    core::Var Current() const override { return m_step == 1 ? core::Var(m_wait) : core::Var(); }

private:
    core::Ref<core::IEnumerator> m_wait;
    int64_t& m_resumedAt;
    int m_step = 0;
};

TEST_F(BootUiTest, ARoutineWaitingForTheDialogResumesTheFrameAfterTheClick) {
    MsgBox box;
    bool quit = false;
    box.Setup("", "", "", "", nullptr, [&] { quit = true; });
    // No frame has the number -1, so this value means that the routine has not resumed yet.
    int64_t resumedAt = -1;
    auto waiter = core::MakeRef<engine::GameObject>("waiter")->AddComponent<DialogWaiter>();
    waiter->StartCoroutine(core::MakeRef<Resume>(box.Update(), resumedAt));
    frames(3);
    EXPECT_EQ(resumedAt, -1);
    Tap(kOk);  // no OK action: only marks the box
    // The tap falls between two frames, so the count still names the frame before it. Two more
    // frames run, and the expected clickedIn + 1 shows that the routine resumed in the first of
    // them.
    const int64_t clickedIn = engine::Time::FrameCount();
    frames(2);
    EXPECT_EQ(resumedAt, clickedIn + 1);
    // The box was given a cancel action but no OK action, and the OK tap must not fall through to
    // the other one.
    EXPECT_FALSE(quit);
}

TEST_F(BootUiTest, WithoutItsTemplateTheDialogLogsAndShowsNothing) {
    // SetUp wrote this template, so it has to go before Setup tries to build the dialog from it.
    // Discard is then called with no dialog present and must cope.
    std::filesystem::remove(engine::Resources::Folder() / "MsgBox.tmpl");
    MsgBox box;
    box.Setup("t", "c", "ok", "cancel", nullptr, nullptr);
    EXPECT_EQ(box.GameObject(), nullptr);
    EXPECT_FALSE(logged(engine::LogType::Error).empty());
    box.Discard();
}

TEST_F(BootUiTest, TheBarsClampAndTheMainOnesWriteProgressLines) {
    auto view = core::MakeRef<ViewLoader>();
    view->Init();
    ASSERT_NE(view->progressSlider, nullptr);
    // The slider counts in percent while SetProgress takes a fraction, so 0.42 shows as 42 and
    // GetCurrentProgress turns it back into 0.42.
    EXPECT_EQ(view->progressSlider->MaxValue(), 100);
    struct Case {
        float progress, shown;
    };
    // Values outside 0 to 1 are clamped first: 1.5 becomes 1 and shows 100, and -1 becomes 0. Each
    // case also differs from the one before it, so each writes a progress line.
    for (Case c : {Case{1.5f, 100}, Case{-1, 0}, Case{0.42f, 42}, Case{0.05f, 5}}) {
        view->SetProgress(c.progress);
        EXPECT_FLOAT_EQ(view->progressSlider->Value(), c.shown) << c.progress;
        EXPECT_NEAR(view->GetCurrentProgress(), c.shown / 100, 1e-6) << c.progress;
        // The resource bar clamps in the same way but adds no line, which is why the list below
        // has one entry for each of these four cases and not two.
        view->SetResProgress(c.progress);
        EXPECT_FLOAT_EQ(view->resProgressSlider->Value(), c.shown) << c.progress;
    }
    view->SetProcessNumOrText(7, "正在下载必要资源1.00/2.00KB(50%)");
    view->SetProcessNumOrText(7, "正在下载必要资源1.00/2.00KB(50%)");  // unchanged: no line
    view->SetGetVersionInfoText();
    view->SetProgress(0.05f);  // unchanged: no line
    // A line joins the loading text and the percentage. While the text is still empty, the
    // separators on both sides of it meet, hence the two spaces in "loading:  100%". The step
    // number 7 does not appear, and the later lines keep the last progress, 5%.
    EXPECT_EQ(ProgressLines(),
              (std::vector<std::string>{"loading:  100%", "loading:  0%", "loading:  42%", "loading:  5%",
                                        "loading: 正在下载必要资源1.00/2.00KB(50%) 5%",
                                        "loading: 正在获取版本信息 5%"}));
}

TEST_F(BootUiTest, OnlyTheFirstCallbackRunsOnceWhenTheFullBarIsRemoved) {
    auto view = core::MakeRef<ViewLoader>();
    view->Init();
    int first = 0, second = 0;
    view->StartLoading(ViewLoader::CompletedCallback::FromFunction([&] { ++first; }));
    // Loading has already started, so this callback is dropped; it neither replaces the first nor
    // queues behind it.
    view->StartLoading(ViewLoader::CompletedCallback::FromFunction([&] { ++second; }));
    // A full bar brings the view to eLoaded but does not remove it. Removal and the callback also
    // need SetAutoRemove, and the second of each pair of updates shows that neither state repeats
    // its work.
    view->SetProgress(1);
    view->Update();
    view->Update();
    EXPECT_EQ(view->state, ViewLoader::State::eLoaded) << "no removal asked for: the view stays";
    EXPECT_EQ(first, 0);
    view->SetAutoRemove();
    view->Update();
    view->Update();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(view->state, ViewLoader::State::eNone);
    frames(1);
    EXPECT_EQ(engine::GameObject::Find("oLoadingPanel"), nullptr);

    // Late calls are allowed: once the view's parts are gone, setters do nothing and getters
    // answer 0 or an empty text.
    view->SetProgress(0.5f);  // the removed parts: nothing happens
    view->SetProcessStepText(0, "gone");
    EXPECT_EQ(view->GetCurrentProgress(), 0);
    EXPECT_EQ(view->LoadingText(), "");
    auto texture = engine::Resources::Load<engine::Texture>("Texture/loadingBg");
    ASSERT_NE(texture, nullptr);
    // The view takes charge of the texture it is given, even when it has nothing left to show it
    // on. The local reference keeps the object addressable, so its destruction can still be
    // queried.
    view->SetLoadViewBg(texture.get());
    EXPECT_FALSE(engine::EngineObject::IsAlive(texture.get())) << "no view: the new background is destroyed";
}

TEST_F(BootUiTest, ANewBackgroundReplacesTheDefaultOne) {
    auto view = core::MakeRef<ViewLoader>();
    view->Init();
    // The reference is held so that the old texture can be asked whether it is alive after the
    // view has destroyed it.
    core::Ref<engine::Texture> builtIn = view->bgTexture;
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(view->rawImage->GetTexture(), builtIn.get());
    auto loaded = engine::Resources::Load<engine::Texture>("Texture/loadingBg");
    view->SetLoadViewBg(loaded.get());
    EXPECT_EQ(view->rawImage->GetTexture(), loaded.get());
    EXPECT_FALSE(engine::EngineObject::IsAlive(builtIn.get()));
    // bgTexture refers to the built-in image only, so it becomes null when another one takes its
    // place.
    EXPECT_EQ(view->bgTexture, nullptr);
    // A null texture is ignored: the background set before stays on the image.
    view->SetLoadViewBg(nullptr);
    EXPECT_EQ(view->rawImage->GetTexture(), loaded.get());
}

TEST_F(BootUiTest, TipsAndTheResourceBarFollowTheListAndTheVariant) {
    auto view = core::MakeRef<ViewLoader>();
    // The list is filled on construction, so a caller can replace the tips before or after Init.
    EXPECT_EQ(view->StartTipsList->Count(), 5);
    view->Init();
    EXPECT_FALSE(view->gameTips->GetText().empty());
    EXPECT_FALSE(view->resProgressSlider->GetGameObject()->ActiveSelf()) << "hidden outside the web variant";
    EXPECT_FLOAT_EQ(view->gameTips->GetTransform()->LocalPosition().y, -20);
    // With a single entry the random choice has one possible result, which makes the text
    // predictable.
    view->StartTipsList =
        core::MakeRef<core::List<core::NullableString>>(std::initializer_list<core::NullableString>{"only"});
    view->RandomTips();
    EXPECT_EQ(view->gameTips->GetText(), "only");
    // An empty list has no valid index to draw, so the tip becomes empty instead of the call
    // failing.
    view->StartTipsList = core::MakeRef<core::List<core::NullableString>>();
    view->RandomTips();
    EXPECT_EQ(view->gameTips->GetText(), "");

    // The web variant is switched on by a stored setting, in place before the view is made. It is
    // deleted as soon as Init has run so that it cannot reach other tests; the finished view keeps
    // its layout.
    PersistentPrefs::SetInt("TestWebGlPlat", 1);
    auto web = core::MakeRef<ViewLoader>();
    web->Init();
    PersistentPrefs::DeleteKey("TestWebGlPlat");
    EXPECT_TRUE(web->resProgressSlider->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(web->gameTips->GetTransform()->LocalPosition().y, 0);
}

TEST_F(BootUiTest, TheFrameCounterShowsRateScreenAndMemoryEveryHalfSecond) {
    auto object = core::MakeRef<engine::GameObject>("fps");
    auto text = object->AddComponent<uikit::Text>();
    object->AddComponent<FPSCounter>();
    // 3 * 1024 + 512 KB is 3.5 MB and appears as "3M", so the figure is cut to whole megabytes,
    // not rounded up.
    FPSCounter::memorySizeKB = [] { return int64_t{3 * 1024 + 512}; };
    // At 1/64 second a frame, 31 frames last 0.484 seconds, just short of the half second, so the
    // text is still empty. Two more bring 0.516 seconds and the first text, with a rate of 64.
    frames(31);
    EXPECT_EQ(text->GetText(), "");
    frames(2);
    EXPECT_EQ(text->GetText(), "800x600 True 64 mem:3M");
    engine::Screen::SetFullScreen(false);
    // Another 32 frames make exactly half a second, enough for one refresh that picks up the
    // changed screen mode.
    frames(32);
    // The memory source and the screen mode are static, so both are put back. The text was written
    // during the frames above and is not affected.
    FPSCounter::memorySizeKB = nullptr;
    engine::Screen::SetFullScreen(true);
    EXPECT_EQ(text->GetText(), "800x600 False 64 mem:3M");
}

TEST_F(BootUiTest, TheFrameCounterReadsTheBootManagersMemoryFigureWhileItLives) {
    auto holder = core::MakeRef<engine::GameObject>("GameManager");
    holder->AddComponent<GameManager>();
    // This is an ASSERT because the next line calls the function, which must not be done while it
    // is empty.
    ASSERT_TRUE(FPSCounter::memorySizeKB);
    EXPECT_GE(FPSCounter::memorySizeKB(), 0);  // 0 until the sampler's first figure
    engine::EngineObject::DestroyImmediate(holder.get());
    // The source has to disappear together with the manager, since a counter that lives longer
    // would otherwise go on asking a destroyed object.
    EXPECT_FALSE(FPSCounter::memorySizeKB);
}

// The package images are read through the package paths: on the device the archive form of the package.
TEST_F(BootUiTest, PackageImagesArriveOnEveryPlatform) {
    std::filesystem::create_directories(engine::Application::StreamingAssetsPath());
    std::ofstream(engine::Application::StreamingAssetsPath() + "/selectserverbg.jpg", std::ios::binary)
        << std::string(kPixel.begin(), kPixel.end());
    GameManager* boot = engine::GameObject::Find("GameManager")->AddComponent<GameManager>().get();
    // The same file is requested on both platforms, whose package paths take different forms, and
    // it must arrive through each.
    for (engine::RuntimePlatform platform :
         {engine::RuntimePlatform::Android, engine::RuntimePlatform::LinuxPlayer}) {
        engine::Application::SetPlatform(platform);
        int arrived = 0;
        int missing = 0;
        // The width check makes sure that the decoded 1 x 1 image arrived, and not merely some
        // texture or a null.
        boot->StartLoadViewLoaderBg("selectserverbg", [&](core::Ref<engine::Texture> texture) {
            if (texture && texture->Width() == 1) ++arrived;
        });
        boot->StartLoadViewLoaderBg("absent", [&](core::Ref<engine::Texture>) { ++missing; });
        // The load takes an unknown number of frames. The limit of 2000 lets a failed load end in
        // a failed check and not in an endless loop.
        for (int i = 0; i < 2000 && arrived == 0; ++i) frames(1);
        // Extra frames give a second arrival or an answer for the absent image the chance to show
        // up. The absent image must not call back, not even with null.
        frames(5);
        EXPECT_EQ(arrived, 1) << engine::Application::PlatformName();
        EXPECT_EQ(missing, 0) << engine::Application::PlatformName();
    }
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
}

using ScriptBootUiTest = BootScene<ScriptFixture>;

TEST_F(ScriptBootUiTest, ScriptsDriveTheLoadingViewUnderItsOwnNames) {
    // The callbacks add 1 and 100, so a total of 1 proves that the first one alone ran, once.
    // Text, bar and tips are read before the removal because the view's parts are nil afterwards.
    // SetProgress(2) is clamped, giving a progress of 1 and a bar of 100.
    ASSERT_TRUE(script(R"(
        local view = ViewLoader()
        view:Init()
        calls = 0
        view:StartLoading(function() calls = calls + 1 end)
        view:StartLoading(function() calls = calls + 100 end)
        loading = view.state == ViewLoader.State.eLoading
        view.nPreProcessStep = 0.25
        view.resLoadedTip = 'done'
        view:SetProcessNumOrText(3, 'step')
        view:SetProgress(2)
        progress = view:GetCurrentProgress()
        text = view.loadingText.text
        bar = view.progressSlider.value
        tips = view.StartTipsList.Count
        view:SetAutoRemove()
        view:Update()
        removed = view.state == ViewLoader.State.eNone and view.loadingText == nil
        misc = tostring(view:GetChangeViewIndex()) .. tostring(view:UpdateChangeViewIndex()) .. view.nPreProcessStep .. view.resLoadedTip
        fps = Engine.GameObject('fps'):AddComponent(FPSCounter) ~= nil
    )"));
    // Logged errors are reported first, so that the cause stands above the value checks that fail
    // because of it.
    for (const std::string& error : logged(engine::LogType::Error)) ADD_FAILURE() << error;
    EXPECT_EQ(global("loading"), "True");
    EXPECT_EQ(global("progress"), "1");
    EXPECT_EQ(global("text"), "step");
    EXPECT_EQ(global("bar"), "100");
    EXPECT_EQ(global("tips"), "5");
    EXPECT_EQ(global("calls"), "1");
    EXPECT_EQ(global("removed"), "True");
    // Four values joined without separators: index 0, false, 0.25 and 'done'.
    EXPECT_EQ(global("misc"), "0false0.25done");
    EXPECT_EQ(global("fps"), "True");
}

TEST_F(ScriptBootUiTest, ScriptLookupsAnswerTheirKindOrFailWithAClearError) {
    engine::GameObject::Find("GameManager")->AddComponent<GameManager>();
    // Without a callback, or when the callback returns nil, a lookup answers nil. The
    // self-replacing callback drops the manager's own hold on the running function and then
    // collects garbage, so the lookup must keep that function alive until it returns. The next
    // lookup already uses the replacement.
    ASSERT_TRUE(script(R"(
        local gm = Engine.GameObject.Find('GameManager'):GetComponent('GameManager')
        noShader = tostring(gm:GetLuaShader('s'))
        gm:SetShaderCallBack(function(path) return 5 end)
        shaderOk, shaderError = pcall(function() return gm:GetLuaShader('s') end)
        shaderError = tostring(shaderError)
        gm:SetPrefabCallBack(function(bundle, name) return Engine.GameObject(bundle .. name) end)
        made = gm:GetLuaPrefab('ui', 'icon').name
        gm:SetPrefabCallBack(function() return nil end)
        none = tostring(gm:GetLuaPrefab('ui', 'icon'))
        -- a lookup that replaces itself while it runs
        gm:SetPrefabCallBack(function(bundle, name)
            gm:SetPrefabCallBack(function() return nil end)
            collectgarbage()
            return Engine.GameObject(name)
        end)
        first = gm:GetLuaPrefab('ui', 'once').name
        second = tostring(gm:GetLuaPrefab('ui', 'once'))
        gm:SetShaderCallBack(function() return Engine.GameObject('not a shader') end)
        wrongOk = pcall(function() return gm:GetLuaShader('s') end)
    )"));
    EXPECT_EQ(global("noShader"), "nil");
    EXPECT_EQ(global("shaderOk"), "False");
    EXPECT_NE(global("shaderError").find("the lookup did not return a shader"), std::string::npos)
        << global("shaderError");
    EXPECT_EQ(global("made"), "uiicon");
    EXPECT_EQ(global("none"), "nil");
    EXPECT_EQ(global("first"), "once");
    EXPECT_EQ(global("second"), "nil");
    // An engine object of another kind is refused just like the number 5, so the check looks at
    // the exact kind of the answer.
    EXPECT_EQ(global("wrongOk"), "False");
}

// The lookups are not protected: a script error reaches whoever asked, script or native code, and is
// not reported on the way.
TEST_F(ScriptBootUiTest, AFailingLookupRaisesItsScriptErrorToTheCaller) {
    GameManager* gm = engine::GameObject::Find("GameManager")->AddComponent<GameManager>().get();
    ASSERT_TRUE(script(R"(
        local gm = Engine.GameObject.Find('GameManager'):GetComponent('GameManager')
        gm:SetShaderCallBack(function(path) error('no shader ' .. path) end)
        gm:SetPrefabCallBack(function(bundle, name) error('no template ' .. bundle .. '/' .. name) end)
        shaderOk, shaderError = pcall(function() return gm:GetLuaShader('s') end)
        prefabOk, prefabError = pcall(function() return gm:GetLuaPrefab('ui', 'icon') end)
        shaderError, prefabError = tostring(shaderError), tostring(prefabError)
    )"));
    // One row holds both views of the same failure: what the script's pcall caught, and a native
    // call that repeats the lookup.
    struct Case {
        const char* lookup;
        std::string ok;                    // the script's pcall flag
        std::string error;                 // the script's error text
        std::function<void()> nativeCall;  // the same lookup from native code
        const char* message;               // what both carry
    };
    // The script's results are read while the table is built, after the chunk has run. The native
    // calls are only stored here and run later in the loop.
    const Case cases[] = {
        {"shader", global("shaderOk"), global("shaderError"), [gm] { gm->GetLuaShader("s"); }, "no shader s"},
        {"template", global("prefabOk"), global("prefabError"), [gm] { gm->GetLuaPrefab("ui", "icon"); },
         "no template ui/icon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ok, "False") << c.lookup;
        EXPECT_NE(c.error.find(c.message), std::string::npos) << c.lookup << ": " << c.error;
        try {
            c.nativeCall();
            // Reached only when the lookup returned normally. ADD_FAILURE records the failure
            // without throwing, so the handler below does not catch it.
            ADD_FAILURE() << c.lookup << ": the native call did not fail";
        } catch (const core::Exception& failure) {
            EXPECT_NE(failure.Message().find(c.message), std::string::npos)
                << c.lookup << ": " << failure.Message();
        }
    }
    EXPECT_TRUE(logged(engine::LogType::Error).empty()) << "raised, not reported";
}

}  // namespace
}  // namespace tarvix::shell::testing
