// RpcCodec: the per-field encodings of the remote-call payload, run over a compiled signature.
#include "net/rpc/RpcCodec.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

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

// Values in range take one test; the rest (and NaN) saturate.
[[gnu::always_inline]] inline uint32_t numberBits(ELuaPackType type, double v) {
    if (type == ELuaPackType::eUInt) {
        if (v >= 0 && v <= 4294967295.0) return static_cast<uint32_t>(v);
        if (v > 0) return 0xFFFFFFFFu;
    } else if (v >= -2147483648.0 && v <= 2147483647.0) {
        return static_cast<uint32_t>(static_cast<int32_t>(v));
    }
    return static_cast<uint32_t>(saturatingInt32(v));
}

// Pushes a number of `width` bytes read by `read`; false when the bytes are missing.
template <class Read>
bool pushNumber(lua_State* L, ByteBuffer& in, int width, Read read) {
    if (in.UnReadCount() < width) return false;
    lua_pushnumber(L, read());
    return true;
}

// A stack height a group reads itself.
constexpr int kUnknownTop = -1;

// Restores the stack height when it goes out of scope.
struct TopKeeper {
    lua_State* L;
    int top;
    ~TopKeeper() { lua_settop(L, top); }
};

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

bool serializeGroup(lua_State* L, int idx, int top, const RpcFormat& format, const RpcField& group,
                    ByteBuffer& out, int& position);
bool serializeOther(lua_State* L, int idx, const RpcField& field, ByteBuffer& out);

// Stores `v` least significant byte first.
template <class T>
uint8_t* storeLittleEndian(uint8_t* at, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &v, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof v; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    return at + sizeof v;
}

// Loads a `T` stored least significant byte first.
template <class T>
T loadLittleEndian(const uint8_t* at) {
    T v{};
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, at, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof v; ++i) v |= static_cast<T>(T{at[i]} << (8 * i));
    }
    return v;
}

// Passes the wire form of the script value `v` for a number field's `encoding` to `put` (one
// unsigned integer of the field's width).
template <class Put>
[[gnu::always_inline]] inline void numberWire(int8_t encoding, double v, Put&& put) {
    switch (static_cast<ELuaPackType>(encoding)) {
        case ELuaPackType::eByte:
            put(static_cast<uint8_t>(numberBits(ELuaPackType::eByte, v)));
            break;
        case ELuaPackType::eUShort:
            put(static_cast<uint16_t>(numberBits(ELuaPackType::eUShort, v)));
            break;
        case ELuaPackType::eUInt:
            put(numberBits(ELuaPackType::eUInt, v));
            break;
        case ELuaPackType::eInt:
            put(numberBits(ELuaPackType::eInt, v));
            break;
        default:  // eDouble
            put(std::bit_cast<uint64_t>(v));
            break;
    }
}

// The script value of number field `code` stored at `at`.
[[gnu::always_inline]] inline double numberValue(char code, const uint8_t* at) {
    switch (code) {
        case 'C':
            return at[0];
        case 'c':
            return static_cast<int8_t>(at[0]);
        case 'H':
            return loadLittleEndian<uint16_t>(at);
        case 'h':
            return static_cast<int16_t>(loadLittleEndian<uint16_t>(at));
        case 'I':
            return loadLittleEndian<uint32_t>(at);
        case 'i':
            return static_cast<int32_t>(loadLittleEndian<uint32_t>(at));
        default:  // 'd'
            return std::bit_cast<double>(loadLittleEndian<uint64_t>(at));
    }
}

// Writes one number field.
[[gnu::always_inline]] inline void serializeNumber(lua_State* L, int idx, int8_t encoding, ByteBuffer& out) {
    numberWire(encoding, lua_tonumber(L, idx), [&](auto bits) {
        if constexpr (sizeof bits == 1) out.WriteByte(bits);
        if constexpr (sizeof bits == 2) out.WriteUShort(bits);
        if constexpr (sizeof bits == 4) out.WriteUInt(bits);
        if constexpr (sizeof bits == 8) out.WriteULong(bits);
    });
}

