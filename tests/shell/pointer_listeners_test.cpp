// Pointer listeners on the UI event system: the factory, delivery with the event codes, removal,
// forwarded clicks, selection, the click sound, and script handlers through the real VM.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "shell/pointer/SoundSourceMgr.hpp"
#include "shell/pointer/TriggerListeners.hpp"
#include "shell/pointer/UIEventTriggerListener.hpp"
#include "shell/pointer/UIPassEvent.hpp"
#include "shell/pointer/UISound.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using core::Vector2;
using Code = PointerEventType;

// A screen of 800 x 600 with one overlay canvas and a driven event system.
template <class Base>
class PointerScene : public Base {
protected:
    // The base set-up runs before any object is made, and TearDown goes the other way round,
    // putting the screen size back before the base cleans up.
    void SetUp() override {
        Base::SetUp();
        // The fixed size gives the pointer positions in the tests their meaning. The centre is
        // (400, 300) and one canvas unit is one pixel, so a widget at x = -200 covers 100 to 300
        // across and 250 to 350 along the other axis.
        engine::Screen::SetSize(800, 600);
        auto system = core::MakeRef<engine::GameObject>("EventSystem");
        events = system->template AddComponent<uikit::EventSystem>();
        // With engine input off, the pointer steps of a test are the ones it passes to
        // ProcessPointer itself.
        events->SetUseEngineInput(false);
        canvas = core::MakeRef<engine::GameObject>("Canvas")->template AddComponent<uikit::Canvas>();
    }
    void TearDown() override {
        // The screen size is static state that outlives the fixture, so it has to be put back for
        // the tests that run later.
        engine::Screen::SetSize(1080, 1920);
        Base::TearDown();
    }
    // A 200 x 100 image centred `x` canvas units right of the screen's centre.
    engine::GameObject* Widget(const std::string& name, float x = 0) {
        auto object = core::MakeRef<engine::GameObject>(name);
        // The rect transform must be in place before the static_cast below, which does no check
        // and would be invalid on a plain transform.
        object->template AddComponent<engine::RectTransform>();
        object->GetTransform()->SetParent(canvas->GetTransform(), false);
        object->template AddComponent<uikit::Image>();
        auto* rect = static_cast<engine::RectTransform*>(object->GetTransform());
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({x, 0});
        return object.get();
    }
    // Press and release at one point, so the pointer never travels and no drag can begin. On a
    // spot without a widget it serves as the press elsewhere that ends hover and selection.
    void Tap(Vector2 at) {
        events->ProcessPointer(at, true);
        events->ProcessPointer(at, false);
    }

    core::Ref<uikit::EventSystem> events;
    core::Ref<uikit::Canvas> canvas;
};

// Journals every handler call as "<code>" and keeps the last event data.
struct Journal {
    std::vector<int> codes;
    core::Ref<engine::BaseEventData> lastData;

    // The callback captures the address of this journal, so the journal must neither move nor die
    // while a listener can still call it.
    core::Ref<EventTriggerListener::Callback> Handler() {
        return EventTriggerListener::Callback::FromFunction(
            [this](core::Ref<engine::BaseEventData> data, Code code) {
                codes.push_back(static_cast<int>(code));
                lastData = std::move(data);
            });
    }
    // Taking the codes also empties the list, so the next expectation sees what came after this
    // call. The last event data stays.
    std::vector<int> Take() { return std::exchange(codes, {}); }
};

using ListenerTest = PointerScene<ShellFixture>;

