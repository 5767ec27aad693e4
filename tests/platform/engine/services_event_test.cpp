/*
 * Pins down how EngineEvent treats its listeners: calling order, duplicates, removal, changes made
 * while it is being invoked, and listeners that throw. AddListener takes a callable or a
 * ready-made Action; for a callable it returns the Action that RemoveListener later needs. The
 * last test checks the runtime type of events and the used flag of BaseEventData.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/BaseEventData.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

class EngineEventTest : public ServicesTest {};

TEST_F(EngineEventTest, InvokeCallsListenersInOrderOfAddition) {
    EngineEvent<float> changed;
    std::vector<std::string> calls;
    changed.AddListener(
        [&](float value) { calls.push_back("a " + std::to_string(static_cast<int>(value))); });
    core::Ref<EngineEvent<float>::Action> b = changed.AddListener([&](float) { calls.push_back("b"); });
    changed.AddListener(*b);  // the same listener twice runs twice
    changed.Invoke(3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 3", "b", "b"}));
    EXPECT_EQ(changed.ListenerCount(), 3);
}

// A listener bound to a target object, as the bridge binds a script function's handle.
class Handle final : public core::Object {
public:
    int calls = 0;
    // Takes its target as an argument, so Bind can pair the function with any Handle; that pair is
    // what identifies the listener.
    static void Call(Handle* handle) { ++handle->calls; }
};

TEST_F(EngineEventTest, RemoveListenerGoesByIdentityNotByBehaviour) {
    EngineEvent<> clicked;
    int calls = 0;
    auto count = [&] { ++calls; };
    core::Ref<EngineEvent<>::Action> first = clicked.AddListener(count);
    // FromFunction gives a new action its own identity even when the callable is the same, so this
    // matches nothing in the list.
    clicked.RemoveListener(*EngineEvent<>::Action::FromFunction(count));  // never added: nothing changes
    clicked.Invoke();
    EXPECT_EQ(calls, 1);
    clicked.RemoveListener(*first);
    clicked.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicked.ListenerCount(), 0);

    core::Ref<Handle> handle = core::MakeRef<Handle>();
    core::Ref<Handle> otherHandle = core::MakeRef<Handle>();
    clicked.AddListener(*EngineEvent<>::Action::Bind(handle, &Handle::Call));
    // Same function but another target, so the listener bound to the first handle stays and the
    // next Invoke reaches it.
    clicked.RemoveListener(*EngineEvent<>::Action::Bind(otherHandle, &Handle::Call));
    clicked.Invoke();
    clicked.RemoveListener(*EngineEvent<>::Action::Bind(handle, &Handle::Call));  // made anew, same identity
    clicked.Invoke();
    EXPECT_EQ(handle->calls, 1);
}

TEST_F(EngineEventTest, ChangesDuringInvokeCountFromTheNextOne) {
    EngineEvent<> fired;
    std::vector<std::string> calls;
    core::Ref<EngineEvent<>::Action> late =
        EngineEvent<>::Action::FromFunction([&] { calls.push_back("late"); });
    // Declared empty because the first listener captures it by reference before it exists. It must
    // be assigned before Invoke, since that listener dereferences it.
    core::Ref<EngineEvent<>::Action> second;
    fired.AddListener([&] {
        calls.push_back("first");
        fired.AddListener(*late);
        fired.RemoveListener(*second);
    });
    second = fired.AddListener([&] { calls.push_back("second"); });
    fired.Invoke();
    fired.Invoke();
    // The first Invoke works on the list as it stood at its start: "second" still runs though just
    // removed, and "late" does not run yet. The second Invoke runs "first" and "late"; the further
    // "late" it adds would show only in a third.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "late"}));
}

TEST_F(EngineEventTest, FailingListenerIsLoggedAndDoesNotEscapeInvoke) {
    EngineEvent<const std::string&> submitted;
    std::string received;
    submitted.AddListener([&](const std::string& text) { received = text; });
    submitted.AddListener([](const std::string&) { throw std::runtime_error("bad listener"); });
    // Must exist before Invoke, as it records only messages delivered during its lifetime.
    LogRecorder log;
    EXPECT_NO_THROW(submitted.Invoke("hello"));
    EXPECT_EQ(received, "hello");
    // The exception ends up as one log message of type Exception whose text contains what the
    // listener threw.
    ASSERT_EQ(log.Texts(LogType::Exception).size(), 1u);
    EXPECT_THAT(log.Texts(LogType::Exception)[0], ::testing::HasSubstr("bad listener"));
}

TEST_F(EngineEventTest, EventsAndEventDataAreTypedObjects) {
    core::Ref<EngineEvent<int>> event = core::MakeRef<EngineEvent<int>>();
    // Each EngineEvent instantiation has EngineEventBase as a base in the runtime type system, so
    // code can recognise an event without knowing its arguments.
    EXPECT_TRUE(event->GetType().Is(EngineEventBase::StaticType()));
    core::Ref<BaseEventData> data = core::MakeRef<BaseEventData>();
    EXPECT_EQ(data->GetType().FullName(), "Engine.EventSystems.BaseEventData");
    EXPECT_FALSE(data->IsUsed());
    data->Use();
    EXPECT_TRUE(data->IsUsed());
}

}  // namespace
}  // namespace tarvix::engine::test
