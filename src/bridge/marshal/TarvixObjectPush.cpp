// TarvixObject: pushes of every value kind, typed and by run-time dispatch.
#include <lua.hpp>

#include "bridge/handles/LuaTable.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::bridge {

namespace {

// Throws when the state has no cache, so the push methods below can use the reference without a
// test of their own.
ObjectCache& cacheOf(lua_State* L) {
    ObjectCache* cache = ObjectCache::get(L);
    if (!cache) throw core::Exception(core::ExceptionKind::NullReference, "no object cache for this lua state");
    return *cache;
}

template <class T>
void pushBoxed(lua_State* L, const T& value) {
    // The temporary Ref lives until the end of this full expression, so the raw pointer stays
    // valid during the push. After that the box lives on only through what the cache holds.
    TarvixObject::pushObject(L, core::MakeRef<core::Boxed<T>>(value).get());
}

// The state's fast pushers (by exact type) first, then arrays, and everything else through the object
// cache.
void pushDynamicObject(lua_State* L, core::Object* object) {
    // The object is dereferenced at once, so it must not be null; pushVar sends null values to nil
    // before they get here.
    const core::Type& type = object->GetType();
    TarvixState::PushVarDelegate pusher = nullptr;
    TarvixState* state = TarvixState::get(L);
    // A missing state is tolerated and simply skips the fast pushers; the null test has to stand
    // first in the condition.
    if (state && state->tryGetTypePusher(type, pusher)) {
        pusher(L, core::Var(object));
    } else if (type.Kind() == core::TypeKind::Array) {
        // The cast selects the ArrayBase overload of pushObject; without it the array would go
        // through the cache's general push.
        TarvixObject::pushObject(L, static_cast<core::ArrayBase*>(object));
    } else {
        TarvixObject::pushObject(L, object);
    }
}

}  // namespace

// lua_pushlstring copies the given number of bytes, so embedded zeros survive and the view may end
// after the call.
void TarvixObject::pushValue(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }

void TarvixObject::pushValue(lua_State* L, LuaCSFunction f) {
    // The function is pushed by the owning state and not by the Lua API directly, so a handle
    // without a state throws here.
    TarvixState* state = TarvixState::get(L);
    if (!state) throw core::Exception(core::ExceptionKind::NullReference, "no state for this lua handle");
    state->pushCSFunction(L, f);
}

// A null table handle becomes nil, so exactly one branch runs and the script sees an ordinary
// missing value.
void TarvixObject::pushValue(lua_State* L, const LuaTable* t) {
    if (t)
        t->push(L);
    else
        lua_pushnil(L);
}

void TarvixObject::pushValue(lua_State* L, core::ArrayBase* a) { pushObject(L, a); }

void TarvixObject::pushValue(lua_State* L, engine::EngineObject* o) {
    // An object that fails the liveness test reaches the script as nil instead of as a userdata
    // for something already gone.
    if (engine::EngineObject::IsAlive(o))
        pushObject(L, o);
    else
        lua_pushnil(L);
}

// The five math and color types go to the native side as plain components, with no box and no
// object cache involved.
void TarvixObject::pushValue(lua_State* L, const core::Vector2& v) { luaS_pushVector2(L, v.x, v.y); }
void TarvixObject::pushValue(lua_State* L, const core::Vector3& v) { luaS_pushVector3(L, v.x, v.y, v.z); }
void TarvixObject::pushValue(lua_State* L, const core::Vector4& v) { luaS_pushVector4(L, v.x, v.y, v.z, v.w); }
void TarvixObject::pushValue(lua_State* L, const core::Quaternion& v) {
    luaS_pushQuaternion(L, v.x, v.y, v.z, v.w);
}
void TarvixObject::pushValue(lua_State* L, const core::Color& v) { luaS_pushColor(L, v.r, v.g, v.b, v.a); }
// Color32 and the raycast hits are boxed and go through the cache, so they throw when the state
// has none. The Color read accepts such a boxed Color32 again.
void TarvixObject::pushValue(lua_State* L, const core::Color32& v) { pushBoxed(L, v); }
void TarvixObject::pushValue(lua_State* L, const core::RaycastHit& v) { pushBoxed(L, v); }
void TarvixObject::pushValue(lua_State* L, const core::RaycastHit2D& v) { pushBoxed(L, v); }

void TarvixObject::pushVar(lua_State* L, const core::Var& v) {
    switch (v.Kind()) {
        case core::VarKind::Null: lua_pushnil(L); return;
        case core::VarKind::Boolean: pushValue(L, v.Get<bool>()); return;
        // A character is boxed and not pushed as a number, so its type is kept on the script side.
        case core::VarKind::Char: pushBoxed(L, v.Get<char16_t>()); return;
        case core::VarKind::SByte: pushValue(L, v.Get<int8_t>()); return;
        case core::VarKind::Byte: pushValue(L, v.Get<uint8_t>()); return;
        case core::VarKind::Int16: pushValue(L, v.Get<int16_t>()); return;
        case core::VarKind::UInt16: pushValue(L, v.Get<uint16_t>()); return;
        case core::VarKind::Int32: pushValue(L, v.Get<int32_t>()); return;
        case core::VarKind::UInt32: pushValue(L, v.Get<uint32_t>()); return;
        case core::VarKind::Int64: pushValue(L, v.Get<int64_t>()); return;
        case core::VarKind::UInt64: pushValue(L, v.Get<uint64_t>()); return;
        case core::VarKind::Single: pushValue(L, v.Get<float>()); return;
        case core::VarKind::Double: pushValue(L, v.Get<double>()); return;
        case core::VarKind::String: pushValue(L, v.Text()); return;
        // The enum's number is narrowed to 32 bits and its type is dropped; the typed checkVar
        // restores it from the number and the type its caller names.
        case core::VarKind::Enum: pushEnum(L, static_cast<int32_t>(v.EnumNumber())); return;
        case core::VarKind::Object: pushDynamicObject(L, v.AsObject()); return;
    }
}

void TarvixObject::pushObject(lua_State* L, core::Object* o) { cacheOf(L).push(L, o); }

// Separate from the overload above so that the cache can pick its own push for arrays; the static
// type of the pointer decides which one runs.
void TarvixObject::pushObject(lua_State* L, core::ArrayBase* a) { cacheOf(L).push(L, a); }

void TarvixObject::pushHeldObject(lua_State* L, core::Object* o) { cacheOf(L).pushHeld(L, o); }

void TarvixObject::pushInterface(lua_State* L, core::Object* o, const core::Type& interfaceType) {
    cacheOf(L).pushInterface(L, o, interfaceType);
}

void TarvixObject::pushEnum(lua_State* L, int32_t value) { lua_pushinteger(L, value); }

}  // namespace tarvix::bridge
