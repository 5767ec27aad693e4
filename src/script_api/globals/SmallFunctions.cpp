// SmallFunctions: URL escaping and the constant functions.
#include "script_api/globals/SmallFunctions.hpp"

namespace tarvix::script_api {

// Percent-encodes text for scripts and supplies two constant answers. `EscapeURL` reads a string
// or number with its length, so zero bytes are kept, and passes it to `escapeURL`, which works
// byte by byte; a multi-byte UTF-8 character therefore becomes several escapes.
std::string SmallFunctions::escapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // Must be unsigned: the shift then gives an index from 0 to 15 for bytes above 0x7F too. Byte
    // 0xE9 gives 14 and 9, hence "%E9".
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        }
    }
    return escaped;
}

int SmallFunctions::EscapeURL(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) return 0;
    size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    const std::string escaped = escapeURL({text, size});
    lua_pushlstring(L, escaped.data(), escaped.size());
    return 1;
}

int SmallFunctions::Nothing(lua_State*) { return 0; }

int SmallFunctions::True(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace tarvix::script_api
