// TarvixArray: one-based element access, properties, length and text form of array userdata.
#include "bridge/marshal/TarvixArray.hpp"

#include <string>
#include <string_view>

#include "bridge/state/LuaStackGuard.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Gives array userdata their script behaviour through one metatable, stored in the registry under
// this name, which must equal the one ObjectCache pushes arrays with. Element reads and writes run
// inside TarvixObject::guard, take the array from position 1 and the key from position 2, and
// answer with a flag first. Length and text form are plain metamethods that answer even when no
// array is there. The last two functions serve array arguments, taking the array out of a userdata
// or filling a new one from a script table.
const char* const kMetatableName = "TarvixArray";

// Pushes the value of an array property; returns the number of values pushed.
using ArrayProperty = int (*)(lua_State* L, core::ArrayBase* array);

// Builds a new table on each call, with element 0 at key 1, so later changes to the table do not
// reach the array.
int toTable(lua_State* L, core::ArrayBase* array) {
    if (!array) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, array->Length(), 0);
    for (int32_t i = 0; i < array->Length(); ++i) {
        TarvixObject::pushVar(L, array->GetValue(i));
        // Pops the value, which leaves the table on top again for the next pass.
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int length(lua_State* L, core::ArrayBase* array) {
    lua_pushinteger(L, array->Length());
    return 1;
}

ArrayProperty findProperty(std::string_view name) {
    if (name == "Table") return &toTable;
    if (name == "Length") return &length;
    return nullptr;
}

core::ArrayBase* selfArray(lua_State* L) {
    core::Object* self = TarvixObject::checkSelf(L);
    // The static_cast below holds only for objects of Array kind, so any other self must fail
    // first.
    if (self->GetType().Kind() != core::TypeKind::Array)
        throw core::Exception::InvalidCast(self->GetType(), core::ArrayBase::StaticType());
    return static_cast<core::ArrayBase*>(self);
}

// The one-based key at position 2 as a zero-based index.
int32_t elementIndex(lua_State* L) {
    int32_t key = 0;
    TarvixObject::checkType(L, 2, key);
    // Key 1 gives index 0 and key 3 gives 2, while 0 and negative keys fail. The upper end is not
    // tested here.
    if (key <= 0) throw core::Exception(core::ExceptionKind::IndexOutOfRange, "index base 1");
    return key - 1;
}

// The array carried by the value at `pos`, or null.
core::ArrayBase* arrayAt(lua_State* L, int pos) {
    core::Object* object = TarvixObject::checkObj(L, pos);
    return object && object->GetType().Kind() == core::TypeKind::Array ? static_cast<core::ArrayBase*>(object)
                                                                        : nullptr;
}

// Null and object values go to the array as they are; fillFromTable converts the rest first.
bool convertsToElement(const core::Var& value) {
    switch (value.Kind()) {
        case core::VarKind::Null:
        case core::VarKind::Object: return false;
        default: return true;
    }
}

// Expects the metatable on top of the stack and leaves it there. `checked` must agree with what
// `f` returns: the check closure consumes a leading flag, while a plain function's results go to
// the script unchanged.
void setMetamethod(lua_State* L, const char* name, lua_CFunction f, bool checked) {
    if (checked)
        TarvixObject::pushValue(L, static_cast<LuaCSFunction>(f));
    else
        lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
}

}  // namespace

void TarvixArray::init(lua_State* L) {
    lua_newtable(L);
    setMetamethod(L, "__index", &luaIndex, true);
    setMetamethod(L, "__newindex", &luaNewIndex, true);
    setMetamethod(L, "__gc", &TarvixObject::luaGC, false);
    setMetamethod(L, "__tostring", &tostring, false);
    setMetamethod(L, "__len", &len, false);
    lua_setfield(L, LUA_REGISTRYINDEX, kMetatableName);
}

int TarvixArray::luaIndex(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        core::ArrayBase* array = selfArray(L);
        // Tests the actual Lua type because lua_isstring would also accept numbers and turn every
        // index into a property name. The text key "1" is therefore looked up as a property and
        // fails.
        if (lua_type(L, 2) == LUA_TSTRING) {
            const std::string key = LuaDLL::lua_totext(L, 2);
            ArrayProperty property = findProperty(key);
            if (!property)
                throw core::Exception(core::ExceptionKind::Argument, "Can't find property named " + key);
            return TarvixObject::ok(L, property(L, array));
        }
        TarvixObject::pushVar(L, array->GetValue(elementIndex(L)));
        return TarvixObject::ok(L, 1);
    });
}

int TarvixArray::luaNewIndex(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        core::ArrayBase* array = selfArray(L);
        const int32_t index = elementIndex(L);
        // changeType hands back the original value when it can't convert it, so SetValue is the
        // one that meets a value of the wrong type.
        array->SetValue(index, TarvixObject::changeType(TarvixObject::checkVar(L, 3), array->ElementType()));
        return TarvixObject::ok(L);
    });
}

// Runs without guard, so it uses arrayAt, which answers null where selfArray would throw; the
// length is then 0.
int TarvixArray::len(lua_State* L) {
    core::ArrayBase* array = arrayAt(L, 1);
    lua_pushinteger(L, array ? array->Length() : 0);
    return 1;
}

int TarvixArray::tostring(lua_State* L) {
    core::ArrayBase* array = arrayAt(L, 1);
    const std::string text = "Array<" + (array ? array->ElementType().Name() : std::string()) + ">";
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

core::ArrayBase* TarvixArray::userdataArray(lua_State* L, int pos, const core::Type& elementType) {
    core::ArrayBase* array = lua_type(L, pos) == LUA_TUSERDATA ? arrayAt(L, pos) : nullptr;
    // Element types are compared by descriptor address, so an array of a derived element type
    // gives null.
    return array && &array->ElementType() == &elementType ? array : nullptr;
}

void TarvixArray::fillFromTable(lua_State* L, int pos, core::ArrayBase& array) {
    // A relative index such as -1 would name the pushed element instead of the table once
    // lua_rawgeti has run.
    const int table = LuaDLL::lua_absindex(L, pos);
    const core::Type& elementType = array.ElementType();
    for (int32_t i = 0; i < array.Length(); ++i) {
        // One guard per pass, since each pass pushes an element that the loop itself doesn't pop.
        LuaStackGuard guard(L);
        lua_rawgeti(L, table, i + 1);
        core::Var value = TarvixObject::checkVar(L, -1);
        // Converts directly, not through changeType, which would hide a failed conversion by
        // returning the value unchanged.
        if (convertsToElement(value)) value = core::Convert::ChangeType(value, elementType);
        array.SetValue(i, value);
    }
}

}  // namespace tarvix::bridge