// The last argument of Get decides what happens when the listener is absent: true looks it up and
// gives null, false adds it. The rows check both ways, then check that a second adding call gives
// back the same component.
TEST_F(ListenerTest, GetFindsOrAddsTheListenerClassOfEachCode) {
    struct Case {
        int code;
        const char* type;  // the class Get gives, or null
    };
    const Case cases[] = {
        {0, "PointerEnterEventTriggerListener"},
        {1, "PointerExitEventTriggerListener"},
        {2, "PointUpAndDownAndClickTriggerListener"},
        {3, "PointUpAndDownAndClickTriggerListener"},
        {4, "PointUpAndDownAndClickTriggerListener"},
        {5, "DragEventTriggerListener"},
        {6, nullptr},
        {7, nullptr},
        {8, nullptr},
        {9, nullptr},
        {10, "DeselectEventTriggerListener"},
        {11, nullptr},
        {12, nullptr},
        {13, "BeginDragEventTriggerListener"},
        {14, "EndDragEventTriggerListener"},
        {15, nullptr},
        {16, nullptr},
        {20, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh object for each row matters because codes 2, 3 and 4 share a class: a listener
        // left over from code 2 would make the first look-up for code 3 succeed.
        auto go = core::MakeRef<engine::GameObject>("bare");
        const Code code = static_cast<Code>(c.code);
        EXPECT_EQ(EventTriggerListener::Get(go.get(), code, true), nullptr) << c.code;
        EventTriggerListener* added = EventTriggerListener::Get(go.get(), code, false);
        if (!c.type) {
            EXPECT_EQ(added, nullptr) << c.code;
            // A new object already has one component, so 1 means that nothing was added and the 2
            // below means exactly one listener.
            EXPECT_EQ(go->Components().size(), 1u) << c.code << " adds nothing";
            continue;
        }
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(added, nullptr) << c.code;
        EXPECT_EQ(added->GetType().FullName(), c.type);
        EXPECT_EQ(EventTriggerListener::Get(go.get(), code, true), added) << c.code;
        EXPECT_EQ(EventTriggerListener::Get(go.get(), code, false), added) << c.code << " adds no second";
        EXPECT_EQ(go->Components().size(), 2u);
    }
    EXPECT_EQ(EventTriggerListener::Get(nullptr, Code::PointerClick, false), nullptr);
}

TEST_F(ListenerTest, DownUpAndClickShareOneListenerAndTheSingleClickListenerIsNotIt) {
    auto go = core::MakeRef<engine::GameObject>("button");
    EventTriggerListener* combined = EventTriggerListener::Get(go.get(), Code::PointerDown, false);
    EXPECT_EQ(EventTriggerListener::Get(go.get(), Code::PointerClick, false), combined);
    EXPECT_EQ(EventTriggerListener::Get(go.get(), Code::PointerUp, true), combined);

    auto placed = core::MakeRef<engine::GameObject>("placed");
    // This class handles clicks too, but Get looks for the combined class under code 4, so a
    // listener placed by hand stays invisible to it.
    placed->AddComponent<PointerClickEventTriggerListener>();
    EXPECT_EQ(EventTriggerListener::Get(placed.get(), Code::PointerClick, true), nullptr);

    engine::EngineObject::Destroy(combined);
    // A frame runs between Destroy and the look-ups, so the test says nothing about what Get gives
    // before that frame.
    frames(1);
    // A destroyed listener must not be found again. The adding call below then has to make a live
    // one instead of handing back the old pointer.
    EXPECT_EQ(EventTriggerListener::Get(go.get(), Code::PointerClick, true), nullptr);
    EXPECT_TRUE(
        engine::EngineObject::IsAlive(EventTriggerListener::Get(go.get(), Code::PointerClick, false)));
}

TEST_F(ListenerTest, ATapReachesTheHandlersWithTheDataAndEachCodeUntilTheListIsCleared) {
    engine::GameObject* button = Widget("button");
    Journal first, second;
    EventTriggerListener::Get(button, Code::PointerDown, false)->AddEventListener(first.Handler());
    // Down and click resolve to the same combined listener, so both journals sit on one handler
    // list: first, then second twice. That is why a handler added through the down code also hears
    // 3 and 4.
    EventTriggerListener* listener = EventTriggerListener::Get(button, Code::PointerClick, false);
    core::Ref<EventTriggerListener::Callback> twice = second.Handler();
    listener->AddEventListener(twice);
    listener->AddEventListener(twice);

    events->ProcessPointer({400, 300}, true);
    // The release is one pixel off the press. That still counts as a click, and it lets the checks
    // below tell the current position from the press position.
    events->ProcessPointer({401, 301}, false);
    EXPECT_EQ(first.Take(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(second.Take(), (std::vector<int>{2, 2, 3, 3, 4, 4}))
        << "the same handler added twice runs twice";
    // Handlers receive the base event type, so the cast also checks that the object delivered is
    // really pointer data.
    auto* data = dynamic_cast<uikit::PointerEventData*>(first.lastData.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->position, (Vector2{401, 301}));
    EXPECT_EQ(data->pressPosition, (Vector2{400, 300}));

    // The code passed here does not select handlers: the combined listener has a single list, and
    // removing by code 3 empties it for 2 and 4 as well.
    EventTriggerListener::Get(button, Code::PointerUp, false)->RemoveEventListener(Code::PointerUp);
    EXPECT_EQ(listener->GetEventCallback(), nullptr);
    Tap({400, 300});
    EXPECT_TRUE(first.Take().empty()) << "removing code 3 clears down and click too";
    EXPECT_TRUE(second.Take().empty());
    listener->Invoke(nullptr, Code::PointerClick);  // no handlers: nothing happens
}

// A handler at pointer down that clears the list, destroys its listener or destroys its object: the
// other handlers of that call still run, the later events of the tap find nothing, nothing dangles.
TEST_F(ListenerTest, AHandlerMayRemoveOrDestroyItsListenerOrObjectDuringTheEvent) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the listener as an argument.
        void (*act)(EventTriggerListener& listener);
        std::vector<int> codes;  // what the second handler sees over the tap
    };
    const Case cases[] = {
        {"clear", [](EventTriggerListener& l) { l.RemoveEventListener(Code::PointerDown); }, {2}},
        {"listener", [](EventTriggerListener& l) { engine::EngineObject::DestroyImmediate(&l); }, {2}},
        {"object",
         [](EventTriggerListener& l) { engine::EngineObject::DestroyImmediate(l.GetGameObject()); },
         {2}},
    };
    for (const Case& c : cases) {
        // This reference keeps the object's memory valid after the "object" case has destroyed it,
        // so that IsAlive can still be asked at the end of the round.
        core::Ref<engine::GameObject> button(Widget(c.what));
        EventTriggerListener* listener = EventTriggerListener::Get(button.get(), Code::PointerClick, false);
        // This handler is added ahead of the journal, so it changes or destroys the list while the
        // call still has the journal's handler to run. The 2 in the journal shows that the call
        // finished, and the missing 3 and 4 show that the later events found no handler.
        listener->AddEventListener(EventTriggerListener::Callback::FromFunction(
            [&c, listener](core::Ref<engine::BaseEventData>, Code code) {
                if (code == Code::PointerDown) c.act(*listener);
            }));
        Journal journal;
        listener->AddEventListener(journal.Handler());
        Tap({400, 300});
        EXPECT_EQ(journal.Take(), c.codes) << c.what;
        // The "clear" and "listener" cases leave the button standing at the centre, where the next
        // case puts its own widget. It is removed so that it cannot take that case's taps, and the
        // check avoids destroying it twice.
        if (engine::EngineObject::IsAlive(button.get())) engine::EngineObject::DestroyImmediate(button.get());
    }
    // An error logged during the taps fails the test even when the codes were right.
    for (const std::string& error : logged(engine::LogType::Error)) ADD_FAILURE() << error;
}

TEST_F(ListenerTest, EnterExitDragAndDeselectListenersReportTheirCodes) {
    // The panel covers x from 100 to 300 and the other widget 500 to 700, so the points 200 and
    // 600 each hit exactly one of them.
    engine::GameObject* panel = Widget("panel", -200);
    engine::GameObject* other = Widget("other", 200);
    Journal journal;
    for (Code code :
         {Code::PointerEnter, Code::PointerExit, Code::Drag, Code::BeginDrag, Code::EndDrag, Code::Deselect})
        EventTriggerListener::Get(panel, code, false)->AddEventListener(journal.Handler());
    // Get would give the combined listener for a click, which also reports down and up. The single
    // class is added directly so that code 4 comes alone.
    panel->AddComponent<PointerClickEventTriggerListener>()->AddEventListener(journal.Handler());

    // The press at 200 brings the pointer in (0). Moving 40 pixels with the button held starts the
    // drag (13) and reports a step (5), and the release ends it (14).
    events->ProcessPointer({200, 300}, true);
    events->ProcessPointer({240, 300}, true);
    events->ProcessPointer({240, 300}, false);
    EXPECT_EQ(journal.Take(), (std::vector<int>{0, 13, 5, 14})) << "a drag gives no click";
    // The pointer is still inside the panel after the drag, so this tap gives no second enter.
    Tap({200, 300});
    EXPECT_EQ(journal.Take(), (std::vector<int>{4}));
    EXPECT_EQ(events->CurrentSelectedGameObject(), panel) << "the single click listener selects";
    // The press lands on the other widget, so the panel reports exit (1) and then loses its
    // selection (10). The other widget has no listeners and adds nothing to the journal.
    Tap({600, 300});
    EXPECT_EQ(journal.Take(), (std::vector<int>{1, 10}));
    (void)other;
}

// Every single-kind class on one object, each with its own journal: a drag, a tap and a press
// elsewhere reach each class with its own code only.
TEST_F(ListenerTest, EachSingleKindListenerTakesItsOwnKindOnly) {
    struct Case {
        const core::Type& type;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {PointerEnterEventTriggerListener::StaticType(), {0}},
        {PointerExitEventTriggerListener::StaticType(), {1}},
        {PointerDownEventTriggerListener::StaticType(), {2, 2}},
        {PointerUpEventTriggerListener::StaticType(), {3, 3}},
        {PointerClickEventTriggerListener::StaticType(), {4}},
        {BeginDragEventTriggerListener::StaticType(), {13}},
        {DragEventTriggerListener::StaticType(), {5}},
        {EndDragEventTriggerListener::StaticType(), {14}},
        {DeselectEventTriggerListener::StaticType(), {10}},
    };
    engine::GameObject* widget = Widget("widget");
    // The vector gets its full size before any handler is taken. Growing it later would move the
    // journals and leave the callbacks with stale addresses.
    std::vector<Journal> journals(std::size(cases));
    Journal all;  // every listener's calls in the order they came
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* listener = static_cast<EventTriggerListener*>(widget->AddComponent(cases[i].type).get());
        listener->AddEventListener(journals[i].Handler());
        // Both journals hang on the same listener: one shows what this class receives, the shared
        // one shows the order between classes.
        listener->AddEventListener(all.Handler());
    }

    // A drag from 400 to 440 inside the widget, then a tap on it, then a tap at 700, outside its
    // range of 300 to 500.
    events->ProcessPointer({400, 300}, true);
    events->ProcessPointer({440, 300}, true);
    events->ProcessPointer({440, 300}, false);
    Tap({400, 300});
    Tap({700, 300});
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(journals[i].Take(), cases[i].codes) << cases[i].type.FullName();
    // The drag gives 0, 2, 13, 5, 3, 14, with up coming before the end of the drag. The tap gives
    // 2, 3, 4, without a new enter, and the tap outside gives 1, 10. Down and up therefore occur
    // twice and click once.
    EXPECT_EQ(all.Take(), (std::vector<int>{0, 2, 13, 5, 3, 14, 2, 3, 4, 1, 10}));
}

