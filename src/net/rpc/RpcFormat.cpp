// RpcFormat: one pass over the signature, groups checked as they are met.
#include "net/rpc/RpcFormat.hpp"

#include "net/rpc/RpcSignature.hpp"

namespace tarvix::net::rpc {

RpcFormat::RpcFormat(std::string_view signature) : m_length(static_cast<int32_t>(signature.size())) {
    for (int32_t position = 0; position < m_length;) {
        if (signature[position] == '}') {
            ++position;
            continue;
        }
        position = compileField(signature, position);
        if (!m_fields.back().valid) break;
    }
}

int32_t RpcFormat::compileField(std::string_view signature, int32_t position) {
    const size_t index = m_fields.size();
    m_fields.push_back({.code = signature[position], .position = position});
    int32_t after = position + 1;
    const char code = signature[position];
    if (isGroup(code)) {
        int32_t fieldCount = 0;
        const int32_t close = CheckTableParam(signature, position, &fieldCount);
        if (close < 0) {
            m_fields[index].valid = false;
        } else {
            m_fields[index].fieldCount = fieldCount;
            for (int32_t p = position + 2; p < close;) p = compileField(signature, p);
            after = close + 1;
        }
    } else if (!isGroupField(code) && code != 'P' && code != 'p') {
        m_fields[index].valid = false;
    }
    m_fields[index].next = static_cast<int32_t>(m_fields.size());
    return after;
}

}  // namespace tarvix::net::rpc
