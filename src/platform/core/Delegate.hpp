// Delegate<R(Args...)>: a multicast callback that is an Object, with identity-based removal.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {

// Root of every delegate type ("System.Delegate").
class DelegateBase : public Object {
    TARVIX_OBJECT(DelegateBase)
public:
    // Number of entries in the invocation list.
    virtual int32_t Count() const = 0;
};

template <class Signature>
class Delegate;

// An invocation list of callables, each with an identity: a target object plus the member or function
// bound to it, or the shared callable made by FromFunction. Combine appends another delegate's
// entries; Remove takes out the last run of entries that have the same identities as another
// delegate's, in order. Invoke calls every entry in order with the same arguments and returns the
// last result; entries changed by a callee take effect at the next Invoke. An empty delegate does
// nothing when R is void and throws NullReference otherwise, since there is no result to give.
// Owned by one thread at a time.
//
// Breaking the cycle between a script delegate handle and its framework delegate: the delegate made
// for a script function binds the handle as its target (Bind), so each entry copied from it, in the
// delegate itself or in any member it was combined into, holds the handle strongly. The handle keeps
// the delegate it made only as a WeakRef, and the script side finds handles through a WeakValueMap.
// So the handle lives exactly as long as some framework delegate still has an entry for it: when the
// last such entry goes, the handle is released and queues its script reference for release on the
// state's thread. Entries compare by identity (handle and adapter), so a delegate made anew for the
// same handle still removes an entry combined earlier.
template <class R, class... Args>
class Delegate<R(Args...)> final : public DelegateBase {
public:
    using Function = std::function<R(Args...)>;

    Delegate() = default;

    // One entry whose identity is this call: combining the same delegate twice adds it twice.
    static Ref<Delegate> FromFunction(Function function) {
        auto shared = std::make_shared<const Function>(std::move(function));
        Identity identity{.target = nullptr, .callable = shared.get(), .code = {}};
        return Single(identity, nullptr, std::move(shared));
    }
    // One entry calling `method` on `target`; its identity is the pair.
    template <class X, class = std::enable_if_t<std::is_base_of_v<Object, X>>>
    static Ref<Delegate> FromMethod(Ref<X> target, R (X::*method)(Args...)) {
        X* object = target.get();
        return Single(Identity::Of(object, method), std::move(target),
                      std::make_shared<const Function>(
                          [object, method](Args... args) -> R { return (object->*method)(args...); }));
    }
    // One entry calling `function(target, args...)`; its identity is the pair. Adapters that stand a
    // handle behind a delegate use this form.
    template <class X, class = std::enable_if_t<std::is_base_of_v<Object, X>>>
    static Ref<Delegate> Bind(Ref<X> target, R (*function)(X*, Args...)) {
        X* object = target.get();
        return Single(Identity::Of(object, function), std::move(target),
                      std::make_shared<const Function>(
                          [object, function](Args... args) -> R { return function(object, args...); }));
    }

    static const Type& StaticType() {
        static const Type& type = detail::DelegateType(ResultType(), {&TypeOf<Args>()...});
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

    int32_t Count() const override { return m_entries ? static_cast<int32_t>(m_entries->size()) : 0; }

    void Combine(const Delegate& other) {
        if (!other.m_entries) return;
        auto entries = std::make_shared<std::vector<Entry>>(m_entries ? *m_entries : std::vector<Entry>{});
        entries->insert(entries->end(), other.m_entries->begin(), other.m_entries->end());
        m_entries = std::move(entries);
    }

    // True when a run of `other`'s entries was found and taken out.
    bool Remove(const Delegate& other) {
        if (!m_entries || !other.m_entries || other.m_entries->empty()) return false;
        const std::vector<Entry>& list = *m_entries;
        const std::vector<Entry>& run = *other.m_entries;
        for (size_t start = list.size(); start-- > 0;) {
            if (start + run.size() > list.size()) continue;
            if (!std::equal(run.begin(), run.end(), list.begin() + start,
                            [](const Entry& a, const Entry& b) { return a.identity == b.identity; }))
                continue;
            auto entries = std::make_shared<std::vector<Entry>>(list);
            entries->erase(entries->begin() + start, entries->begin() + start + run.size());
            m_entries = std::move(entries);
            return true;
        }
        return false;
    }

    R Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> entries = m_entries;  // callees may change the list
        if constexpr (std::is_void_v<R>) {
            if (!entries) return;
            for (const Entry& entry : *entries) (*entry.call)(args...);
        } else {
            if (!entries || entries->empty())
                throw Exception(ExceptionKind::NullReference, "the delegate has no entries to invoke");
            for (size_t i = 0; i + 1 < entries->size(); ++i) (*(*entries)[i].call)(args...);
            return (*entries->back().call)(args...);
        }
    }
    R operator()(Args... args) const { return Invoke(args...); }

private:
    struct Identity {
        const void* target;                                 // the bound object, if any
        const void* callable;                               // the shared callable of FromFunction
        std::array<unsigned char, 2 * sizeof(void*)> code;  // bits of the bound member or function

        template <class X, class Code>
        static Identity Of(const X* object, Code code) {
            static_assert(sizeof(Code) <= sizeof(Identity::code));
            Identity identity{.target = object, .callable = nullptr, .code = {}};
            std::memcpy(identity.code.data(), &code, sizeof(Code));
            return identity;
        }
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    struct Entry {
        Identity identity;
        Ref<Object> target;  // held strongly while the entry exists
        std::shared_ptr<const Function> call;
    };

    static const Type* ResultType() {
        if constexpr (std::is_void_v<R>) {
            return nullptr;
        } else {
            return &TypeOf<R>();
        }
    }

    static Ref<Delegate> Single(Identity identity, Ref<Object> target, std::shared_ptr<const Function> call) {
        auto result = MakeRef<Delegate>();
        result->m_entries = std::make_shared<const std::vector<Entry>>(
            std::vector<Entry>{Entry{identity, std::move(target), std::move(call)}});
        return result;
    }

    std::shared_ptr<const std::vector<Entry>> m_entries;  // replaced, never changed in place
};

}  // namespace tarvix::core
