// IEnumerator, IEnumerable: their types and the indexed enumerator.
#include "platform/core/Enumerable.hpp"

namespace tarvix::core {

TARVIX_DEFINE_TYPE(IEnumerator, "System.Collections.IEnumerator", Object)

const Type& IEnumerable::StaticType() {
    static const Type& type = TypeRegistry::Instance().Register(
        {.fullName = "System.Collections.IEnumerable", .kind = TypeKind::Interface});
    return type;
}

namespace detail {

bool IndexEnumerator::MoveNext() {
    // The index advances only after a successful fetch. Once disposed, the empty m_fetch makes
    // further calls answer false.
    if (m_fetch && m_fetch(m_next, m_current)) {
        ++m_next;
        return true;
    }
    // Reaching the end releases the collection at once, without waiting for the caller to dispose.
    Dispose();
    return false;
}

void IndexEnumerator::Dispose() {
    m_current = nullptr;
    m_fetch = nullptr;
    m_owner = nullptr;
}

}  // namespace detail
}  // namespace tarvix::core
