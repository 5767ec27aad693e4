// DelegateBridge: script functions standing behind framework delegates (assign, combine, remove).
#pragma once

#include <lua.hpp>
#include <type_traits>

#include "bridge/handles/LuaDelegate.hpp"
#include "bridge/binding/LuaDelegation.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

// What a script asks of a delegate member: a function, nil or a delegate userdata assigns;
// {"+=", f} combines; any other table ({"-=", f}) removes.
enum class DelegateOp : int { Assign = 0, Combine = 1, Remove = 2 };

// One LuaDelegate exists per script function and state at a time: the script global
// "__LuaDelegate" maps the function to the handle's registry reference, and the state's delegate
// map holds the handle weakly under that reference, with the one delegate type the function
// serves while the handle lives. Every delegate made for a function binds its handle, so a combine
// followed by a remove with the same function restores the member; the last one made is kept in
// the handle's `d` and given again while it lives. Owner thread only.
class DelegateBridge {
public:
    DelegateBridge() = delete;

    // The operation asked for by the value at `pos`: for a table its raw element 2 is left on top,
    // for a function a copy of it, for nil (or no value) or a userdata nothing. Any other value fails
    // with "expect valid Delegate".
    static DelegateOp extractFunction(lua_State* L, int pos);

    // The delegate of type D for the value at `pos` (null for nil, or for a userdata carrying
    // nothing) and the operation asked for. A userdata must carry a D; a function already standing
    // behind a delegate of another type fails with the cast failure.
    template <class D>
    static DelegateOp checkDelegate(lua_State* L, int pos, core::Ref<D>& out);

    // The unique handle of the script function at `pos` (the facade's type failure otherwise).
    static bool checkType(lua_State* L, int pos, core::Ref<LuaDelegate>& out);
    // The release step of a handle: removes the "__LuaDelegate" entry of the function held by
    // `reference`, but only while the entry is that reference, so that a late release never drops
    // the entry of a newer handle; forgets the reference in the delegate map once its handle is gone.
    static void removeDelgate(lua_State* L, int reference);

    // The delegate of type D for the script function at `pos`: the one kept in its handle's `d`
    // while it lives, else a new one whose body is `body` bound to the handle, kept in `d`. The
    // cast failure when the function already serves another delegate type.
    template <class D, class Body>
    static core::Ref<D> functionDelegate(lua_State* L, int pos, Body body);

    // The member's new value after the operation: the delegate itself, the member combined with
    // it, or the member with it removed (null once nothing is left). The member's delegate object is
    // never changed in place, so the delegate kept in a handle's `d` stays as it was made.
    template <class D>
    static core::Ref<D> apply(const core::Ref<D>& member, DelegateOp op, const core::Ref<D>& delegate);

private:
    // Claims the handle's function for delegates of `type` (the cast failure when it already serves
    // another delegate type) and answers the delegate kept in its `d`, or null.
    static core::Ref<core::Object> servedDelegate(lua_State* L, const LuaDelegate& handle,
                                                  const core::Type& type);
    // The object carried by the userdata at `pos`, which must be a `type`; null when it carries none.
    static core::Object* userdataDelegate(lua_State* L, int pos, const core::Type& type);
};

namespace detail {
template <class T>
struct IsDelegate : std::false_type {};
template <class Signature>
struct IsDelegate<core::Delegate<Signature>> : std::true_type {};
}  // namespace detail

template <class D>
DelegateOp DelegateBridge::checkDelegate(lua_State* L, int pos, core::Ref<D>& out) {
    static_assert(detail::IsDelegate<D>::value, "checkDelegate reads core::Delegate types");
    LuaStackGuard restore(L);
    const DelegateOp op = extractFunction(L, pos);
    out = nullptr;
    switch (lua_type(L, pos)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return op;
        case LUA_TUSERDATA:
            out = static_cast<D*>(userdataDelegate(L, pos, D::StaticType()));
            return op;
        default:
            break;
    }
    out = functionDelegate<D>(L, lua_gettop(L), &LuaDelegation::Adapter<D>::invoke);
    return op;
}

template <class D, class Body>
core::Ref<D> DelegateBridge::functionDelegate(lua_State* L, int pos, Body body) {
    core::Ref<LuaDelegate> handle;
    checkType(L, pos, handle);
    core::Ref<D> delegate(static_cast<D*>(servedDelegate(L, *handle, D::StaticType()).get()));
    if (delegate) return delegate;
    delegate = D::Bind(handle, body);
    handle->d = delegate.get();
    return delegate;
}

template <class D>
core::Ref<D> DelegateBridge::apply(const core::Ref<D>& member, DelegateOp op, const core::Ref<D>& delegate) {
    if (op == DelegateOp::Assign) return delegate;
    if (!delegate) return member;
    auto result = core::MakeRef<D>();
    if (member) result->Combine(*member);
    if (op == DelegateOp::Combine)
        result->Combine(*delegate);
    else
        result->Remove(*delegate);
    return result->Count() > 0 ? result : nullptr;
}

// Delegate parameters: a function, nil or a userdata carrying a delegate of the type fits; the read
// is checkDelegate with its operation ignored; a delegate crosses to scripts as an object.
template <class Signature>
struct Marshal<core::Ref<core::Delegate<Signature>>> {
    using D = core::Delegate<Signature>;
    static core::Ref<D> check(lua_State* L, int pos) {
        core::Ref<D> delegate;
        DelegateBridge::checkDelegate(L, pos, delegate);
        return delegate;
    }
    static void push(lua_State* L, const core::Ref<D>& delegate) {
        TarvixObject::pushObject(L, delegate.get());
    }
    static bool match(lua_State* L, int pos) {
        return lua_type(L, pos) == LUA_TFUNCTION || detail::matchObject(L, pos, D::StaticType());
    }
};

}  // namespace tarvix::bridge
