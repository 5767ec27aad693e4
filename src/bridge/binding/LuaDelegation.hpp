// LuaDelegation: the adapters that run a script function as the body of a framework delegate.
#pragma once

#include <lua.hpp>
#include <type_traits>

#include "bridge/handles/LuaDelegate.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Delegate.hpp"

namespace tarvix::bridge {

// One adapter per delegate signature, made by the compiler where a delegate of that signature is
// first asked for. An adapter takes the script function's handle first and then exactly the
// delegate's arguments; it pushes the arguments with their kinds' pushes, calls the function
// protected (a script error goes to the error handler and is dropped, except a stack overflow or
// out of memory, which fails the adapter so that no walk of callbacks goes on after it) and answers
// the first result read with the typed check of the result type. Whatever happens, the script stack ends at
// the height it had. Off the owner thread, or on a closed state, it fails before touching the VM.
class LuaDelegation {
public:
    LuaDelegation() = delete;

    template <class D>
    struct Adapter;

    template <class R, class... Args>
    struct Adapter<core::Delegate<R(Args...)>> {
        static_assert(((!std::is_lvalue_reference_v<Args> ||
                        std::is_const_v<std::remove_reference_t<Args>>)&&...),
                      "adapters take no by-reference parameters");

        static R invoke(LuaDelegate* handle, Args... args) {
            TarvixState& owner = handle->liveState();
            lua_State* L = owner.L();
            LuaStackGuard restore(L);
            const int errfunc = owner.pushErrorHandler(L);
            owner.clearFatalFailure();
            const bool done = handle->callPushing(L, errfunc, [&args...]([[maybe_unused]] lua_State* L) {
                (Marshal<std::remove_cvref_t<Args>>::push(L, args), ...);
                return static_cast<int>(sizeof...(Args));
            });
            if (!done && owner.hasFatalFailure())
                throw core::Exception("LuaException", owner.takeFatalFailure());
            if constexpr (!std::is_void_v<R>) return Marshal<std::remove_cvref_t<R>>::check(L, errfunc + 1);
        }
    };
};

}  // namespace tarvix::bridge
