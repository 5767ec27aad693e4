// ByteArrayScript: the declaration of ByteArray's script members.
#include "bridge/server/ByteArrayScript.hpp"

#include <string>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/ByteArray.hpp"

namespace tarvix::bridge {

namespace {

using Bytes = ByteArray::Bytes;

// Bound in place of the member because that one takes a string_view, while this takes a
// std::string reference. The buffer comes first, as the object the method is called on. The view
// lasts for the whole call, and WriteString copies the bytes before it returns.
void writeString(ByteArray& buffer, const std::string& text) { buffer.WriteString(text); }

}  // namespace

// Reached through the openByteArray hook that TarvixSvr installs, so the class is not part of the
// binder lists. The quoted names are what scripts call; renaming one breaks scripts even though
// the C++ still compiles.
void ByteArrayScript::reg(lua_State* L) {
    // One chained expression declares the whole class and has to finish with end. SetData needs
    // the overload casts because its plain address would be ambiguous between the two signatures.
    // Length is given a getter alone, while Position also has a setter, which fails on a negative
    // value. Scripts can construct a buffer with no argument, or over an existing byte array,
    // which is then shared until a write outgrows it.
    ClassBinder<ByteArray>(L, "Tarvix.ByteArray")
        .method<"SetData", overload<void(core::Ref<Bytes>)>(&ByteArray::SetData),
                overload<void(core::Ref<Bytes>, int32_t, int32_t)>(&ByteArray::SetData)>()
        .method<"Clear", &ByteArray::Clear>()
        .method<"GetData", &ByteArray::GetData>()
        .method<"ReadBool", &ByteArray::ReadBool>()
        .method<"ReadByte", &ByteArray::ReadByte>()
        .method<"ReadUChar", &ByteArray::ReadUChar>()
        .method<"ReadSByte", &ByteArray::ReadSByte>()
        .method<"ReadChar", &ByteArray::ReadChar>()
        .method<"ReadInt16", &ByteArray::ReadInt16>()
        .method<"ReadShort", &ByteArray::ReadShort>()
        .method<"ReadUInt16", &ByteArray::ReadUInt16>()
        .method<"ReadUShort", &ByteArray::ReadUShort>()
        .method<"ReadInt", &ByteArray::ReadInt>()
        .method<"ReadUInt", &ByteArray::ReadUInt>()
        .method<"ReadInt64", &ByteArray::ReadInt64>()
        .method<"ReadUInt64", &ByteArray::ReadUInt64>()
        .method<"ReadFloat", &ByteArray::ReadFloat>()
        .method<"ReadDouble", &ByteArray::ReadDouble>()
        .method<"ReadInt48", &ByteArray::ReadInt48>()
        .method<"ReadInt48L", &ByteArray::ReadInt48L>()
        .method<"ReadVarInt", &ByteArray::ReadVarInt>()
        .method<"ReadString", &ByteArray::ReadString>()
        .method<"ReadBytes", &ByteArray::ReadBytes>()
        .method<"ReadByteArray", &ByteArray::ReadByteArray>()
        .method<"Read", &ByteArray::Read>()
        .method<"WriteBool", &ByteArray::WriteBool>()
        .method<"WriteByte", &ByteArray::WriteByte>()
        .method<"WriteUChar", &ByteArray::WriteUChar>()
        .method<"WriteSByte", &ByteArray::WriteSByte>()
        .method<"WriteChar", &ByteArray::WriteChar>()
        .method<"WriteShort", &ByteArray::WriteShort>()
        .method<"WriteUShort", &ByteArray::WriteUShort>()
        .method<"WriteInt", &ByteArray::WriteInt>()
        .method<"WriteUInt", &ByteArray::WriteUInt>()
        .method<"WriteInt64", &ByteArray::WriteInt64>()
        .method<"WriteFloat", &ByteArray::WriteFloat>()
        .method<"WriteNum", &ByteArray::WriteNum>()
        .method<"WriteInt48", &ByteArray::WriteInt48>()
        .method<"WriteVarInt", &ByteArray::WriteVarInt>()
        .method<"WriteString", &writeString>()
        .method<"WriteBytes", &ByteArray::WriteBytes>()
        .method<"WriteByteArray", &ByteArray::WriteByteArray>()
        .property<"Length", &ByteArray::Length>()
        .property<"Position", &ByteArray::Position, &ByteArray::SetPosition>()
        .constructor<&construct<ByteArray>, &construct<ByteArray, core::Ref<Bytes>>>()
        .end();
}

}  // namespace tarvix::bridge