TEST_F(ListenerTest, ADragListenerAloneGetsTheDragSteps) {
    engine::GameObject* widget = Widget("widget");
    Journal journal;
    // No listener for the start or the end of the drag is present, and the steps must arrive all
    // the same. The moves to 440 and 450 give one 5 each; the press and the release give none.
    EventTriggerListener::Get(widget, Code::Drag, false)->AddEventListener(journal.Handler());
    events->ProcessPointer({400, 300}, true);
    events->ProcessPointer({440, 300}, true);
    events->ProcessPointer({450, 300}, true);
    events->ProcessPointer({450, 300}, false);
    EXPECT_EQ(journal.Take(), (std::vector<int>{5, 5}));
}

TEST_F(ListenerTest, AForwardedClickReachesOnlyAnExistingCombinedListener) {
    auto bare = core::MakeRef<engine::GameObject>("bare");
    // The object has no combined listener, so the forwarded click has nobody to reach, and it must
    // not create a listener as Get does with false.
    UIPassEvent::OnPointerClickRayTargetButton({1, 2, 3}, bare.get());
    EXPECT_EQ(bare->Components().size(), 1u) << "nothing is added";
    UIPassEvent::OnPointerClickRayTargetButton({}, nullptr);

    auto target = core::MakeRef<engine::GameObject>("target");
    Journal journal;
    // Asking with the down code adds the combined listener, which is the one a forwarded click
    // looks for.
    EventTriggerListener::Get(target.get(), Code::PointerDown, false)->AddEventListener(journal.Handler());
    UIPassEvent::OnPointerClickRayTargetButton({}, target.get());
    // The handler sees the click alone: no down or up is made up to go before it.
    EXPECT_EQ(journal.Take(), (std::vector<int>{4}));
    EXPECT_NE(dynamic_cast<uikit::PointerEventData*>(journal.lastData.get()), nullptr);
}

