// SmallFunctions: URL escaping and the functions of the global table that do nothing or answer a constant.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>

namespace tarvix::script_api {

class SmallFunctions {
public:
    SmallFunctions() = delete;

    // Percent-encoding of the UTF-8 bytes: letters, digits and "-_.~" stay, every other byte
    // becomes "%" and two upper-case hexadecimal digits.
    static std::string escapeURL(std::string_view text);

    // EscapeURL(text) -> escaped text; nothing when the argument is no string or number.
    static int EscapeURL(lua_State* L);
    // SetFuncTypeValue and AFRigLog: nothing.
    static int Nothing(lua_State* L);
    // IOSPay, IOSPaySendURL, IOSSubmitRoleData: true.
    static int True(lua_State* L);
};

}  // namespace tarvix::script_api
