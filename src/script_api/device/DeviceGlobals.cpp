// DeviceGlobals: reading the script tables and handing them to the shell's services.

#include "script_api/device/DeviceGlobals.hpp"

#include <optional>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "platform/core/Var.hpp"
#include "platform/engine/EngineObject.hpp"
#include "script_api/export/GlobalExport.hpp"
#include "script_api/globals/PlainCall.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api {
namespace {

// A field of the table at `index` read without metamethods; a number or text as text, else none.
std::optional<std::string> textField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    // `index` must be absolute: after the push above, a relative -1 would name the key instead of
    // the table.
    lua_rawget(L, index);
    std::optional<std::string> text;
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        // Copied before the pop, because the bytes belong to a Lua string that may be collected
        // once it leaves the stack.
        text.emplace(bytes, length);
    }
    lua_pop(L, 1);
    return text;
}

// A field as an integer, read as integer arguments are (beyond 32 bits the low bits, NaN as 0);
// missing or not a number gives 0.
int32_t intField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, index);
    // Only real numbers count: the text "12" gives 0, and 4294967297 (2^32 + 1) gives 1.
    const int32_t value = lua_type(L, -1) == LUA_TNUMBER
                              ? static_cast<int32_t>(bridge::LuaDLL::numberToInt64(lua_tonumber(L, -1)))
                              : 0;
    lua_pop(L, 1);
    return value;
}

// A number or text at the top as text; booleans as "true" or "false"; anything else none.
std::optional<std::string> textAtTop(lua_State* L) {
    switch (lua_type(L, -1)) {
        case LUA_TSTRING:
        case LUA_TNUMBER: {
            lua_pushvalue(L, -1);  // lua_tolstring on a copy leaves a number key as it is
            size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            std::string text(bytes, length);
            lua_pop(L, 1);
            return text;
        }
        case LUA_TBOOLEAN:
            return lua_toboolean(L, -1) ? "true" : "false";
        default:
            return std::nullopt;
    }
}

// Null for anything but a function, so the callbacks of get, post and getTexture are optional.
core::Ref<bridge::LuaFunction> functionAt(lua_State* L, int index) {
    core::Ref<bridge::LuaFunction> function;
    if (lua_isfunction(L, index)) bridge::TarvixObject::checkType(L, index, function);
    return function;
}

// Main may be missing or already destroyed; callers then drop the request without calling the
// script back.
shell::Main* entry() {
    return engine::EngineObject::IsAlive(shell::Main::main) ? shell::Main::main : nullptr;
}

// The returned closure holds a reference to the function, which keeps it until the answer arrives.
// A missing text calls the script with no arguments, so it can tell that from an empty text.
shell::Main::TextCallback textCallback(core::Ref<bridge::LuaFunction> function) {
    if (!function) return nullptr;
    return [function](const std::optional<std::string>& text) {
        if (text) {
            core::Var args[] = {core::Var(*text)};
            function->call(args);
        } else {
            function->call();
        }
    };
}

int getOAID(lua_State* L) {
    lua_pushlstring(L, shell::AndroidTool::sOAID.data(), shell::AndroidTool::sOAID.size());
    return 1;
}

// Reads the order from the last argument, whatever its position. The result is true once the order
// has been handed to the SDK and tells nothing about the payment; without SDK use or a table it is
// false.
int pay(lua_State* L) {
    int table = lua_gettop(L);
    if (!shell::SystemDefine::usingSdk || table == 0 || !lua_istable(L, table)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    shell::PayParams params;
    params.buyNum = intField(L, table, "buyNum");
    params.coinNum = intField(L, table, "coinNum");
    params.price = intField(L, table, "price");
    params.productId = textField(L, table, "productId");
    params.productName = textField(L, table, "productName");
    params.productDesc = textField(L, table, "productDesc");
    params.roleId = textField(L, table, "roleId");
    params.roleName = textField(L, table, "roleName");
    params.roleLevel = intField(L, table, "roleLevel");
    params.serverId = textField(L, table, "serverId");
    params.serverName = textField(L, table, "serverName");
    params.vip = intField(L, table, "vip");
    params.orderNo = textField(L, table, "orderNo");
    params.orderName = textField(L, table, "orderName");
    params.currencyType = textField(L, table, "currencyType").value_or("");
    // Joins server, role and name: "3", "77" and "Ann" give "3|77|Ann". A missing part leaves its
    // place empty, as in "3||Ann", so both bars are there in each case.
    params.extData =
        params.serverId.value_or("") + "|" + params.roleId.value_or("") + "|" + params.roleName.value_or("");
    shell::RuvoSDKInterface::Instance().Pay(params);
    lua_pushboolean(L, 1);
    return 1;
}

int get(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return 0;
    std::string url = lua_tostring(L, 1);
    core::Ref<bridge::LuaFunction> function = functionAt(L, 2);
    if (shell::Main* main = entry()) main->Get(url, textCallback(function));
    return 0;
}

// Sends the table in argument 2 as form fields. lua_next promises no order, so the fields may be
// added in any order.
int post(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING || !lua_istable(L, 2)) return 0;
    std::string url = lua_tostring(L, 1);
    web::WebForm form;
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        // Works on a copy of the key, since textAtTop reads the top of the stack and the value
        // lies there.
        lua_pushvalue(L, -2);
        std::optional<std::string> name = textAtTop(L);
        lua_pop(L, 1);
        if (name) {
            int kind = lua_type(L, -1);
            if (kind == LUA_TSTRING || kind == LUA_TNUMBER) {
                form.AddField(*name, *textAtTop(L));
            } else {
                // Booleans, tables and other kinds keep their field name but are sent as 0.
                form.AddField(*name, int64_t{0});
            }
        }
        // Removes the value and leaves the key, which lua_next needs for its next step.
        lua_pop(L, 1);
    }
    core::Ref<bridge::LuaFunction> function = functionAt(L, 3);
    if (shell::Main* main = entry()) main->Post(url, form, textCallback(function));
    return 0;
}

