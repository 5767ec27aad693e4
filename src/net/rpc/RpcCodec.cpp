// RpcCodec: the per-field encodings of the remote-call payload, run over a compiled signature.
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

// The fields of the format being run: a field is named by its index, a group's fields follow it.
using Fields = const RpcField*;

// A string or a number (as its text); lua_tolstring yields null for every other type.
[[gnu::always_inline]] inline bool serializeString(lua_State* L, int idx, bool wide, ByteBuffer& out) {
    size_t length = 0;
    const char* text = lua_tolstring(L, idx, &length);
    if (text == nullptr || length > (wide ? 65535u : 255u)) return false;
    if (wide) {
        out.WriteUShort(static_cast<uint16_t>(length));
    } else {
        out.WriteByte(static_cast<uint8_t>(length));
    }
    out.WriteBytes({reinterpret_cast<const uint8_t*>(text), length});
    return true;
}

bool serializeOther(lua_State* L, int idx, Fields fields, int32_t at, ByteBuffer& out, int& position);

// Numbers and strings are written here, inlined into the loops over the fields (a call per field
// costs as much as the field); the rest goes to serializeOther.
[[gnu::always_inline]] inline bool serializeField(lua_State* L, int idx, Fields fields, int32_t at,
                                                  ByteBuffer& out, int& position) {
    switch (fields[at].code) {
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
        case 's':
        case 'S':
            if (serializeString(L, idx, fields[at].code == 'S', out)) return true;
            position = fields[at].position;
            return false;
        default:
            return serializeOther(L, idx, fields, at, out, position);
    }
}

// A failure inside an element leaves the position of the field that failed; the group's own checks
// leave it to the caller (the group's position). An invalid group fails after its count.
bool serializeGroup(lua_State* L, int idx, Fields fields, int32_t at, ByteBuffer& out, int& position) {
    const RpcField& group = fields[at];
    if (!lua_istable(L, idx)) return false;
    const bool wide = group.code == 'T';
    const size_t count = lua_objlen(L, idx);
    if (count > (wide ? 65535u : 255u)) return false;
    if (wide) {
        out.WriteUShort(static_cast<uint16_t>(count));
    } else {
        out.WriteByte(static_cast<uint8_t>(count));
    }
    if (!group.valid || !lua_checkstack(L, group.fieldCount + 2)) return false;
    TopKeeper keep{L, lua_gettop(L)};
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, idx, static_cast<int>(i));
        const int element = lua_gettop(L);
        if (group.fieldCount == 1) {
            if (!serializeField(L, element, fields, at + 1, out, position)) return false;
        } else {
            if (!lua_istable(L, element)) return false;
            for (int field = 1; field <= group.fieldCount; ++field) lua_rawgeti(L, element, field);
            int slot = element;
            for (int32_t field = at + 1; field < group.next; field = fields[field].next)
                if (!serializeField(L, ++slot, fields, field, out, position)) return false;
        }
        lua_settop(L, element - 1);
    }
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

// Writes the value at `idx` by a field that is neither a number nor a string; on failure `position`
// names the field that failed.
bool serializeOther(lua_State* L, int idx, Fields fields, int32_t at, ByteBuffer& out, int& position) {
    const RpcField& field = fields[at];
    bool written = false;
    switch (field.code) {
        case 'b':
            written = lua_isboolean(L, idx);
            if (written) out.WriteByte(lua_toboolean(L, idx) ? 1 : 0);
            break;
        case 't':
        case 'T':
            position = field.position;  // an element's failure names its own field
            return serializeGroup(L, idx, fields, at, out, position);
        case 'P':
        case 'p':
            written = serializeMessage(L, idx, out);
            break;
        default:
            break;
    }
    if (!written) position = field.position;
    return written;
}

[[gnu::always_inline]] inline bool deserializeString(lua_State* L, bool wide, ByteBuffer& in) {
    if (in.UnReadCount() < (wide ? 2 : 1)) return false;
    const int length = wide ? in.ReadUShort() : in.ReadByte();
    if (in.UnReadCount() < length) return false;
    lua_pushlstring(L, reinterpret_cast<const char*>(in.unread().data()), static_cast<size_t>(length));
    in.ReadPosition(in.ReadPosition() + length);
    return true;
}

bool deserializeOther(lua_State* L, Fields fields, int32_t at, ByteBuffer& in, int& position);