TEST_F(ListenerTest, AnAutoClickSelectsTheObjectAtItsScreenPoint) {
    engine::GameObject* button = Widget("button", 100);
    auto* listener = button->AddComponent<PointerClickEventTriggerListener>().get();
    Journal journal;
    listener->AddEventListener(journal.Handler());
    // No pointer step has run in this test, so the canvas is refreshed by hand before the listener
    // works out its screen point.
    canvas->Refresh();
    listener->OnPointerClickAuto();
    EXPECT_EQ(journal.Take(), (std::vector<int>{4}));
    auto* data = dynamic_cast<uikit::PointerEventData*>(journal.lastData.get());
    ASSERT_NE(data, nullptr);
    // The widget is centred 100 units right of the middle, so the point is 400 + 100 = 500 across
    // and 300 on the other axis.
    EXPECT_EQ(data->position, (Vector2{500, 300})) << "no UI camera: the overlay's screen point";
    EXPECT_EQ(data->pressPosition, data->position);
    EXPECT_EQ(events->CurrentSelectedGameObject(), button);
}

TEST_F(ListenerTest, GetParentNamesThePathBelowTheNearestStop) {
    struct Case {
        std::vector<std::string> chain;  // root first; the path of the last one is asked for
        std::string path;
    };
    // An ordinary root is left out of the path alone: Root, View, Button gives "View/Button". A
    // stop also takes its direct child with it: UILayer, View, Panel, Button gives "Panel/Button",
    // and UIBaseLayer, Button gives nothing. The last two rows show that ButtonMask is a stop and
    // OtherMask is not.
    const Case cases[] = {
        {{"alone"}, ""},
        {{"UILayer", "View", "Panel", "Button"}, "Panel/Button"},
        {{"Root", "View", "Button"}, "View/Button"},
        {{"UIBaseLayer", "Button"}, ""},
        {{"AnimGo", "View", "Button"}, "Button"},
        {{"Shop(FullScreenCommon)", "Body", "Button"}, "Button"},
        {{"Root", "ButtonMask", "Button"}, ""},
        {{"Root", "OtherMask", "Button"}, "OtherMask/Button"},
    };
    for (const Case& c : cases) {
        engine::GameObject* parent = nullptr;
        engine::GameObject* last = nullptr;
        // The chain is built downwards, every new object going under the one before it, so after
        // the loop `last` is the deepest object.
        for (const std::string& name : c.chain) {
            auto object = core::MakeRef<engine::GameObject>(name);
            if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
            parent = last = object.get();
        }
        EXPECT_EQ(PointerClickEventTriggerListener::GetParent(last), c.path) << c.chain.back();
    }
    EXPECT_EQ(PointerClickEventTriggerListener::GetParent(nullptr), "");
}

