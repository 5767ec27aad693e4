// ListBase: the list root type, index checks and change-aware enumeration.
#include "platform/core/List.hpp"

namespace tarvix::core {

// Guards lists by version and by index range. Each enumeration step compares the version noted at
// the start before it reads, so a change between two steps fails instead of skipping or repeating
// elements.
TARVIX_DEFINE_TYPE(ListBase, "System.Collections.ListBase", Object, IEnumerable)

Ref<IEnumerator> ListBase::GetEnumerator() {
    uint64_t version = m_version;
    return MakeRef<detail::IndexEnumerator>(Ref<Object>(this), [this, version](int32_t index, Var& value) {
        CheckUnchanged(version);
        if (index >= Count()) return false;
        value = GetValue(index);
        return true;
    });
}

void ListBase::CheckUnchanged(uint64_t version) const {
    if (m_version != version)
        throw Exception(ExceptionKind::InvalidOperation, "the list changed while it was being enumerated");
}

// The limit is separate from the count because an insertion passes Count() + 1 to permit
// appending.
void ListBase::CheckIndex(int32_t index, int32_t limit) const {
    if (index < 0 || index >= limit)
        throw Exception(
            ExceptionKind::ArgumentOutOfRange,
            "index " + std::to_string(index) + " is outside the list of " + std::to_string(Count()));
}

}  // namespace tarvix::core