int getTexture(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return 0;
    std::string url = lua_tostring(L, 1);
    core::Ref<bridge::LuaFunction> function = functionAt(L, 2);
    shell::Main* main = entry();
    if (!main) return 0;
    // The closure is passed even without a script function and tests for it inside, unlike
    // textCallback, which gives a null callback. A null texture calls the script with no
    // arguments.
    main->GetTexture(url, [function](core::Ref<engine::Texture2D> texture) {
        if (!function) return;
        if (texture) {
            core::Var args[] = {core::Var(texture)};
            function->call(args);
        } else {
            function->call();
        }
    });
    return 0;
}

// Reads the notification from the last argument; missing numbers become 0 and missing texts empty.
int registerLocalPushNotification(lua_State* L) {
    int table = lua_gettop(L);
    if (table == 0 || !lua_istable(L, table)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    shell::LocalPushParams params;
    params.builderId = intField(L, table, "builderId");
    params.title = textField(L, table, "title").value_or("");
    params.content = textField(L, table, "content").value_or("");
    params.notifyId = intField(L, table, "notifyId");
    params.timeInterval = intField(L, table, "timeInterval");
    params.year = intField(L, table, "year");
    params.month = intField(L, table, "month");
    params.day = intField(L, table, "day");
    params.hour = intField(L, table, "hour");
    params.minute = intField(L, table, "minute");
    params.second = intField(L, table, "second");
    lua_pushstring(L, "extraData");
    lua_rawget(L, table);
    if (lua_istable(L, -1)) {
        int extras = lua_gettop(L);
        // Set before the loop, so an empty extraData table differs from one that is absent.
        params.extras.emplace();
        lua_pushnil(L);
        while (lua_next(L, extras) != 0) {
            // The value is on top first; then the key is copied above it. Popping two removes the
            // copy and the value, and the original key stays for lua_next.
            std::optional<std::string> value = textAtTop(L);
            lua_pushvalue(L, -2);
            std::optional<std::string> key = textAtTop(L);
            lua_pop(L, 2);
            // A pair is left out when its key or value is neither text, number nor boolean.
            if (key && value) params.extras->emplace_back(*key, *value);
        }
    }
    // Clears whatever extraData left on the stack, table or not.
    lua_settop(L, table);
    shell::NotifyPushMono::AddLocalPushNotification(params);
    lua_pushboolean(L, 1);
    return 1;
}

int getNotifyOpenAct(lua_State* L) {
    std::optional<std::map<std::string, std::string>> extras = shell::NotifyPushMono::TakeOpenActiveParam();
    // No stored parameters give no values, while an empty map gives an empty table.
    if (!extras) return 0;
    lua_createtable(L, 0, static_cast<int>(extras->size()));
    for (const auto& [key, value] : *extras) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushlstring(L, value.data(), value.size());
        lua_rawset(L, -3);
    }
    return 1;
}

}  // namespace

// The public functions run the file-local ones through plainCall, and fill registers the public
// ones, so that each script call takes this path.
int DeviceGlobals::GetOAID(lua_State* L) { return plainCall<&getOAID>(L); }
int DeviceGlobals::Pay(lua_State* L) { return plainCall<&pay>(L); }
int DeviceGlobals::Get(lua_State* L) { return plainCall<&get>(L); }
int DeviceGlobals::Post(lua_State* L) { return plainCall<&post>(L); }
int DeviceGlobals::GetTexture(lua_State* L) { return plainCall<&getTexture>(L); }
int DeviceGlobals::RegisterLocalPushNotification(lua_State* L) {
    return plainCall<&registerLocalPushNotification>(L);
}
int DeviceGlobals::GetNotifyOpenAct(lua_State* L) { return plainCall<&getNotifyOpenAct>(L); }

void DeviceGlobals::fill() {
    GlobalExport::fill("GetOAID", &GetOAID);
    GlobalExport::fill("Pay", &Pay);
    GlobalExport::fill("Get", &Get);
    GlobalExport::fill("RegisterLocalPushNotification", &RegisterLocalPushNotification);
    GlobalExport::fill("GetNotifyOpenAct", &GetNotifyOpenAct);
    GlobalExport::fill("Post", &Post);
    GlobalExport::fill("GetTexture", &GetTexture);
}

}  // namespace tarvix::script_api
