// RpcFormat: a remote-call parameter signature compiled once into the list of its fields.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvix::net::rpc {

// One field of a signature: a plain value, or a group followed by the fields of one element.
struct RpcField {
    char code = 0;           // the signature character
    bool valid = true;       // false: an unknown character, or a group that is not well formed
    int32_t position = 0;    // the character's position in the signature
    int32_t fieldCount = 0;  // group: the fields of one element
    int32_t next = 0;        // index of the field after this one (after a group's own fields)
};

// Fields in signature order, a group's fields right after it. Stray '}' at the top level are left
// out; nothing after the first invalid field is kept, since the codec stops there.
class RpcFormat {
public:
    explicit RpcFormat(std::string_view signature = {});

    const std::vector<RpcField>& fields() const { return m_fields; }
    // The signature's length in characters.
    int32_t length() const { return m_length; }

private:
    // Appends the field at `position`; the signature position after it.
    int32_t compileField(std::string_view signature, int32_t position);

    std::vector<RpcField> m_fields;
    int32_t m_length = 0;
};

}  // namespace tarvix::net::rpc
