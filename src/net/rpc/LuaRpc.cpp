// LuaRpc: registration, fingerprints, the send closure and the receiving call.
#include "net/rpc/LuaRpc.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "bridge/state/LuaStackGuard.hpp"
#include "bridge/state/TarvixState.hpp"
#include "net/connection/GameConnection.hpp"
#include "net/rpc/CRC32.hpp"
#include "net/rpc/RpcCodec.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::net {
namespace {

// The codec that the send closures and the socket command share. It is not owned here; its
// destructor clears the pointer.
LuaRpc* instance = nullptr;

uint32_t fingerprint(const std::vector<LuaRpcProtocol>& protocols) {
    uint32_t seed = 0;
    for (const LuaRpcProtocol& protocol : protocols) {
        // Passes over the blank entry that AddUnPackProtocol puts in slot 0. Each result seeds the
        // next hash, so the registration order changes the fingerprint.
        if (protocol.m_strPtlName.empty() && protocol.m_strParamInfo.empty()) continue;
        seed = CRC32::hash(seed, protocol.m_strPtlName);
        seed = CRC32::hash(seed, protocol.m_strParamInfo);
    }
    return seed;
}

// The script number as an unsigned 32-bit connection number (its low 32 bits).
uint32_t toConnId(double v) {
    if (std::isnan(v)) return 0;
    // Converting a double outside the int64 range is undefined, hence the limits just inside it.
    // Within them the low 32 bits remain: 4294967297 gives 1 and -1 gives 4294967295.
    const double limited = std::clamp(v, -9.2e18, 9.2e18);
    return static_cast<uint32_t>(static_cast<int64_t>(limited));
}

int destroyFormat(lua_State* L) {
    // Lua owns the userdata's memory, so only the destructor runs and nothing is freed.
    static_cast<rpc::RpcFormat*>(lua_touserdata(L, 1))->~RpcFormat();
    return 0;
}

// Pushes a userdata holding `signature` compiled, destroyed with it.
void pushFormat(lua_State* L, const std::string& signature) {
    new (lua_newuserdata(L, sizeof(rpc::RpcFormat))) rpc::RpcFormat(signature);
    // Nonzero only when the metatable is new in this Lua state; later calls push the existing one,
    // which already has its __gc.
    if (luaL_newmetatable(L, "tarvix.RpcFormat")) {
        lua_pushcfunction(L, &destroyFormat);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}

}  // namespace

LuaRpc::LuaRpc(lua_State* L, GameConnection* connection)
    : L(L), conn(connection != nullptr ? connection : &GameConnection::Instance()) {}

LuaRpc::~LuaRpc() {
    // A codec that has already been replaced must not clear its successor.
    if (instance == this) instance = nullptr;
}

LuaRpc* LuaRpc::CltLogicLuaRpc() {
    if (instance == nullptr) engine::EngineLog::LogAssertion("");
    return instance;
}

void LuaRpc::SetCltLogicLuaRpc(LuaRpc* rpc) { instance = rpc; }

void LuaRpc::setTableName(std::string& field, const std::string& name) {
    if (!field.empty())
        engine::EngineLog::LogAssertion("LuaRpc table name set twice: " + field + ", " + name);
    field = name;
    bridge::LuaStackGuard guard(L);
    lua_getglobal(L, name.c_str());
    // An existing table is kept with the functions scripts have put in it; a global of another
    // type is replaced.
    if (!lua_istable(L, -1)) {
        lua_newtable(L);
        lua_setglobal(L, name.c_str());
    }
}

void LuaRpc::PackTableName(const std::string& name) { setTableName(m_strPackTableName, name); }
void LuaRpc::UnPackTableName(const std::string& name) { setTableName(m_strUnPackTableName, name); }

void LuaRpc::AddPackProtocol(int id, const std::string& name, const std::string& signature) {
    if (m_strPackTableName.empty()) engine::EngineLog::LogAssertion("LuaRpc pack table name not set");
    bridge::LuaStackGuard guard(L);
    lua_getglobal(L, m_strPackTableName.c_str());
    const bool isTable = lua_istable(L, -1);
    if (!isTable) engine::EngineLog::LogAssertion("LuaRpc pack table is not a table: " + m_strPackTableName);
    // Recorded even when the table is missing, so GetPackKey still covers it. The format stays
    // empty here because the compiled one lives in the closure.
    m_vecPackProtocols.push_back({name, signature, -1, rpc::RpcFormat()});
    if (!isTable) return;
    lua_pushlstring(L, name.data(), name.size());
    lua_pushinteger(L, id);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlstring(L, signature.data(), signature.size());
    pushFormat(L, signature);
    // The four upvalues are id, name, signature and compiled format; packAndSend reads the first
    // and the fourth by number, so their order must hold. The name pushed before them remains as
    // the table key.
    lua_pushcclosure(L, &LuaRpc::sendFunction, 4);
    lua_settable(L, -3);
}

void LuaRpc::AddUnPackProtocol(int id, const std::string& name, const std::string& signature) {
    (void)id;  // incoming protocols are numbered by registration order
    if (m_strUnPackTableName.empty()) engine::EngineLog::LogAssertion("LuaRpc unpack table name not set");
    // Index 0 is refused by UnPackProtocol, so a blank entry takes that slot and the first
    // registered protocol gets index 1.
    if (m_vecUnPackProtocols.empty()) m_vecUnPackProtocols.emplace_back();
    m_vecUnPackProtocols.push_back({name, signature, -1, rpc::RpcFormat(signature)});
}

uint32_t LuaRpc::GetPackKey() const { return fingerprint(m_vecPackProtocols); }
uint32_t LuaRpc::GetUnpackKey() const { return fingerprint(m_vecUnPackProtocols); }

int LuaRpc::sendFunction(lua_State* L) {
    LuaRpc* rpc = instance;
    if (rpc == nullptr) return luaL_error(L, "no remote-call codec");
    // A send that begins while another is still packing takes the next buffer, so the outer
    // payload is not overwritten. Buffers stay for reuse at the same depth.
    if (rpc->sendDepth == rpc->sendBuffers.size()) rpc->sendBuffers.emplace_back();
    resources::ByteBuffer& payload = rpc->sendBuffers[rpc->sendDepth++];
    char failure[160] = {};
    rpc->packAndSend(L, payload, failure, sizeof(failure));
    rpc->sendDepth -= 1;
    // luaL_error does not return, so it is raised only after the depth has been restored. The text
    // travels in a plain array, which needs no destructor.
    if (failure[0] != '\0') return luaL_error(L, "%s", failure);
    return 0;
}

void LuaRpc::packAndSend(lua_State* L, resources::ByteBuffer& payload, char* failure, size_t failureSize) {
    const int id = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
    const auto& format = *static_cast<const rpc::RpcFormat*>(lua_touserdata(L, lua_upvalueindex(4)));
    payload.Reset();
    payload.WriteUShort(static_cast<uint16_t>(id));
    // The first script argument is the connection number the call was meant for. If it is not the
    // current one, the call ends without sending and without an error.
    if (toConnId(lua_tonumber(L, 1)) != conn->GetConnId()) return;

    int position = 0;
    if (!rpc::serializeArguments(L, 2, format, payload, position)) {
        std::snprintf(failure, failureSize, "Rpc serialize error, param index: %d", position);
        return;
    }
    // The exception becomes text here, so that it does not pass through Lua's C frames;
    // sendFunction raises it as a script error.
    try {
        conn->SendMessage(payload, Clt2GateProtocol::eLuaPacket);
    } catch (const std::exception& e) {
        std::snprintf(failure, failureSize, "%s", e.what());
    }
}

int LuaRpc::UnPackProtocol(uint32_t connId, resources::ByteBuffer& buffer) {
    (void)connId;  // the current connection number is passed to the script
    bridge::LuaStackGuard guard(L);
    const uint16_t index = buffer.ReadUShort();
    if (index == 0 || index >= m_vecUnPackProtocols.size()) return unknownProtocol;
    LuaRpcProtocol& protocol = m_vecUnPackProtocols[index];
    if (!lua_checkstack(L, protocol.ParamCount() + 8))
        throw core::Exception("RpcError", "Rpc deserialize error, param index: 0");
    // The function is looked up on the first packet and then kept as a registry reference, so a
    // later replacement in the table is not noticed. A failed lookup leaves -1, and the next
    // packet tries again.
    if (protocol.m_uFuncID == -1) {
        lua_getglobal(L, m_strUnPackTableName.c_str());
        if (!lua_istable(L, -1)) return noUnpackTable;
        lua_pushlstring(L, protocol.m_strPtlName.data(), protocol.m_strPtlName.size());
        lua_rawget(L, -2);
        if (!lua_isfunction(L, -1)) return noFunction;
        protocol.m_uFuncID = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    bridge::TarvixState* state = bridge::TarvixState::get(L);
    // The error handler has to lie below the function and its arguments, since lua_pcall takes it
    // by stack index; 0 means none.
    const int handler = state != nullptr ? state->pushErrorHandler(L) : 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, protocol.m_uFuncID);
    if (!lua_isfunction(L, -1)) return notAFunction;
    const int function = lua_gettop(L);
    lua_pushnumber(L, conn->GetConnId());
    int position = 0;
    // Throws before the call, so the script never runs with only part of its arguments.
    if (!rpc::deserializeArguments(L, protocol.format, buffer, position))
        throw core::Exception("RpcError", "Rpc deserialize error, param index: " + std::to_string(position));
    // Everything above the function is an argument: with the function at 5 and two decoded values
    // the top is 8, which gives three, the connection number included.
    if (lua_pcall(L, lua_gettop(L) - function, 0, handler) != 0) {
        engine::EngineLog::LogError("Call RPC " + m_strUnPackTableName + "." + protocol.m_strPtlName +
                                    " error. param " + protocol.m_strParamInfo + "\n");
        return scriptError;
    }
    return called;
}

}  // namespace tarvix::net
