// RpcSignature: the characters of a remote-call parameter signature and the group check.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::net::rpc {

// Number codecs, indexed as the script-visible ELuaPackType.
enum class ELuaPackType : int32_t { eByte = 0, eSByte, eUShort, eShort, eUInt, eInt, eDouble };

// The number type of a signature character, or -1 for a character that is not a number.
int numberType(char c);
// Byte size of a number type.
int numberSize(ELuaPackType type);
// A character allowed as a plain field of a group.
bool isGroupField(char c);
bool isGroup(char c);

// Checks the group whose 't' or 'T' is at `position`: its '{', at least one field, and its '}'.
// The position of that '}', or -1 for an invalid group. `fieldCount` receives the number of fields.
int CheckTableParam(std::string_view signature, int position, int* fieldCount = nullptr);
// The position after the field at `position` (a group counts as one field up to its '}'); -1 when invalid.
int nextField(std::string_view signature, int position);

}  // namespace tarvix::net::rpc
