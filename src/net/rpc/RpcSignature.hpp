// RpcSignature: the characters of a remote-call parameter signature and the group check.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::net::rpc {

// Number codecs, indexed as the script-visible ELuaPackType.
enum class ELuaPackType : int32_t { eByte = 0, eSByte, eUShort, eShort, eUInt, eInt, eDouble };

// The number type of a signature character, or -1 for a character that is not a number.
inline int numberType(char c) {
    switch (c) {
        case 'C':
            return 0;
        case 'c':
            return 1;
        case 'H':
            return 2;
        case 'h':
            return 3;
        case 'I':
            return 4;
        case 'i':
            return 5;
        case 'd':
            return 6;
        default:
            return -1;
    }
}
// Byte size of a number type.
inline int numberSize(ELuaPackType type) {
    constexpr int sizes[] = {1, 1, 2, 2, 4, 4, 8};
    return sizes[static_cast<int>(type)];
}
// A character allowed as a plain field of a group.
inline bool isGroupField(char c) { return numberType(c) >= 0 || c == 'b' || c == 's' || c == 'S'; }
inline bool isGroup(char c) { return c == 't' || c == 'T'; }

// Checks the group whose 't' or 'T' is at `position`: its '{', at least one field, and its '}'.
// The position of that '}', or -1 for an invalid group. `fieldCount` receives the number of fields.
int CheckTableParam(std::string_view signature, int position, int* fieldCount = nullptr);

}  // namespace tarvix::net::rpc
