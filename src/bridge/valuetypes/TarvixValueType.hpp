// TarvixValueType: runs the value-type script that gives scripts Engine.Vector2/3/4, Quaternion and Color.
#pragma once

struct lua_State;

namespace tarvix::bridge {

class TarvixValueType {
public:
    static constexpr const char* chunkName = "ValueTypeScript";

    // Runs the chunk on `L` after the binder lists have registered the framework's classes, which it
    // replaces in the table Engine (created when absent). A chunk failure throws with its message;
    // the stack is left as it was either way.
    static void reg(lua_State* L);
};

}  // namespace tarvix::bridge
