// ArrayBase: the array root type, bounds checks and enumeration.
#include "platform/core/Array.hpp"

#include <limits>

namespace tarvix::core {

TARVIX_DEFINE_TYPE(ArrayBase, "System.Array", Object, IEnumerable)

Ref<IEnumerator> ArrayBase::GetEnumerator() {
    // The enumerator gets a counted reference to the array, which is what keeps the raw this in
    // the lambda valid. Length 3 yields indices 0, 1 and 2, then index 3 answers false.
    return MakeRef<detail::IndexEnumerator>(Ref<Object>(this), [this](int32_t index, Var& value) {
        if (index >= Length()) return false;
        value = GetValue(index);
        return true;
    });
}

void ArrayBase::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Length())
        throw Exception(
            ExceptionKind::IndexOutOfRange,
            "index " + std::to_string(index) + " is outside the array of length " + std::to_string(Length()));
}

int32_t ArrayBase::CheckLength(int64_t length) {
    // The check is made on 64 bits, before narrowing: 2147483648 would otherwise turn into a
    // negative int32_t.
    if (length < 0 || length > std::numeric_limits<int32_t>::max())
        throw Exception(ExceptionKind::ArgumentOutOfRange,
                        "array length " + std::to_string(length) + " is invalid");
    return static_cast<int32_t>(length);
}

void ArrayBase::CheckRuntimeElementType(const Type& elementType, bool enumeration) {
    const TypeKind kind = elementType.Kind();
    // Object kinds are defined by exclusion, so a newly added TypeKind counts as one unless it is
    // listed here. Array<int32_t> asks for an enumeration, Array<Ref<Object>> for an object kind.
    const bool isObjectKind =
        kind != TypeKind::ValueRecord && kind != TypeKind::Primitive && kind != TypeKind::Enumeration;
    const bool fits = enumeration ? kind == TypeKind::Enumeration : isObjectKind;
    if (!fits)
        throw Exception(ExceptionKind::Argument,
                        "an array of " + elementType.FullName() + " cannot hold " +
                            (enumeration ? "enumeration values" : "object references"));
}

}  // namespace tarvix::core