// Numbers and strings are pushed here, inlined into the loops over the fields; the rest goes to
// deserializeOther.
[[gnu::always_inline]] inline bool deserializeField(lua_State* L, Fields fields, int32_t at, ByteBuffer& in,
                                                    int& position) {
    bool pushed;
    switch (fields[at].code) {
        case 'C':
            pushed = pushNumber(L, in, 1, [&] { return double(in.ReadByte()); });
            break;
        case 'c':
            pushed = pushNumber(L, in, 1, [&] { return double(static_cast<int8_t>(in.ReadByte())); });
            break;
        case 'H':
            pushed = pushNumber(L, in, 2, [&] { return double(in.ReadUShort()); });
            break;
        case 'h':
            pushed = pushNumber(L, in, 2, [&] { return double(in.ReadShort()); });
            break;
        case 'I':
            pushed = pushNumber(L, in, 4, [&] { return double(in.ReadUInt()); });
            break;
        case 'i':
            pushed = pushNumber(L, in, 4, [&] { return double(in.ReadInt()); });
            break;
        case 'd':
            pushed = pushNumber(L, in, 8, [&] { return in.ReadDouble(); });
            break;
        case 's':
        case 'S':
            pushed = deserializeString(L, fields[at].code == 'S', in);
            break;
        default:
            return deserializeOther(L, fields, at, in, position);
    }
    if (!pushed) position = fields[at].position;
    return pushed;
}

bool deserializeGroup(lua_State* L, Fields fields, int32_t at, ByteBuffer& in, int& position) {
    const RpcField& group = fields[at];
    const bool wide = group.code == 'T';
    if (in.UnReadCount() < (wide ? 2 : 1)) return false;
    const int count = wide ? in.ReadUShort() : in.ReadByte();
    if (!group.valid || !lua_checkstack(L, 4)) return false;
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        if (group.fieldCount == 1) {
            if (!deserializeField(L, fields, at + 1, in, position)) return false;
        } else {
            lua_createtable(L, group.fieldCount, 0);
            int slot = 0;
            for (int32_t field = at + 1; field < group.next; field = fields[field].next) {
                if (!deserializeField(L, fields, field, in, position)) return false;
                lua_rawseti(L, -2, ++slot);
            }
        }
        lua_rawseti(L, -2, i);
    }
    return true;
}

bool deserializeMessage(lua_State* L, ByteBuffer& in) {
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

// Pushes one value by a field that is neither a number nor a string; on failure `position` names the
// field that failed.
bool deserializeOther(lua_State* L, Fields fields, int32_t at, ByteBuffer& in, int& position) {
    const RpcField& field = fields[at];
    bool pushed = false;
    switch (field.code) {
        case 'b':
            pushed = in.UnReadCount() >= 1;
            if (pushed) lua_pushboolean(L, in.ReadByte() != 0);
            break;
        case 't':
        case 'T':
            position = field.position;  // an element's failure names its own field
            return deserializeGroup(L, fields, at, in, position);
        case 'P':
        case 'p':
            pushed = deserializeMessage(L, in);
            break;
        default:
            break;
    }
    if (!pushed) position = field.position;
    return pushed;
}

}  // namespace

bool serializeArguments(lua_State* L, int firstArg, const RpcFormat& format, ByteBuffer& out, int& position) {
    // Plain values are read in place; groups and messages restore the stack themselves.
    if (!lua_checkstack(L, format.length() + 8)) return position = 0, false;
    const Fields fields = format.fields().data();
    const int32_t count = static_cast<int32_t>(format.fields().size());
    int arg = firstArg;
    for (int32_t at = 0; at < count; at = fields[at].next)
        if (!serializeField(L, arg++, fields, at, out, position)) return false;
    position = format.length();
    return true;
}

bool deserializeArguments(lua_State* L, const RpcFormat& format, ByteBuffer& in, int& position) {
    if (!lua_checkstack(L, format.length() + 8)) return position = 0, false;
    const Fields fields = format.fields().data();
    const int32_t count = static_cast<int32_t>(format.fields().size());
    for (int32_t at = 0; at < count; at = fields[at].next)
        if (!deserializeField(L, fields, at, in, position)) return false;
    position = format.length();
    return true;
}

}  // namespace tarvix::net::rpc