// A sound manager that hands out 7 and notes removals.
class RecordingSoundMgr final : public SoundMgrInterFace {
public:
    // The handle 7 differs from 0, the value a sound holds while it is unregistered, so the tests
    // can tell the two states apart.
    uint32_t AddExtSource(SoundType type, engine::AudioSource*) override {
        added.push_back(type);
        return 7;
    }
    void RemoveExtSource(SoundType type, uint32_t handle) override { removed.push_back({type, handle}); }

    std::vector<SoundType> added;
    std::vector<std::pair<SoundType, uint32_t>> removed;
};

TEST_F(ListenerTest, TheClickSoundPlaysThroughTheClickListenerAndTheLastSoundOwnsIt) {
    engine::GameObject* button = Widget("button");
    auto source = button->AddComponent<engine::AudioSource>();
    auto clip = core::MakeRef<engine::AudioClip>("click", 8000, 1, 8000);
    auto first = button->AddComponent<UISound>();
    auto second = button->AddComponent<UISound>();
    EXPECT_FALSE(source->PlayOnAwake());
    EXPECT_EQ(first->handle, 0u) << "no sound manager installed";
    EXPECT_EQ(second->source, source);
    // The listener is fetched after both sounds were added, and the count of one shows that they
    // share it.
    UIEventTriggerListener* listener = UIEventTriggerListener::Get(button);
    EXPECT_EQ(button->GetComponents(UIEventTriggerListener::StaticType()).size(), 1u);

    // The clip is set after the sounds were added, so the click has to play what the source holds
    // at the time of the click.
    source->SetClip(clip);
    Tap({400, 300});
    EXPECT_TRUE(source->IsPlaying());

    int reported = 0;
    engine::GameObject* reportedObject = nullptr;
    // Plain assignment replaces the click handler that was there. The delegate's second argument
    // arrives as the tap's position, (400, 300), although the test calls it delta.
    listener->OnClick = UIEventTriggerListener::VoidDelegate::FromFunction(
        [&](core::Ref<engine::GameObject> go, Vector2 delta) {
            ++reported;
            reportedObject = go.get();
            EXPECT_EQ(delta, (Vector2{400, 300}));
        });
    Tap({400, 300});
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(reportedObject, button);

    engine::EngineObject::DestroyImmediate(first.get());
    // The handler assigned by the test goes too, and it goes although the second sound is still on
    // the button: the clearing does not look at whose handler it is.
    EXPECT_EQ(listener->OnClick, nullptr) << "destroying either sound clears the click";
    EXPECT_EQ(UIEventTriggerListener::Get(nullptr), nullptr);
}

