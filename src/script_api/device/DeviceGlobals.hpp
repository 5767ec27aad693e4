// DeviceGlobals: the global script functions that lead into the SDK, notifications and web requests.
#pragma once

#include <lua.hpp>

namespace tarvix::script_api {

// Plain convention: arguments by position, results without a success flag; wrong argument kinds
// give empty results.
class DeviceGlobals {
public:
    DeviceGlobals() = delete;

    // The advertising id the SDK reported.
    static int GetOAID(lua_State* L);
    // SDK builds: the payment table (last argument) to the SDK; true, else false.
    static int Pay(lua_State* L);
    // GET of the URL; the function gets the answer text, or nothing on failure.
    static int Get(lua_State* L);
    // Form POST of the field table; the function gets the answer text, or nothing on failure.
    static int Post(lua_State* L);
    // Image download; the function gets the texture, or nothing on failure.
    static int GetTexture(lua_State* L);
    // The notification table (last argument) scheduled; true, else false.
    static int RegisterLocalPushNotification(lua_State* L);
    // The extras of the notification that opened the application, once; else nothing.
    static int GetNotifyOpenAct(lua_State* L);

    // Puts the functions above into their slots of the global function table.
    static void fill();
};

}  // namespace tarvix::script_api
