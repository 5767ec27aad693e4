// LuaTable: handle to a script table: dotted-path and integer access, length and pair enumeration.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <span>
#include <string_view>

#include "bridge/handles/TarvixVar.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

class LuaTable : public TarvixVar {
    TARVIX_OBJECT(LuaTable)

public:
    LuaTable(lua_State* L, int reference);
    LuaTable(TarvixState* state, int reference);
    // A new empty table in `state`.
    explicit LuaTable(TarvixState* state);

    // Dotted-path access from this table, non-raw: "a.b" reads key b of the value at key a.
    core::Var operator[](std::string_view path) const { return get(path, false, false); }
    // Reads stop quietly at the first step whose value reads as null; a step through a value that
    // can't be indexed fails with a core::Exception, never a VM panic. The stack is left as found.
    core::Var get(std::string_view path, bool wholekey = false, bool rawget = false) const;
    void set(std::string_view path, const core::Var& value, bool wholekey = false, bool rawset = false);
    // Integer keys, non-raw.
    core::Var get(int64_t index) const;
    void set(int64_t index, const core::Var& value);

    // Calls the function at `func` with `args`: "Can't find {0} function" when nothing is there;
    // another kind of value is a cast failure.
    core::Var invoke(std::string_view func, std::span<const core::Var> args);
    // Raw length (no "__len").
    int64_t length() const;
    // No key at all.
    bool IsEmpty() const;

    struct TablePair {
        core::Var key;    // converted by the untyped read
        core::Var value;
    };

    // Walks the pairs in the VM's traversal order. Between steps it keeps nothing on the script
    // stack: the walk position (the last key) is held in the registry, so other code may use the
    // stack freely. Owner thread only; the table must not gain keys during the walk.
    class Enumerator {
    public:
        explicit Enumerator(const LuaTable& table);
        ~Enumerator();
        Enumerator(const Enumerator&) = delete;
        Enumerator& operator=(const Enumerator&) = delete;

        // Advances to the next pair; false once the walk is over.
        bool MoveNext();
        // The pair of the last successful MoveNext.
        const TablePair& Current() const { return m_current; }
        // Starts the walk again.
        void Reset();

    private:
        core::Ref<const LuaTable> m_table;  // table being walked
        int m_keyRef = LUA_NOREF;           // registry slot of the last key
        int m_phase = 0;                    // 0 not started, 1 walking, 2 finished
        TablePair m_current;                // pair of the last step
    };

    Enumerator GetEnumerator() const { return Enumerator(*this); }

private:
    // Pushes the table (owner thread) and returns the native handle.
    lua_State* pushSelf() const;
};

}  // namespace tarvix::bridge
