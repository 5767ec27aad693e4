// GlobalExport: the slots of the global function table, which each layer fills at start-up.
//
// The table "GlobalExport" holds 33 plain script functions in a fixed order. Each slot has its
// name for good; the layer that implements a function fills its slot from its own start-up
// registration function, which the application runs before the script host loads the scripts:
//
//     // in the resources layer's start-up registration
//     script_api::GlobalExport::fill("LoadCSV", &LoadCSV);
//
// The functions follow the plain Lua convention: arguments by position, results pushed without a
// success flag, the count returned. They catch their own failures: a failure they do not answer
// with an empty result becomes a script error through luaL_error, never an exception through the
// VM. Slots still empty when the table is registered into a state are skipped. Slots marked
// `classMember` are also plain functions of the script class "Export2Lua". Main thread only.
#pragma once

#include <lua.hpp>
#include <span>
#include <string_view>

namespace tarvix::script_api {

class GlobalExport {
public:
    struct Slot {
        std::string_view name;   // script name, also the key in the table
        lua_CFunction function;  // null while the slot is empty
        bool classMember;        // also a function of the script class "Export2Lua"
    };

    GlobalExport() = delete;

    // All slots in registration order.
    static std::span<const Slot> slots();
    // Puts `function` into the slot of that name (replacing an earlier one); an unknown name fails
    // with an argument failure.
    static void fill(std::string_view name, lua_CFunction function);
    // The function in the slot of that name, or null (also for an unknown name).
    static lua_CFunction find(std::string_view name);
};

}  // namespace tarvix::script_api