// Writes a run of number fields, the values from stack index `idx` on, into room made once for all
// of them (numbers always fit: they saturate).
[[gnu::always_inline]] inline void serializeNumbers(lua_State* L, int idx, std::span<const RpcField> run,
                                                    int32_t bytes, ByteBuffer& out) {
    out.requireSpace(bytes);
    uint8_t* at = out.data() + out.WritePosition();
    for (const RpcField& field : run)
        numberWire(field.encoding, lua_tonumber(L, idx++),
                   [&](auto bits) { at = storeLittleEndian(at, bits); });
    out.WritePosition(out.WritePosition() + bytes);
}

// Writes the values from stack index `idx` on by the fields of `list`: runs of numbers at once,
// strings inline (a call per field costs as much as the field), groups through serializeGroup, the
// rest through serializeOther.
// `top` is the stack height, above which groups push their elements (kUnknownTop: not yet read).
[[gnu::always_inline]] inline bool serializeList(lua_State* L, int idx, int top, const RpcFormat& format,
                                                 std::span<const RpcField> list, ByteBuffer& out,
                                                 int& position) {
    for (size_t i = 0; i < list.size();) {
        const RpcField& field = list[i];
        if (field.numberRun > 1) {
            serializeNumbers(L, idx, list.subspan(i, static_cast<size_t>(field.numberRun)), field.runBytes,
                             out);
            idx += field.numberRun;
            i += static_cast<size_t>(field.numberRun);
            continue;
        }
        if (field.numberRun == 1) {
            serializeNumber(L, idx, field.encoding, out);
        } else if (field.code == 's' || field.code == 'S') {
            if (!serializeString(L, idx, field.code == 'S', out)) return position = field.position, false;
        } else if (isGroup(field.code)) {
            position = field.position;  // an element's failure names its own field
            if (!serializeGroup(L, idx, top, format, field, out, position)) return false;
        } else if (!serializeOther(L, idx, field, out)) {
            return position = field.position, false;
        }
        ++idx;
        ++i;
    }
    return true;
}

