// RpcCodec: the per-character encodings of the remote-call payload.
#include "net/rpc/RpcCodec.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "net/rpc/RpcSignature.hpp"

namespace tarvix::net::rpc {
namespace {

using resources::ByteBuffer;

int32_t saturatingInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

uint32_t numberBits(ELuaPackType type, double v) {
    if (type == ELuaPackType::eUInt && v >= 0)
        return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    return static_cast<uint32_t>(saturatingInt32(v));
}

// Pushes a number of `width` bytes read by `read`; false when the bytes are missing.
template <class Read>
bool pushNumber(lua_State* L, ByteBuffer& in, int width, Read read) {
    if (in.UnReadCount() < width) return false;
    lua_pushnumber(L, read());
    return true;
}

// Restores the stack height when it goes out of scope.
struct TopKeeper {
    lua_State* L;
    int top;
    ~TopKeeper() { lua_settop(L, top); }
};

bool serializeValue(lua_State* L, int idx, std::string_view sig, int& pos, ByteBuffer& out);

bool serializeString(lua_State* L, int idx, bool wide, ByteBuffer& out) {
    const int type = lua_type(L, idx);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, idx, &length);
    if (length > (wide ? 65535u : 255u)) return false;
    if (wide) {
        out.WriteUShort(static_cast<uint16_t>(length));
    } else {
        out.WriteByte(static_cast<uint8_t>(length));
    }
    out.WriteBytes({reinterpret_cast<const uint8_t*>(text), length});
    return true;
}

bool serializeGroup(lua_State* L, int idx, std::string_view sig, int& pos, ByteBuffer& out) {
    if (!lua_istable(L, idx)) return false;
    const bool wide = sig[pos] == 'T';
    const size_t count = lua_objlen(L, idx);
    if (count > (wide ? 65535u : 255u)) return false;
    if (wide) {
        out.WriteUShort(static_cast<uint16_t>(count));
    } else {
        out.WriteByte(static_cast<uint8_t>(count));
    }
    int fields = 0;
    const int end = CheckTableParam(sig, pos, &fields);
    if (end < 0) return false;
    if (!lua_checkstack(L, fields + 2)) return false;
    TopKeeper keep{L, lua_gettop(L)};
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, idx, static_cast<int>(i));
        const int element = lua_gettop(L);
        int p = pos + 2;
        if (fields == 1) {
            if (!serializeValue(L, element, sig, p, out)) return pos = p, false;
        } else {
            if (!lua_istable(L, element)) return false;
            for (int field = 1; field <= fields; ++field) lua_rawgeti(L, element, field);
            for (int field = 1; p < end; ++p, ++field)
                if (!serializeValue(L, element + field, sig, p, out)) return pos = p, false;
        }
        lua_settop(L, element - 1);
    }
    pos = end;
    return true;
}

bool serializeMessage(lua_State* L, int idx, ByteBuffer& out) {
    if (!lua_istable(L, idx) || !lua_checkstack(L, 6)) return false;
    TopKeeper keep{L, lua_gettop(L)};
    lua_getglobal(L, "protobuf");
    if (!lua_istable(L, -1)) return false;
    lua_getfield(L, -1, "encode");
    if (!lua_isfunction(L, -1)) return false;
    lua_pushnil(L);
    if (lua_next(L, idx) == 0) return false;  // the message name and its table
    const int name = lua_gettop(L) - 1;
    if (lua_type(L, name) != LUA_TSTRING || !lua_istable(L, name + 1)) return false;
    lua_pushvalue(L, name - 1);
    lua_pushvalue(L, name);
    lua_pushvalue(L, name + 1);
    if (lua_pcall(L, 2, 1, 0) != 0 || lua_type(L, -1) != LUA_TSTRING) return false;
    size_t nameLength = 0, dataLength = 0;
    const char* nameText = lua_tolstring(L, name, &nameLength);
    const char* data = lua_tolstring(L, -1, &dataLength);
    if (nameLength > 255 || dataLength > 65535) return false;
    out.WriteByte(static_cast<uint8_t>(nameLength));
    out.WriteUShort(static_cast<uint16_t>(dataLength));
    out.WriteBytes({reinterpret_cast<const uint8_t*>(nameText), nameLength});
    out.WriteBytes({reinterpret_cast<const uint8_t*>(data), dataLength});
    return true;
}

