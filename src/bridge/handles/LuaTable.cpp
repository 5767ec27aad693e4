// LuaTable: path and integer access through the owning state, length, and a stack-neutral walk.
#include "bridge/handles/LuaTable.hpp"

#include <string>

#include "bridge/state/LuaStackGuard.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaTable, "Tarvix.LuaTable", TarvixVar)

namespace {

// Runs before the TarvixVar base exists, so it takes the script stack from the state, which must
// not be null. luaL_ref pops the new table, leaving the stack as it was.
int newTableRef(TarvixState* state) {
    lua_State* L = state->L();
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Protected step of the walk: (table, key) → next key and value, or nothing at the end.
int nextPair(lua_State* L) { return lua_next(L, 1) ? 2 : 0; }

}  // namespace

LuaTable::LuaTable(lua_State* L, int reference) : TarvixVar(L, reference) {}

LuaTable::LuaTable(TarvixState* state, int reference) : TarvixVar(state, reference) {}

LuaTable::LuaTable(TarvixState* state) : TarvixVar(state, newTableRef(state)) {}

// Leaves the table on the stack, and the caller has to pop it.
lua_State* LuaTable::pushSelf() const {
    lua_State* L = this->L();
    push(L);
    return L;
}

core::Var LuaTable::get(std::string_view path, bool wholekey, bool rawget) const {
    return liveState().getValue(Ref(), path, wholekey, rawget);
}

void LuaTable::set(std::string_view path, const core::Var& value, bool wholekey, bool rawset) {
    liveState().setValue(Ref(), path, value, wholekey, rawset);
}

core::Var LuaTable::get(int64_t index) const {
    return liveState().getValue(Ref(), index, false);
}

void LuaTable::set(int64_t index, const core::Var& value) {
    liveState().setValue(Ref(), index, value, false);
}

core::Var LuaTable::invoke(std::string_view func, std::span<const core::Var> args) {
    // The name goes through the path lookup, so "a.b" calls function b of the table at a.
    core::Var found = get(func);
    if (found.IsNull())
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "Can't find " + std::string(func) + " function");
    core::Ref<LuaFunction> function = found.Get<core::Ref<LuaFunction>>();
    core::Var result = function->call(args);
    function->Dispose();
    return result;
}

int64_t LuaTable::length() const {
    lua_State* L = pushSelf();
    const auto n = static_cast<int64_t>(lua_objlen(L, -1));
    lua_pop(L, 1);
    return n;
}

bool LuaTable::IsEmpty() const {
    lua_State* L = pushSelf();
    lua_pushnil(L);
    const bool empty = lua_next(L, -2) == 0;
    // At the end lua_next pops the key and pushes nothing, so only the table is left to drop (-2).
    // Otherwise table, key and value are there, and -4 drops all three.
    lua_settop(L, empty ? -2 : -4);
    return empty;
}

LuaTable::Enumerator::Enumerator(const LuaTable& table) : m_table(&table) {
    lua_State* L = table.L();
    // A false placeholder reserves a real registry slot for later keys; luaL_ref on nil would
    // return LUA_REFNIL without allocating one.
    lua_pushboolean(L, 0);
    m_keyRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaTable::Enumerator::~Enumerator() {
    // The slot is released through the state's queue, like a handle's reference; a state that is
    // gone took its registry along.
    if (TarvixState* owner = m_table->state()) owner->gcRef(&TarvixVar::unref, m_keyRef);
}

bool LuaTable::Enumerator::MoveNext() {
    if (m_phase == 2) return false;
    lua_State* L = m_table->L();
    LuaStackGuard guard(L);
    // lua_next raises an error for a key it can't find in the table, so the step runs under
    // lua_pcall and the error becomes an exception.
    lua_pushcfunction(L, nextPair);
    m_table->push(L);
    if (m_phase == 0)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_keyRef);
    if (lua_pcall(L, 2, LUA_MULTRET, 0) != 0)
        throw core::Exception(core::ExceptionKind::InvalidOperation, LuaDLL::lua_totext(L, -1));
    if (lua_gettop(L) == guard.top()) {
        m_phase = 2;
        return false;
    }
    // lua_rawseti pops this copy, which leaves key at -2 and value at -1 for the reads below. Each
    // step overwrites the same slot.
    lua_pushvalue(L, -2);
    lua_rawseti(L, LUA_REGISTRYINDEX, m_keyRef);
    m_phase = 1;
    m_current = {TarvixObject::checkVar(L, -2), TarvixObject::checkVar(L, -1)};
    return true;
}

// The old key may stay in its slot, because phase 0 starts from nil.
void LuaTable::Enumerator::Reset() { m_phase = 0; }

}  // namespace tarvix::bridge
