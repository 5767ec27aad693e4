// LuaTypedEvent: the six typed event bridges and the listener each makes for a script function.
#include "bridge/binding/LuaTypedEvent.hpp"

#include <string_view>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/binding/LuaDelegation.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/state/Logger.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// The script name of the bridge of each argument kind.
template <class T>
constexpr std::string_view kBridgeName = "";
// Each argument kind needs its own specialization here, ahead of the instantiations at the end,
// because StaticType registers the bridge class under this name.
template <>
constexpr std::string_view kBridgeName<int32_t> = "LuaTypedEvent_int";
template <>
constexpr std::string_view kBridgeName<std::string> = "LuaTypedEvent_string";
template <>
constexpr std::string_view kBridgeName<bool> = "LuaTypedEvent_bool";
template <>
constexpr std::string_view kBridgeName<float> = "LuaTypedEvent_float";
template <>
constexpr std::string_view kBridgeName<core::Vector2> = "LuaTypedEvent_Vector2";
template <>
constexpr std::string_view kBridgeName<core::Ref<engine::BaseEventData>> = "LuaTypedEvent_EventData";

// The descriptor of EngineEvent<T>, for the cast failure of a wrong self.
template <class T>
const core::Type& eventType() {
    static const core::Type& type = core::detail::GenericType(
        "Engine.Events.EngineEvent", {&core::TypeOf<T>()}, engine::EngineEventBase::StaticType());
    return type;
}

}  // namespace

template <class T>
void LuaTypedEvent<T>::listen(LuaDelegate* handle, T value) {
    TarvixState* state = handle->state();
    // A handle without a state skips this test and fails in the adapter's liveState() instead.
    // Logging and returning here, where the adapter would throw, lets the event's walk go on to
    // its other listeners.
    if (state && !state->isMainThread()) {
        Logger::LogError("Can't call lua function in bg thread");
        return;
    }
    LuaDelegation::Adapter<Listener>::invoke(handle, std::move(value));
}

template <class T>
const core::Type& LuaTypedEvent<T>::StaticType() {
    static const core::Type& type =
        core::TypeRegistry::Instance().FindOrRegister({.fullName = std::string(kBridgeName<T>)});
    return type;
}

template <class T>
typename LuaTypedEvent<T>::Event& LuaTypedEvent<T>::checkEvent(lua_State* L) {
    auto* object = TarvixObject::checkSelf<engine::EngineEventBase>(L);
    // checkSelf accepts events of other argument kinds too, since they share EngineEventBase. The
    // dynamic cast separates them: an EngineEvent<float> passed to the int bridge gives null here
    // and ends in the cast failure.
    auto* event = dynamic_cast<Event*>(object);
    if (!event) throw core::Exception::InvalidCast(object->GetType(), eventType<T>());
    return *event;
}

template <class T>
bool LuaTypedEvent<T>::checkType(lua_State* L, int pos, core::Ref<Listener>& out) {
    // While the handle's `d` still holds a live listener, that same object comes back and `listen`
    // is not bound again. Listener differs per T, so a function already serving an int event is
    // refused by a float event for as long as its handle lives.
    out = DelegateBridge::functionDelegate<Listener>(L, pos, &listen);
    return true;
}

template <class T>
template <void (engine::EngineEvent<T>::*Change)(const typename engine::EngineEvent<T>::Action&)>
int LuaTypedEvent<T>::changeListeners(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // Checking the event first means a wrong self fails before a handle or listener is created
        // for the function.
        Event& event = checkEvent(L);
        core::Ref<Listener> listener;
        checkType(L, 2, listener);
        (event.*Change)(*listener);
        return TarvixObject::ok(L);
    });
}

template <class T>
int LuaTypedEvent<T>::AddListener(lua_State* L) {
    return changeListeners<&Event::AddListener>(L);
}

template <class T>
int LuaTypedEvent<T>::RemoveListener(lua_State* L) {
    return changeListeners<&Event::RemoveListener>(L);
}

template <class T>
int LuaTypedEvent<T>::Invoke(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        Event& event = checkEvent(L);
        // The argument is converted before the event is invoked, so a value that fails its check
        // reaches no listener.
        event.Invoke(Marshal<T>::check(L, 2));
        return TarvixObject::ok(L);
    });
}

template <class T>
void LuaTypedEvent<T>::reg(lua_State* L) {
    TypeTables::getTypeTable(L, StaticType().FullName());
    TypeTables::addMember(L, "AddListener", &AddListener, true);
    TypeTables::addMember(L, "RemoveListener", &RemoveListener, true);
    TypeTables::addMember(L, "Invoke", &Invoke, true);
    TypeTables::createTypeMetatable(L, nullptr, StaticType(), &engine::EngineEventBase::StaticType());
}

// The member templates are defined only in this source, and the header declares these
// instantiations extern. A new argument kind therefore needs a line here as well as its bridge
// name, or its users fail to link.
template class LuaTypedEvent<int32_t>;
template class LuaTypedEvent<std::string>;
template class LuaTypedEvent<bool>;
template class LuaTypedEvent<float>;
template class LuaTypedEvent<core::Vector2>;
template class LuaTypedEvent<core::Ref<engine::BaseEventData>>;

}  // namespace tarvix::bridge
