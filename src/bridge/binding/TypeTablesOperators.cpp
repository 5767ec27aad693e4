// TypeTables: the operator metamethods and the functions of the base object table.
#include <cstring>
#include <functional>
#include <string>

#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// The untyped first argument, which must be a value.
core::Var requireValue(lua_State* L) {
    core::Var value = TarvixObject::checkVar(L, 1);
    // Must be called under a guard, which turns this exception into the false answer.
    if (value.IsNull()) throw core::Exception(core::ExceptionKind::NullReference, "arg 1 carries no object");
    return value;
}

int32_t hashOf(const core::Var& value) {
    if (core::Object* object = value.AsObject()) return object->GetHashCode();
    switch (value.Kind()) {
        case core::VarKind::Boolean:
            return value.Get<bool>() ? 1 : 0;
        case core::VarKind::String:
            // The hash is cut to its low 32 bits. Its value depends on the standard library, so it
            // serves within one process and shouldn't be stored.
            return static_cast<int32_t>(std::hash<std::string>()(value.Text()));
        default: {
            // Numbers are hashed as doubles, so an integer 1 and a floating 1.0 get the same hash.
            const double number = core::Convert::To<double>(value);
            uint64_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            // Folding the halves matters for small whole numbers, whose low half is all zero bits:
            // 1.0 is 0x3FF0000000000000 and gives 0x3FF00000, where the low half alone would give
            // 0 for every one of them.
            return static_cast<int32_t>(bits ^ (bits >> 32));
        }
    }
}

// The operator member called with the first `operands` arguments under the error handler; a failure
// there has been reported by the handler and answers nil.
int callOperator(lua_State* L, const char* member, const char* failName, int operands) {
    return TarvixObject::guard(L, [&] {
        // For two operands a and b the stack becomes a, b, handler, member. The handler's index is
        // absolute, so it still holds after the operands are pushed again.
        const int handler = TypeTables::getOpFunction(L, member, failName);
        for (int i = 1; i <= operands; ++i) lua_pushvalue(L, i);
        if (lua_pcall(L, operands, 1, handler) != 0) {
            // The error value is replaced by nil, so exactly one result lies on the stack on both
            // paths and the code below needs no second case.
            lua_pop(L, 1);
            lua_pushnil(L);
        }
        // An index of 0 is lua_pcall's way of saying there is no handler, and then there is
        // nothing to remove.
        if (handler != 0) lua_remove(L, handler);
        return TarvixObject::ok(L, 1);
    });
}

// Pushes the operator member found along the metatable chain of the value at 1; false, and nothing
// pushed, when the chain has none.
bool pushOperatorMember(lua_State* L, const char* member) {
    // Leaves the first table of the chain on top, where the loop expects it. Each round holds just
    // one table of the chain and swaps it for its parent.
    TarvixObject::checkLuaObject(L, 1);
    while (true) {
        lua_pushstring(L, member);
        // Raw access reads only this table's own field. A plain get could run the table's __index
        // handler, while the walk over the parents is done here.
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) break;
        lua_pop(L, 1);
        lua_pushliteral(L, "__parent");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
    }
    // Drops the table from under the member, so the caller finds a single new value on the stack.
    lua_remove(L, -2);
    return true;
}

bool definesOperator(lua_State* L, const char* member) {
    // The member is popped again because the caller wants only the answer; luaOp later looks it up
    // anew, with the operands still at 1 and 2.
    if (!pushOperatorMember(L, member)) return false;
    lua_pop(L, 1);
    return true;
}

}  // namespace

int TypeTables::getOpFunction(lua_State* L, const char* member, const char* failName) {
    // The handler is pushed before the member because lua_pcall needs it below the function and
    // its arguments.
    const int handler = TarvixObject::pushTry(L);
    if (!pushOperatorMember(L, member))
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              std::string("No ") + failName + " operator");
    return handler;
}

int TypeTables::luaOp(lua_State* L, const char* member, const char* failName) {
    return callOperator(L, member, failName, 2);
}

int TypeTables::luaUnaryOp(lua_State* L, const char* member, const char* failName) {
    // Lua passes a second, meaningless operand to a unary metamethod, so only the first is handed
    // on.
    return callOperator(L, member, failName, 1);
}

int TypeTables::luaAdd(lua_State* L) { return luaOp(L, "op_Addition", "add"); }
int TypeTables::luaSub(lua_State* L) { return luaOp(L, "op_Subtraction", "sub"); }
int TypeTables::luaMul(lua_State* L) { return luaOp(L, "op_Multiply", "mul"); }
int TypeTables::luaDiv(lua_State* L) { return luaOp(L, "op_Division", "div"); }
int TypeTables::luaUnm(lua_State* L) { return luaUnaryOp(L, "op_UnaryNegation", "unm"); }
// A class without an equality member compares its objects as the base object's Equals does.
int TypeTables::luaEq(lua_State* L) {
    // The member is looked for first because luaOp raises when it is missing, and a class without
    // it should still be comparable.
    return TarvixObject::guard(
        L, [L] { return definesOperator(L, "op_Equality") ? luaOp(L, "op_Equality", "eq") : Equals(L); });
}
// Lua turns a > b into b < a and a >= b into b <= a, so these two metamethods serve all four
// comparisons.
int TypeTables::luaLt(lua_State* L) { return luaOp(L, "op_LessThan", "lt"); }
int TypeTables::luaLe(lua_State* L) { return luaOp(L, "op_LessThanOrEqual", "le"); }

int TypeTables::ToString(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        TarvixObject::pushValue(L, core::Convert::ToText(requireValue(L)));
        return TarvixObject::ok(L, 1);
    });
}

int TypeTables::GetHashCode(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        TarvixObject::pushValue(L, hashOf(requireValue(L)));
        return TarvixObject::ok(L, 1);
    });
}

int TypeTables::Equals(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        const core::Var self = requireValue(L);
        // Only the first argument must be a value. The second may be null, so comparing an object
        // with nil gives an answer and not an error.
        const core::Var other = TarvixObject::checkVar(L, 2);
        core::Object* object = self.AsObject();
        // An object decides through its own virtual Equals; other values are compared as values.
        TarvixObject::pushValue(L, object ? object->Equals(other.AsObject()) : self == other);
        return TarvixObject::ok(L, 1);
    });
}

int TypeTables::GetType(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // The cast is needed because pushObject takes a mutable object, while type descriptors are
        // handed out as const.
        TarvixObject::pushObject(L, const_cast<core::Type*>(requireValue(L).GetType()));
        return TarvixObject::ok(L, 1);
    });
}

int TypeTables::Unlink(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // A state without an object cache has nothing to unlink, and the call still succeeds.
        if (ObjectCache* cache = ObjectCache::get(L)) cache->destoryObject(L, 1);
        return TarvixObject::ok(L);
    });
}

}  // namespace tarvix::bridge