bool serializeValue(lua_State* L, int idx, std::string_view sig, int& pos, ByteBuffer& out) {
    const char c = sig[pos];
    switch (c) {
        case 'C':
        case 'c':
            out.WriteByte(static_cast<uint8_t>(numberBits(ELuaPackType::eByte, lua_tonumber(L, idx))));
            return true;
        case 'H':
        case 'h':
            out.WriteUShort(static_cast<uint16_t>(numberBits(ELuaPackType::eUShort, lua_tonumber(L, idx))));
            return true;
        case 'I':
            out.WriteUInt(numberBits(ELuaPackType::eUInt, lua_tonumber(L, idx)));
            return true;
        case 'i':
            out.WriteUInt(numberBits(ELuaPackType::eInt, lua_tonumber(L, idx)));
            return true;
        case 'd':
            out.WriteDouble(lua_tonumber(L, idx));
            return true;
        case 'b':
            if (!lua_isboolean(L, idx)) return false;
            out.WriteByte(lua_toboolean(L, idx) ? 1 : 0);
            return true;
        case 's':
        case 'S':
            return serializeString(L, idx, c == 'S', out);
        case 't':
        case 'T':
            return serializeGroup(L, idx, sig, pos, out);
        case 'P':
        case 'p':
            return serializeMessage(L, idx, out);
        default:
            return false;
    }
}

bool deserializeValue(lua_State* L, std::string_view sig, int& pos, ByteBuffer& in);

bool deserializeGroup(lua_State* L, std::string_view sig, int& pos, ByteBuffer& in) {
    const bool wide = sig[pos] == 'T';
    if (in.UnReadCount() < (wide ? 2 : 1)) return false;
    const int count = wide ? in.ReadUShort() : in.ReadByte();
    int fields = 0;
    const int end = CheckTableParam(sig, pos, &fields);
    if (end < 0 || !lua_checkstack(L, 4)) return false;
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        int p = pos + 2;
        if (fields == 1) {
            if (!deserializeValue(L, sig, p, in)) return pos = p, false;
        } else {
            lua_createtable(L, fields, 0);
            for (int field = 1; p < end; ++p, ++field) {
                if (!deserializeValue(L, sig, p, in)) return pos = p, false;
                lua_rawseti(L, -2, field);
            }
        }
        lua_rawseti(L, -2, i);
    }
    pos = end;
    return true;
}

bool deserializeValue(lua_State* L, std::string_view sig, int& pos, ByteBuffer& in) {
    const char c = sig[pos];
    switch (c) {
        case 'C':
            return pushNumber(L, in, 1, [&] { return double(in.ReadByte()); });
        case 'c':
            return pushNumber(L, in, 1, [&] { return double(static_cast<int8_t>(in.ReadByte())); });
        case 'H':
            return pushNumber(L, in, 2, [&] { return double(in.ReadUShort()); });
        case 'h':
            return pushNumber(L, in, 2, [&] { return double(in.ReadShort()); });
        case 'I':
            return pushNumber(L, in, 4, [&] { return double(in.ReadUInt()); });
        case 'i':
            return pushNumber(L, in, 4, [&] { return double(in.ReadInt()); });
        case 'd':
            return pushNumber(L, in, 8, [&] { return in.ReadDouble(); });
        case 'b':
            if (in.UnReadCount() < 1) return false;
            lua_pushboolean(L, in.ReadByte() != 0);
            return true;
        case 's':
        case 'S': {
            const bool wide = c == 'S';
            if (in.UnReadCount() < (wide ? 2 : 1)) return false;
            const int length = wide ? in.ReadUShort() : in.ReadByte();
            if (in.UnReadCount() < length) return false;
            lua_pushlstring(L, reinterpret_cast<const char*>(in.unread().data()),
                            static_cast<size_t>(length));
            in.ReadPosition(in.ReadPosition() + length);
            return true;
        }
        case 't':
        case 'T':
            return deserializeGroup(L, sig, pos, in);
        case 'P':
        case 'p': {
            if (in.UnReadCount() < 3) return false;
            const int nameLength = in.ReadByte();
            const int dataLength = in.ReadUShort();
            if (in.UnReadCount() < nameLength + dataLength || !lua_checkstack(L, 3)) return false;
            const char* bytes = reinterpret_cast<const char*>(in.unread().data());
            lua_createtable(L, 0, 1);
            lua_pushlstring(L, bytes, static_cast<size_t>(nameLength));
            lua_pushlstring(L, bytes + nameLength, static_cast<size_t>(dataLength));
            lua_rawset(L, -3);
            in.ReadPosition(in.ReadPosition() + nameLength + dataLength);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool serializeArguments(lua_State* L, int firstArg, std::string_view signature, ByteBuffer& out,
                        int& position) {
    // Plain values are read in place; groups and messages restore the stack themselves.
    if (!lua_checkstack(L, static_cast<int>(signature.size()) + 8)) return position = 0, false;
    int arg = firstArg;
    for (position = 0; position < static_cast<int>(signature.size()); ++position) {
        if (signature[position] == '}') continue;
        if (!serializeValue(L, arg, signature, position, out)) return false;
        ++arg;
    }
    return true;
}

bool deserializeArguments(lua_State* L, std::string_view signature, ByteBuffer& in, int& position) {
    if (!lua_checkstack(L, static_cast<int>(signature.size()) + 8)) return position = 0, false;
    for (position = 0; position < static_cast<int>(signature.size()); ++position) {
        if (signature[position] == '}') continue;
        if (!deserializeValue(L, signature, position, in)) return false;
    }
    return true;
}

}  // namespace tarvix::net::rpc
