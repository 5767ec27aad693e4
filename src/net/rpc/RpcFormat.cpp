// RpcFormat: the fields of each list found in one pass, groups checked as they are met.
#include "net/rpc/RpcFormat.hpp"

#include "net/rpc/RpcSignature.hpp"

namespace tarvix::net::rpc {
namespace {

// Whether the field at `position` can be coded: a known character or a well-formed group.
bool usable(std::string_view signature, int32_t position) {
    const char code = signature[position];
    if (isGroup(code)) return CheckTableParam(signature, position) >= 0;
    return isGroupField(code) || code == 'P' || code == 'p';
}

// The position after the field at `position`, a usable group counting up to its '}'.
int32_t after(std::string_view signature, int32_t position) {
    return isGroup(signature[position]) ? CheckTableParam(signature, position) + 1 : position + 1;
}

// The number type a field's value is written as: signed and unsigned of one width share the
// saturating conversion. -1 for a field that is not a number.
int8_t encodingOf(char code) {
    switch (code) {
        case 'C':
        case 'c':
            return static_cast<int8_t>(ELuaPackType::eByte);
        case 'H':
        case 'h':
            return static_cast<int8_t>(ELuaPackType::eUShort);
        default:
            return static_cast<int8_t>(numberType(code));
    }
}

}  // namespace

RpcFormat::RpcFormat(std::string_view signature) : m_length(static_cast<int32_t>(signature.size())) {
    std::vector<int32_t> positions;
    for (int32_t position = 0; position < m_length;) {
        if (signature[position] == '}') {
            ++position;
            continue;
        }
        positions.push_back(position);
        if (!usable(signature, position)) break;
        position = after(signature, position);
    }
    m_topCount = positions.size();
    appendList(signature, positions);
}

void RpcFormat::appendList(std::string_view signature, const std::vector<int32_t>& positions) {
    const size_t start = m_fields.size();
    for (int32_t position : positions)
        m_fields.push_back(
            {.code = signature[position], .valid = usable(signature, position), .position = position});
    for (size_t i = start; i < m_fields.size(); ++i) m_fields[i].encoding = encodingOf(m_fields[i].code);
    markNumberRuns(start, positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const int32_t position = positions[i];
        if (!isGroup(signature[position]) || !m_fields[start + i].valid) continue;
        // A well-formed group holds only usable fields up to its '}'.
        std::vector<int32_t> inner;
        const int32_t close = CheckTableParam(signature, position);
        for (int32_t p = position + 2; p < close; p = after(signature, p)) inner.push_back(p);
        m_fields[start + i].fieldCount = static_cast<int32_t>(inner.size());
        m_fields[start + i].first = static_cast<int32_t>(m_fields.size());
        appendList(signature, inner);
    }
}

void RpcFormat::markNumberRuns(size_t start, size_t count) {
    const size_t end = start + count;
    for (size_t i = start; i < end;) {
        size_t last = i;
        int32_t bytes = 0;
        for (; last < end && numberType(m_fields[last].code) >= 0; ++last)
            bytes += numberSize(static_cast<ELuaPackType>(numberType(m_fields[last].code)));
        if (last == i) {
            ++i;
            continue;
        }
        m_fields[i].numberRun = static_cast<int32_t>(last - i);
        m_fields[i].runBytes = bytes;
        i = last;
    }
}

}  // namespace tarvix::net::rpc
