// RpcFormat: a remote-call parameter signature compiled once into the lists of its fields.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarvix::net::rpc {

// One field of a signature: a plain value, or a group whose elements have fields of their own.
struct RpcField {
    char code = 0;           // the signature character
    bool valid = true;       // false: an unknown character, or a group that is not well formed
    int32_t position = 0;    // the character's position in the signature
    int32_t fieldCount = 0;  // group: the fields of one element
    int32_t first = 0;       // group: where its fields start in the format's storage
    int32_t numberRun = 0;   // the first of consecutive number fields in a list: how many there are
    int32_t runBytes = 0;    // and how many bytes they take
    int8_t encoding = -1;    // number fields: how the value is written (ELuaPackType; 'c' as 'C', 'h' as 'H')
};

// The top-level fields and each group's fields lie side by side, so that every list is walked in
// order. Stray '}' at the top level are left out; nothing after the first invalid field is kept,
// since the codec stops there.
class RpcFormat {
public:
    explicit RpcFormat(std::string_view signature = {});

    std::span<const RpcField> fields() const { return {m_fields.data(), m_topCount}; }
    std::span<const RpcField> fieldsOf(const RpcField& group) const {
        return {m_fields.data() + group.first, static_cast<size_t>(group.fieldCount)};
    }
    // The signature's length in characters.
    int32_t length() const { return m_length; }

private:
    // Appends the fields whose characters are at `positions`, then the fields of their groups.
    void appendList(std::string_view signature, const std::vector<int32_t>& positions);
    // Marks the runs of number fields among the `count` fields from `start`.
    void markNumberRuns(size_t start, size_t count);

    std::vector<RpcField> m_fields;  // the top-level fields first
    size_t m_topCount = 0;
    int32_t m_length = 0;
};

}  // namespace tarvix::net::rpc
