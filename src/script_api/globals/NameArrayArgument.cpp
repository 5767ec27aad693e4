// NameArrayArgument: reads the array by its raw length, so holes do not end it early.
#include "script_api/globals/NameArrayArgument.hpp"

namespace tarvix::script_api {

std::optional<std::vector<std::string>> NameArrayArgument(lua_State* L) {
    const int last = lua_gettop(L);
    if (last == 0 || !lua_istable(L, last)) return std::nullopt;
    std::vector<std::string> names;
    const int count = static_cast<int>(lua_objlen(L, last));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, last, i);
        if (lua_isstring(L, -1)) {
            size_t size = 0;
            const char* text = lua_tolstring(L, -1, &size);
            names.emplace_back(text, size);
        }
        lua_pop(L, 1);
    }
    return names;
}

}  // namespace tarvix::script_api
