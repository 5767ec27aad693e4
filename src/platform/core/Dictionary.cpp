// DictionaryBase: the dictionary root type and its failures.
#include "platform/core/Dictionary.hpp"

namespace tarvix::core {

TARVIX_DEFINE_TYPE(DictionaryBase, "System.Collections.DictionaryBase", Object)

void DictionaryBase::FailDuplicate() {
    // The three failures here share ExceptionKind::Argument, so a handler that looks only at the
    // kind cannot tell a duplicate key from a missing or null one; the message differs.
    throw Exception(ExceptionKind::Argument, "an entry with the same key is already in the dictionary");
}

void DictionaryBase::FailMissing() {
    throw Exception(ExceptionKind::Argument, "the key is not in the dictionary");
}

void DictionaryBase::FailNullKey() {
    throw Exception(ExceptionKind::Argument, "a dictionary key cannot be null");
}

}  // namespace tarvix::core
