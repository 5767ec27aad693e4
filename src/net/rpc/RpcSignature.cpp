// RpcSignature: character classes and the recursive group check.
#include "net/rpc/RpcSignature.hpp"

namespace tarvix::net::rpc {

// Finds the '}' closing a group, calling itself for nested groups: "t{Cs}" from 0 gives 4 and a
// count of 2, a malformed group -1.
int CheckTableParam(std::string_view signature, int position, int* fieldCount) {
    const int size = static_cast<int>(signature.size());
    if (position + 1 >= size || !isGroup(signature[position]) || signature[position + 1] != '{') return -1;
    int fields = 0;
    for (int p = position + 2; p < size; ++p) {
        const char c = signature[p];
        if (c == '}') {
            if (fields == 0) return -1;
            if (fieldCount != nullptr) *fieldCount = fields;
            return p;
        }
        if (isGroupField(c)) {
            ++fields;
        } else if (isGroup(c)) {
            // Lands on the inner '}', which the loop's increment steps past, so a nested group
            // counts as one field.
            p = CheckTableParam(signature, p, nullptr);
            if (p < 0) return -1;
            ++fields;
        } else {
            return -1;
        }
    }
    // The text ended before the group was closed.
    return -1;
}

}  // namespace tarvix::net::rpc
