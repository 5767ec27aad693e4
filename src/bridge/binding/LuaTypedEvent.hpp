// LuaTypedEvent: AddListener, RemoveListener and Invoke of engine events with one argument.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <string>

#include "bridge/handles/LuaDelegate.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/engine/BaseEventData.hpp"
#include "platform/engine/EngineEvent.hpp"

namespace tarvix::bridge {

// The script-visible operations of events whose listeners take one T, registered by the wrappers of
// those event classes as their base. Argument kinds: 32-bit integer, text, boolean, 32-bit float,
// 2-vector and the event system's event data (the six aliases below).
//
// The listener made for a script function is kept in the function's LuaDelegate (`d`), so one
// function stands behind one listener and RemoveListener finds what AddListener added. The events
// holding it keep it, and with it the handle and the script function, alive.
template <class T>
class LuaTypedEvent {
public:
    using Event = engine::EngineEvent<T>;
    using Listener = typename Event::Action;

    LuaTypedEvent() = delete;

    // The bridge class ("LuaTypedEvent_float" and the like).
    static const core::Type& StaticType();

    // Script-callable, result convention: event at 1, script function at 2.
    static int AddListener(lua_State* L);
    static int RemoveListener(lua_State* L);
    // Event at 1, value of kind T at 2: every listener runs in the event's order.
    static int Invoke(lua_State* L);

    // The listener for the script function at `pos` (the facade's type failure for anything else;
    // the cast failure when the function already stands behind a delegate or listener of another kind).
    static bool checkType(lua_State* L, int pos, core::Ref<Listener>& out);

    // The bridge's own tables: the three operations as instance members, no constructor, the
    // engine's event base as base. Every event wrapper calls it before its own registration.
    static void reg(lua_State* L);

private:
    // The listener body: calls the script function with the value; off the owner thread it logs
    // and does nothing.
    static void listen(LuaDelegate* handle, T value);
    // AddListener and RemoveListener: `Change` applied to the event at 1 with the listener at 2.
    template <void (Event::*Change)(const Listener&)>
    static int changeListeners(lua_State* L);
    // The event at position 1: "arg 1 expect self, but get null", or the cast failure for an
    // object that is no event of T.
    static Event& checkEvent(lua_State* L);
};

using LuaTypedEvent_int = LuaTypedEvent<int32_t>;
using LuaTypedEvent_string = LuaTypedEvent<std::string>;
using LuaTypedEvent_bool = LuaTypedEvent<bool>;
using LuaTypedEvent_float = LuaTypedEvent<float>;
using LuaTypedEvent_Vector2 = LuaTypedEvent<core::Vector2>;
using LuaTypedEvent_EventData = LuaTypedEvent<core::Ref<engine::BaseEventData>>;

extern template class LuaTypedEvent<int32_t>;
extern template class LuaTypedEvent<std::string>;
extern template class LuaTypedEvent<bool>;
extern template class LuaTypedEvent<float>;
extern template class LuaTypedEvent<core::Vector2>;
extern template class LuaTypedEvent<core::Ref<engine::BaseEventData>>;

}  // namespace tarvix::bridge
