// Delegate: combine, remove-last, invocation order and results; the handle cycle rule with WeakValueMap.
#include "platform/core/Delegate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/WeakValueMap.hpp"

namespace tarvix::core {
namespace {

using Callback = Delegate<int32_t(int32_t)>;

TEST(Delegate, InvokesInOrderAndReturnsTheLastResult) {
    std::vector<std::string> calls;
    Ref<Callback> first = Callback::FromFunction([&](int32_t x) {
        calls.push_back("first");
        return x + 1;
    });
    Ref<Callback> second = Callback::FromFunction([&](int32_t x) {
        calls.push_back("second");
        return x * 10;
    });
    Callback list;
    list.Combine(*first);
    list.Combine(*second);
    list.Combine(*first);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Invoke(4), 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(Delegate, RemoveTakesOutTheLastSameCallable) {
    std::string trace;
    Ref<Callback> a = Callback::FromFunction([&](int32_t) {
        trace += "a";
        return 1;
    });
    Ref<Callback> b = Callback::FromFunction([&](int32_t) {
        trace += "b";
        return 2;
    });
    // Same code, separate FromFunction calls: different identities.
    Ref<Callback> aLookalike = Callback::FromFunction([&](int32_t) {
        trace += "a";
        return 1;
    });
    Callback list;
    for (const Ref<Callback>& entry : {a, b, a, b}) list.Combine(*entry);
    EXPECT_FALSE(list.Remove(*aLookalike));
    EXPECT_TRUE(list.Remove(*a));
    list.Invoke(0);
    EXPECT_EQ(trace, "abb");
    trace.clear();

    // A multi-entry delegate is removed as its last contiguous run.
    Callback run;
    run.Combine(*a);
    run.Combine(*b);
    Callback list2;
    for (const Ref<Callback>& entry : {a, b, b, a, b}) list2.Combine(*entry);
    EXPECT_TRUE(list2.Remove(run));
    list2.Invoke(0);
    EXPECT_EQ(trace, "abb");
}

class Counter : public Object {
public:
    int32_t Add(int32_t x) { return m_total += x; }
    int32_t Total() const { return m_total; }

private:
    int32_t m_total = 0;
};

int32_t Twice(Counter* counter, int32_t x) { return counter->Add(2 * x); }

TEST(Delegate, BoundTargetsCompareByTargetAndMember) {
    Ref<Counter> one = MakeRef<Counter>();
    Ref<Counter> two = MakeRef<Counter>();
    Callback list;
    list.Combine(*Callback::FromMethod(one, &Counter::Add));
    list.Combine(*Callback::FromMethod(two, &Counter::Add));
    list.Combine(*Callback::Bind(one, &Twice));
    EXPECT_EQ(list.Invoke(1), 3);                                         // one: 1, then 1 + 2
    EXPECT_TRUE(list.Remove(*Callback::FromMethod(one, &Counter::Add)));  // a fresh delegate, same identity
    EXPECT_FALSE(list.Remove(*Callback::FromMethod(one, &Counter::Add)));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Invoke(1), 5);
    EXPECT_EQ(two->Total(), 2);
    EXPECT_EQ(one->RefCount(), 2);  // the list's remaining entry holds its target
}

TEST(Delegate, EmptyInvokeAndChangesDuringInvoke) {
    Delegate<void()> empty;
    EXPECT_NO_THROW(empty.Invoke());
    Callback emptyWithResult;
    try {
        emptyWithResult.Invoke(1);
        FAIL() << "an empty delegate produced a result";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Kind(), ExceptionKind::NullReference);
    }

    Delegate<void()> list;
    int calls = 0;
    Ref<Delegate<void()>> self;
    self = Delegate<void()>::FromFunction([&] {
        ++calls;
        list.Remove(*self);  // takes effect from the next invoke
    });
    list.Combine(*self);
    list.Combine(*self);
    list.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.Count(), 0);
    self = nullptr;
}

// A stand-in for a script delegate handle: it keeps its delegate weakly and reports its release.
class Handle : public Object {
public:
    Handle(std::vector<int>& released, int reference) : m_released(released), m_reference(reference) {}
    ~Handle() override { m_released.push_back(m_reference); }
    static void Call(Handle* handle, std::string text) { handle->last = std::move(text); }

    WeakRef<Delegate<void(std::string)>> made;  // the delegate made for this handle
    std::string last;

private:
    std::vector<int>& m_released;
    int m_reference;
};

using Listener = Delegate<void(std::string)>;

// The delegate the bridge hands out for a handle: the live one, or a new one bound to it.
Ref<Listener> DelegateFor(const Ref<Handle>& handle) {
    if (Ref<Listener> live = handle->made.Lock()) return live;
    Ref<Listener> made = Listener::Bind(handle, &Handle::Call);
    handle->made = made;
    return made;
}

TEST(Delegate, HandleLivesExactlyAsLongAsAFrameworkEntryHoldsIt) {
    std::vector<int> released;
    WeakValueMap<int, Handle> handles;  // the script side's map
    Listener member;                    // a framework member holding the callback
    {
        Ref<Handle> handle = MakeRef<Handle>(released, 7);
        handles.Add(7, handle);
        member.Combine(*DelegateFor(handle));
        member.Combine(*DelegateFor(handle));
    }
    member.Invoke("hello");
    Ref<Handle> found = handles.Get(7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->last, "hello");
    EXPECT_TRUE(member.Remove(*DelegateFor(found)));  // a fresh delegate, same identity
    found = nullptr;
    EXPECT_TRUE(released.empty());  // one entry still holds it
    EXPECT_TRUE(member.Remove(*DelegateFor(handles.Get(7))));
    EXPECT_EQ(member.Count(), 0);
    EXPECT_EQ(released, std::vector<int>{7});
    EXPECT_EQ(handles.Get(7), nullptr);
    EXPECT_EQ(handles.AliveCount(), 0u);
}

TEST(WeakValueMap, AddFailsOnLiveKeysAndReusesDeadOnes) {
    WeakValueMap<int, Object> map;
    Ref<Object> first = MakeRef<Object>();
    map.Add(1, first);
    EXPECT_THROW(map.Add(1, MakeRef<Object>()), Exception);
    Ref<Object> other = MakeRef<Object>();
    map.Add(2, other);
    EXPECT_EQ(map.AliveCount(), 2u);
    first = nullptr;
    EXPECT_FALSE(map.ContainsKey(1));
    EXPECT_EQ(map.Keys(), std::vector<int>{2});
    Ref<Object> replacement = MakeRef<Object>();
    map.Add(1, replacement);
    EXPECT_EQ(map.Get(1), replacement);
    other = nullptr;
    EXPECT_EQ(map.PurgeExpired(), 1u);
    EXPECT_FALSE(map.Remove(2));
    EXPECT_EQ(map.Values().size(), 1u);
}

}  // namespace
}  // namespace tarvix::core