// The client refers to these only through the shell's registration; templates name them.
TEST_F(ListenerTest, TheShellRegistersTheClickSoundComponentsByName) {
    for (const char* name : {"UISound", "UIEventTriggerListener"}) {
        const core::Type* type = engine::ComponentRegistry::FindType(name);
        ASSERT_NE(type, nullptr) << name;
        // Finding the type by name is not enough for a template: the registry must also be able to
        // make an instance of it.
        EXPECT_NE(engine::ComponentRegistry::Create(*type), nullptr) << name;
    }
}

TEST_F(ListenerTest, AnInstalledSoundManagerRegistersAndUnregistersOnce) {
    RecordingSoundMgr manager;
    // The manager is a local object behind a global pointer. It must be installed before the sound
    // is added, and taken out again before this function returns.
    SoundSourceMgr::SetSoundMgr(&manager);
    engine::GameObject* button = Widget("button");
    button->AddComponent<engine::AudioSource>();
    auto sound = button->AddComponent<UISound>();
    EXPECT_EQ(sound->handle, 7u);
    // The button is destroyed while the manager is still installed; otherwise the removal would
    // have no manager to reach.
    engine::EngineObject::DestroyImmediate(button);
    SoundSourceMgr::SetSoundMgr(nullptr);
    EXPECT_EQ(manager.added, (std::vector<SoundType>{SoundType::UI}));
    ASSERT_EQ(manager.removed.size(), 1u);
    EXPECT_EQ(manager.removed[0], (std::pair<SoundType, uint32_t>{SoundType::UI, 7u}));
    // The reference keeps the destroyed component readable. Its handle is back at 0, the
    // unregistered value.
    EXPECT_EQ(sound->handle, 0u);
}

