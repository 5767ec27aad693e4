// ScriptFunctions: output, error report, import, file loading and the boot step that installs them.
#include "bridge/state/ScriptFunctions.hpp"

#include <exception>
#include <string>
#include <vector>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/BootChunks.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge::ScriptFunctions {

namespace {

constexpr const char* output_separator = "    ";

[[noreturn]] void throwLuaError(lua_State* L) {
    std::string message = LuaDLL::lua_totext(L, -1);
    lua_pop(L, 1);
    throw core::Exception("LuaException", message);
}

// Runs `body` for a plain C function: a failure becomes a script error raised only after every
// C++ object of the body is gone.
template <class Body>
int raiseOnFailure(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (const core::Exception& failure) {
        lua_pushlstring(L, failure.Message().data(), failure.Message().size());
    } catch (const std::exception& failure) {
        lua_pushstring(L, failure.what());
    }
    return lua_error(L);
}

// Calls debug.traceback(message?, level?) protected and appends its text.
void appendTraceback(lua_State* L, std::string& text, int messageIndex) {
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_remove(L, -2);
    int nargs = 0;
    if (messageIndex != 0) {
        lua_pushvalue(L, messageIndex);
        lua_pushinteger(L, 2);
        nargs = 2;
    }
    if (lua_pcall(L, nargs, 1, 0) != 0) throwLuaError(L);
    text += LuaDLL::lua_totext(L, -1);
    lua_pop(L, 1);
}

// Pushes the error value at `index` as a text: a string or number as it is, anything else (a table,
// nil, an object with "__tostring") through the global tostring, so that the report names it.
void pushErrorText(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        lua_pushvalue(L, index);
        return;
    }
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING) return;
    lua_pop(L, 1);
    lua_pushfstring(L, "(error object is a %s value)", lua_typename(L, type));
}

// The arguments' tostring texts joined by the separator, then the traceback when switched on.
std::string outputText(lua_State* L) {
    int count = lua_gettop(L);
    std::string text;
    lua_getglobal(L, "tostring");
    int tostringIndex = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, tostringIndex);
        lua_pushvalue(L, i);
        if (lua_pcall(L, 1, 1, 0) != 0) throwLuaError(L);
        if (i > 1) text += output_separator;
        text += LuaDLL::lua_totext(L, -1);
        lua_pop(L, 1);
    }
    if (TarvixState::printTrace) {
        text += "\n";
        appendTraceback(L, text, 0);
    }
    lua_settop(L, count);
    return text;
}

void writeOutput(lua_State* L, Logger::Level level) {
    std::string text = outputText(L);
    TarvixState* state = TarvixState::get(L);
    switch (level) {
        case Logger::Level::Debug:
            Logger::Log(text);
            if (state && state->logDelegate) state->logDelegate(text);
            break;
        case Logger::Level::Warning:
            Logger::LogWarning(text);
            if (state && state->warnDelegate) state->warnDelegate(text);
            break;
        case Logger::Level::Error:
            Logger::LogError(text);
            if (state && state->errorDelegate) state->errorDelegate(text);
            break;
    }
}

// The output functions: write the joined text; a failing tostring raises its error.
int output(lua_State* L, Logger::Level level) {
    return raiseOnFailure(L, [L, level] {
        writeOutput(L, level);
        return 0;
    });
}

TarvixState& stateOf(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    if (state == nullptr)
        throw core::Exception(core::ExceptionKind::NullReference, "no TarvixState for this lua_State");
    return *state;
}

// The file's bytes through the state's loader, or nothing.
std::optional<std::vector<uint8_t>> readScript(lua_State* L, const std::string& name) {
    std::string absoluteName = name;
    return stateOf(L).loadFile(name, absoluteName);
}

// Compiles a module's bytes (byte-order mark kept) under "@" + name; a failure throws its message.
void compileModule(lua_State* L, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunkName.c_str()) != 0)
        throwLuaError(L);
}

// Pushes the compiled file for "loadfile" and "dofile"; a missing file fails with "Can't find {0}".
void pushLoadedFile(lua_State* L) {
    LuaDLL::luaL_checktype(L, 1, LUA_TSTRING);
    std::string name = LuaDLL::lua_totext(L, 1);
    std::optional<std::vector<uint8_t>> bytes = readScript(L, name);
    if (!bytes) throw core::Exception("LuaException", "Can't find " + name);
    compileModule(L, name, *bytes);
}

// Walks the dotted name from the globals; every element must be a table.
void pushImportedTable(lua_State* L, const std::string& name) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string element = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        lua_pushlstring(L, element.data(), element.size());
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (!lua_istable(L, -1))
            throw core::Exception("LuaException", "expect " + element + " is type table");
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