// A failure inside an element leaves the position of the field that failed; the group's own checks
// leave the group's (set by the caller). An invalid group fails after its count. Each element is
// pushed above `top`, the stack height, and taken off again.
bool serializeGroup(lua_State* L, int idx, int top, const RpcFormat& format, const RpcField& group,
                    ByteBuffer& out, int& position) {
    if (lua_type(L, idx) != LUA_TTABLE) return false;
    const bool wide = group.code == 'T';
    const size_t count = lua_objlen(L, idx);
    if (count > (wide ? 65535u : 255u)) return false;
    if (wide) {
        out.WriteUShort(static_cast<uint16_t>(count));
    } else {
        out.WriteByte(static_cast<uint8_t>(count));
    }
    if (!group.valid) return false;
    if (top == kUnknownTop) top = lua_gettop(L);
    // No check of the stack here: serializeArguments made room for the signature's length, and the
    // groups open at any time push at most their field counts plus one each, fewer than their
    // characters.
    const std::span<const RpcField> fields = format.fieldsOf(group);
    const int fieldCount = group.fieldCount;
    const int element = top + 1;  // where each element lands
    const int last = static_cast<int>(count);
    if (fieldCount == 1 && fields[0].numberRun == 1) {
        // Elements that are plain numbers: nothing in them can fail.
        const int8_t encoding = fields[0].encoding;
        for (int i = 1; i <= last; ++i) {
            lua_rawgeti(L, idx, i);
            serializeNumber(L, element, encoding, out);
            lua_settop(L, top);
        }
        return true;
    }
    for (int i = 1; i <= last; ++i) {
        lua_rawgeti(L, idx, i);
        bool written;
        if (fieldCount == 1) {
            written = serializeList(L, element, element, format, fields, out, position);
        } else {
            written = lua_type(L, element) == LUA_TTABLE;
            if (written) {
                for (int field = 1; field <= fieldCount; ++field) lua_rawgeti(L, element, field);
                written = serializeList(L, element + 1, element + fieldCount, format, fields, out, position);
            }
        }
        lua_settop(L, top);
        if (!written) return false;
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

// Writes the value at `idx` by a boolean or message field (false for any other field).
bool serializeOther(lua_State* L, int idx, const RpcField& field, ByteBuffer& out) {
    switch (field.code) {
        case 'b':
            if (!lua_isboolean(L, idx)) return false;
            out.WriteByte(lua_toboolean(L, idx) ? 1 : 0);
            return true;
        case 'P':
        case 'p':
            return serializeMessage(L, idx, out);
        default:
            return false;
    }
}

[[gnu::always_inline]] inline bool deserializeString(lua_State* L, bool wide, ByteBuffer& in) {
    if (in.UnReadCount() < (wide ? 2 : 1)) return false;
    const int length = wide ? in.ReadUShort() : in.ReadByte();
    if (in.UnReadCount() < length) return false;
    lua_pushlstring(L, reinterpret_cast<const char*>(in.unread().data()), static_cast<size_t>(length));
    in.ReadPosition(in.ReadPosition() + length);
    return true;
}

bool deserializeOther(lua_State* L, const RpcFormat& format, const RpcField& field, ByteBuffer& in,
                      int& position);

// Numbers and strings are pushed here, inlined into the loops over the fields; the rest goes to
// deserializeOther.
[[gnu::always_inline]] inline bool deserializeField(lua_State* L, const RpcFormat& format,
                                                    const RpcField& field, ByteBuffer& in, int& position) {
    bool pushed;
    switch (field.code) {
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
            pushed = deserializeString(L, field.code == 'S', in);
            break;
        default:
            return deserializeOther(L, format, field, in, position);
    }
    if (!pushed) position = field.position;
    return pushed;
}

bool deserializeGroup(lua_State* L, const RpcFormat& format, const RpcField& group, ByteBuffer& in,
                      int& position) {
    const bool wide = group.code == 'T';
    if (in.UnReadCount() < (wide ? 2 : 1)) return false;
    const int count = wide ? in.ReadUShort() : in.ReadByte();
    if (!group.valid || !lua_checkstack(L, 4)) return false;
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        if (group.fieldCount == 1) {
            if (!deserializeField(L, format, format.fieldsOf(group)[0], in, position)) return false;
        } else {
            lua_createtable(L, group.fieldCount, 0);
            int slot = 0;
            for (const RpcField& field : format.fieldsOf(group)) {
                if (!deserializeField(L, format, field, in, position)) return false;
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
bool deserializeOther(lua_State* L, const RpcFormat& format, const RpcField& field, ByteBuffer& in,
                      int& position) {
    bool pushed = false;
    switch (field.code) {
        case 'b':
            pushed = in.UnReadCount() >= 1;
            if (pushed) lua_pushboolean(L, in.ReadByte() != 0);
            break;
        case 't':
        case 'T':
            position = field.position;  // an element's failure names its own field
            return deserializeGroup(L, format, field, in, position);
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
    if (!serializeList(L, firstArg, kUnknownTop, format, format.fields(), out, position)) return false;
    position = format.length();
    return true;
}

bool deserializeArguments(lua_State* L, const RpcFormat& format, ByteBuffer& in, int& position) {
    if (!lua_checkstack(L, format.length() + 8)) return position = 0, false;
    const std::span<const RpcField> fields = format.fields();
    for (size_t i = 0; i < fields.size();) {
        const RpcField& field = fields[i];
        if (field.numberRun > 1 && in.UnReadCount() >= field.runBytes) {
            // The whole run is there: no field of it can fail.
            const uint8_t* at = in.data() + in.ReadPosition();
            for (const RpcField& number : fields.subspan(i, static_cast<size_t>(field.numberRun))) {
                lua_pushnumber(L, numberValue(number.code, at));
                at += numberSize(static_cast<ELuaPackType>(numberType(number.code)));
            }
            in.ReadPosition(in.ReadPosition() + field.runBytes);
            i += static_cast<size_t>(field.numberRun);
            continue;
        }
        if (!deserializeField(L, format, field, in, position)) return false;
        ++i;
    }
    position = format.length();
    return true;
}

}  // namespace tarvix::net::rpc
