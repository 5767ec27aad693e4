// LuaRpc: the remote-call layer between the scripts and the packet frames.
//
// Outgoing protocols are native closures in a script table; calling one with the connection number
// and the values packs them by the protocol's signature (compiled once, kept in a fourth upvalue
// after the id, name and signature) and sends the message. Incoming payloads
// name their protocol by its position in the registration order, from 1. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <lua.hpp>
#include <string>
#include <vector>

#include "net/rpc/RpcFormat.hpp"
#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

class GameConnection;

struct LuaRpcProtocol {
    std::string m_strPtlName;    // protocol and script function name
    std::string m_strParamInfo;  // parameter signature
    int m_uFuncID = -1;          // registry reference of the receiving function, -1 until resolved
    rpc::RpcFormat format;       // incoming protocols: the signature compiled (outgoing: in the closure)

    const std::string& Name() const { return m_strPtlName; }
    const std::string& ParamInfo() const { return m_strParamInfo; }
    int ParamCount() const { return static_cast<int>(m_strParamInfo.size()); }
};

class LuaRpc {
public:
    // Codes of UnPackProtocol.
    static constexpr int called = 0;
    static constexpr int unknownProtocol = -1;
    static constexpr int noUnpackTable = -2;
    static constexpr int noFunction = -3;
    static constexpr int notAFunction = -4;
    static constexpr int scriptError = -6;

    explicit LuaRpc(lua_State* L, GameConnection* connection = nullptr);
    ~LuaRpc();
    LuaRpc(const LuaRpc&) = delete;
    LuaRpc& operator=(const LuaRpc&) = delete;

    // The single client-to-logic codec; logs an assertion and yields null while none is set.
    static LuaRpc* CltLogicLuaRpc();
    // Stores the single codec (the script host does this once over the main state).
    static void SetCltLogicLuaRpc(LuaRpc* rpc);

    const std::string& PackTableName() const { return m_strPackTableName; }
    void PackTableName(const std::string& name);
    const std::string& UnPackTableName() const { return m_strUnPackTableName; }
    void UnPackTableName(const std::string& name);

    void AddPackProtocol(int id, const std::string& name, const std::string& signature);
    void AddUnPackProtocol(int id, const std::string& name, const std::string& signature);
    uint32_t GetPackKey() const;
    uint32_t GetUnpackKey() const;

    // Decodes one payload and calls its receiving function; a code above. An undecodable payload
    // throws core::Exception "Rpc deserialize error, param index: N" without calling the script.
    int UnPackProtocol(uint32_t connId, resources::ByteBuffer& buffer);

    lua_State* state() const { return L; }
    // The payload of the last send call not nested in another one (scrambled once it was sent).
    const resources::ByteBuffer& payload() const { return sendBuffers.front(); }
    GameConnection& connection() const { return *conn; }
    const std::vector<LuaRpcProtocol>& packProtocols() const { return m_vecPackProtocols; }
    const std::vector<LuaRpcProtocol>& unPackProtocols() const { return m_vecUnPackProtocols; }

private:
    static int sendFunction(lua_State* L);
    // Packs the call's arguments into `payload` and sends it; a failure text goes to `failure`.
    void packAndSend(lua_State* L, resources::ByteBuffer& payload, char* failure, size_t failureSize);
    void setTableName(std::string& field, const std::string& name);

    // Payloads being packed, by nesting depth: a send function called from inside protobuf.encode
    // packs into the next one and leaves the outer payload intact. A deque keeps them in place.
    std::deque<resources::ByteBuffer> sendBuffers{1};
    size_t sendDepth = 0;  // send functions running
    lua_State* L;          // the main script state
    GameConnection* conn;  // where messages go
    std::vector<LuaRpcProtocol> m_vecPackProtocols;
    std::vector<LuaRpcProtocol> m_vecUnPackProtocols;  // entry 0 is an empty placeholder
    std::string m_strPackTableName;
    std::string m_strUnPackTableName;
};

}  // namespace tarvix::net