// Copies every pair of the table on top into the globals; an existing global stops the copy.
void copyToGlobals(lua_State* L) {
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        lua_pushvalue(L, -2);
        std::string key = LuaDLL::lua_totext(L, -1);  // converts the copy, not the walk's key
        lua_pop(L, 1);
        lua_pushlstring(L, key.data(), key.size());
        lua_gettable(L, LUA_GLOBALSINDEX);
        bool exists = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (exists) throw core::Exception("LuaException", key + " had existed, import can't overload it.");
        lua_pushlstring(L, key.data(), key.size());
        lua_pushvalue(L, -2);
        lua_settable(L, LUA_GLOBALSINDEX);
        lua_pop(L, 1);
    }
}

void setGlobalFunction(lua_State* L, const char* name, LuaCSFunction f, bool checked) {
    if (checked)
        stateOf(L).pushCSFunction(L, f);
    else
        lua_pushcfunction(L, f);
    lua_setglobal(L, name);
}

// Runs a boot chunk; a failure raises its message.
void runChunk(lua_State* L, const char* chunk, int results) {
    if (luaL_loadstring(L, chunk) != 0) lua_error(L);
    lua_call(L, 0, results);
}

// Inserts the loader as entry 2 of package.loaders, moving entries 2..n up by one. The standard
// searchers stay, with empty search paths: modules come only through the state's loader, never from
// the working directory or the paths of the environment.
void insertPackageLoader(lua_State* L) {
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "loaders");
    int loaders = lua_gettop(L);
    int count = static_cast<int>(lua_objlen(L, loaders));
    for (int i = count; i >= 2; --i) {
        lua_rawgeti(L, loaders, i);
        lua_rawseti(L, loaders, i + 1);
    }
    stateOf(L).pushCSFunction(L, &loader);
    lua_rawseti(L, loaders, 2);
    lua_pop(L, 2);
}

}  // namespace

int init(lua_State* L) {
    return raiseOnFailure(L, [L] {
        lua_pushlightuserdata(L, L);
        lua_setglobal(L, "__main_state");
        setGlobalFunction(L, "print", &print, false);
        setGlobalFunction(L, "printerror", &printerror, false);
        setGlobalFunction(L, "warn", &warn, false);
        setGlobalFunction(L, "import", &import, true);
        runChunk(L, BootChunks::resume, 0);
        runChunk(L, BootChunks::stackDump, 1);
        if (lua_isfunction(L, -1)) stateOf(L).m_dumpStackRef = luaL_ref(L, LUA_REGISTRYINDEX);
        runChunk(L, BootChunks::jitOptions, 0);
        setGlobalFunction(L, "dofile", &dofile, true);
        setGlobalFunction(L, "loadfile", &loadfile, true);
        insertPackageLoader(L);
        lua_settop(L, 0);
        return 0;
    });
}

int errorReport(lua_State* L) {
    try {
        TarvixState* state = TarvixState::get(L);
        if (state && lua_type(L, 1) == LUA_TSTRING && TarvixState::isFatalFailure(lua_tostring(L, 1)))
            state->noteFatalFailure(lua_tostring(L, 1));
        std::string report;
        pushErrorText(L, 1);
        appendTraceback(L, report, lua_gettop(L));
        report += "\n";
        if (state && state->m_dumpStackRef != 0) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, state->m_dumpStackRef);
            if (lua_pcall(L, 0, 1, 0) != 0) throwLuaError(L);
            report += LuaDLL::lua_totext(L, -1);
            lua_pop(L, 1);
        }
        Logger::LogError(report);
        if (state && state->errorDelegate) state->errorDelegate(report);
    } catch (const std::exception& failure) {
        Logger::LogError(std::string("error report failed: ") + failure.what());
    }
    return 0;
}

int print(lua_State* L) { return output(L, Logger::Level::Debug); }

int printerror(lua_State* L) { return output(L, Logger::Level::Error); }

int warn(lua_State* L) { return output(L, Logger::Level::Warning); }

int import(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        LuaDLL::luaL_checktype(L, 1, LUA_TSTRING);
        pushImportedTable(L, LuaDLL::lua_totext(L, 1));
        copyToGlobals(L);
        return TarvixObject::ok(L);
    });
}

int loader(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        LuaDLL::luaL_checktype(L, 1, LUA_TSTRING);
        std::string name = LuaDLL::lua_totext(L, 1);
        std::optional<std::vector<uint8_t>> bytes = readScript(L, name);
        if (!bytes) return TarvixObject::ok(L);
        compileModule(L, name, *bytes);
        return TarvixObject::ok(L, 1);
    });
}

int loadfile(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        pushLoadedFile(L);
        return TarvixObject::ok(L, 1);
    });
}

int dofile(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        pushLoadedFile(L);
        int chunk = lua_gettop(L);
        if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) throwLuaError(L);
        return TarvixObject::ok(L, lua_gettop(L) - chunk + 1);
    });
}

}  // namespace tarvix::bridge::ScriptFunctions