using ScriptListenerTest = PointerScene<ScriptFixture>;

TEST_F(ScriptListenerTest, AScriptClickReachesTheScriptFunctionWithTheDataAndTheType) {
    Widget("button");
    // The names without `local` are script globals, which is how the later script calls and
    // global() can read them. The codes are passed as plain numbers, and code 2 must find the
    // listener that code 4 added.
    ASSERT_TRUE(script(R"(
        seen = {}
        local go = Engine.GameObject.Find('button')
        local listener = EventTriggerListener.Get(go, 4, false)
        listener:AddEventListener(function(data, type)
            seen[#seen + 1] = type .. '@' .. data.position.x .. ',' .. data.position.y
        end)
        same = EventTriggerListener.Get(go, 2, true) == listener
        none = EventTriggerListener.Get(go, 6, false) == nil
    )"));
    Tap({410, 290});
    // Script errors are reported before the result is compared, so a failing handler shows its
    // message and not just a shorter list.
    for (const std::string& error : logged(engine::LogType::Error)) ADD_FAILURE() << error;
    ASSERT_TRUE(script("result = table.concat(seen, ' ')"));
    EXPECT_EQ(global("result"), "2@410,290 3@410,290 4@410,290");
    EXPECT_EQ(global("same"), "True");
    EXPECT_EQ(global("none"), "True");

    // Removing with code 3 clears the shared listener, and assigning `callback` fills it again.
    // The forwarded click then reaches that function with 4. The automatic click runs on the
    // separate single listener and adds its own entry, without waking the assigned one.
    ASSERT_TRUE(script(R"(
        local go = Engine.GameObject.Find('button')
        local listener = EventTriggerListener.Get(go, 3, false)
        listener:RemoveEventListener(3)
        cleared = listener:GetEventCallback() == nil
        seen = {}
        listener.callback = function(data, type) seen[#seen + 1] = 'assigned ' .. type end
        local pass = go:AddComponent(UIPassEvent)
        pass.IgnoreComponent = 'kept'
        pass:OnPointerClickRayTargetButton(Engine.Vector3(0, 0, 0), go)
        local single = go:AddComponent(PointerClickEventTriggerListener)
        single:AddEventListener(function(data, type) seen[#seen + 1] = 'single ' .. type end)
        single:OnPointerClickAuto()
        ignore = pass.IgnoreComponent
    )"));
    EXPECT_EQ(global("cleared"), "True");
    ASSERT_TRUE(script("result = table.concat(seen, ', ')"));
    EXPECT_EQ(global("result"), "assigned 4, single 4");
    EXPECT_EQ(global("ignore"), "kept");
}

TEST_F(ScriptListenerTest, AScriptHandlerMayDestroyItsObjectOrClearItsListenerMidTap) {
    Widget("gone", -200);
    Widget("cleared", 200);
    // Both handlers act at code 2, the first event of a tap: one destroys its own object, the
    // other empties the list it is being called from.
    ASSERT_TRUE(script(R"(
        seen = {}
        local gone = EventTriggerListener.Get(Engine.GameObject.Find('gone'), 2, false)
        gone:AddEventListener(function(data, type)
            seen[#seen + 1] = 'gone ' .. type
            Engine.Object.DestroyImmediate(gone.gameObject)
        end)
        local cleared = EventTriggerListener.Get(Engine.GameObject.Find('cleared'), 2, false)
        cleared:AddEventListener(function(data, type)
            seen[#seen + 1] = 'cleared ' .. type
            cleared:RemoveEventListener(type)
        end)
    )"));
    Tap({200, 300});
    // The second tap on each spot checks that nothing is left to call: either handler leaves a
    // single entry over four taps.
    Tap({200, 300});
    Tap({600, 300});
    Tap({600, 300});
    // A frame runs before the log is read, so errors from work left for the frame are caught as
    // well.
    frames(1);
    for (const std::string& error : logged(engine::LogType::Error)) ADD_FAILURE() << error;
    ASSERT_TRUE(script("result = table.concat(seen, ', ')"));
    EXPECT_EQ(global("result"), "gone 2, cleared 2");
}

// Every member of the boot UI's script classes, called with hostile arguments: failures reach the
// script as text and nothing crashes.
TEST_F(ScriptListenerTest, TheScriptClassesSurviveHostileArguments) {
    Widget("button");
    // Functions whose names do not start with two underscores are called bare, then with each
    // value as all three arguments, and for instances also with a proper self. The loop runs one
    // past the end of the list so that nil is tried there too. A call may fail, but the error
    // caught by pcall must be a string; otherwise the member's name goes into `bad`.
    ASSERT_TRUE(script(R"(
        local registry = debug.getregistry()
        local hostile = {nil, false, 0, -1, 2^40, 0/0, '', 'text', {}, {'+=', function() end},
                         function() error('hostile') end, Engine.GameObject('other'), ListInt()}
        local dead = Engine.GameObject('dead') Engine.Object.DestroyImmediate(dead)
        hostile[#hostile + 1] = dead
        local calls, bad = 0, {}
        local function try(where, f, ...)
            calls = calls + 1
            local ok, e = pcall(f, ...)
            if not ok and type(e) ~= 'string' then bad[#bad + 1] = where end
        end
        local function sweep(where, t, self)
            if type(t) ~= 'table' then return end
            for k, v in pairs(t) do
                if type(k) == 'string' and type(v) == 'function' and k:sub(1, 2) ~= '__' then
                    try(where .. k, v)
                    for i = 1, #hostile + 1 do
                        local h = hostile[i]
                        try(where .. k, v, h, h, h)
                        if self ~= nil then try(where .. k, v, self, h) try(where .. k, v, self, h, h) end
                    end
                end
            end
        end
        local holder = Engine.GameObject.Find('button')
        for _, name in ipairs({'EventTriggerListener', 'PointerClickEventTriggerListener',
                'PointerDownEventTriggerListener', 'PointerUpEventTriggerListener',
                'BeginDragEventTriggerListener', 'DragEventTriggerListener', 'EndDragEventTriggerListener',
                'PointerEnterEventTriggerListener', 'PointerExitEventTriggerListener',
                'DeselectEventTriggerListener', 'PointUpAndDownAndClickTriggerListener', 'UIPassEvent',
                'FPSCounter', 'ViewLoader'}) do
            local class = _G[name]
            local self = name == 'ViewLoader' and ViewLoader() or holder:AddComponent(class)
            sweep(name .. ' static ', getmetatable(class), nil)
            sweep(name .. ' ', registry[rawget(class, '__fullname')], self)
        end
        result = calls .. ' ' .. table.concat(bad, ',')
    )"));
    // The result is the number of calls, a space and the names in `bad`. The pattern ends at the
    // space, so a single name makes it fail.
    EXPECT_THAT(global("result"), ::testing::MatchesRegex("[0-9]+ ")) << "members failing with no text";
    // Two more frames run with whatever state the sweep left in the components.
    frames(2);
}

}  // namespace
}  // namespace tarvix::shell::testing
