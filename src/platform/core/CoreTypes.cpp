// The descriptors of the runtime's own types: the root, Type, the primitives and text; and the order in
// which every core type is registered.
#include "platform/core/Array.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Dictionary.hpp"
#include "platform/core/LayerMask.hpp"
#include "platform/core/List.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::core {
namespace {

// Callers keep the returned reference in a static, so the registry must not move or drop a
// descriptor once it is made.
const Type& RegisterPrimitive(const char* fullName) {
    return TypeRegistry::Instance().Register({.fullName = fullName, .kind = TypeKind::Primitive});
}

}  // namespace

// Registers on the first call and returns the same descriptor afterwards; the language runs a
// function-local static's initializer once, even when threads arrive together.
const Type& Object::StaticType() {
    static const Type& type = TypeRegistry::Instance().Register({.fullName = "System.Object"});
    return type;
}

const Type& Type::StaticType() {
    // Asking for the base inside the initializer registers the root first if nothing has done so
    // yet, so the base pointer is valid whatever the order of calls.
    static const Type& type =
        TypeRegistry::Instance().Register({.fullName = "System.Type", .base = &Object::StaticType()});
    return type;
}

// Each use defines one overload, picked by the tag's exact C++ type, with a static of its own. So
// char16_t and uint16_t get separate descriptors although both hold 16 bits.
#define TARVIX_PRIMITIVE(T, FullName)                          \
    const Type& TarvixTypeOf(TypeTag<T>) {                     \
        static const Type& type = RegisterPrimitive(FullName); \
        return type;                                           \
    }

TARVIX_PRIMITIVE(bool, "System.Boolean")
TARVIX_PRIMITIVE(char16_t, "System.Char")
TARVIX_PRIMITIVE(int8_t, "System.SByte")
TARVIX_PRIMITIVE(uint8_t, "System.Byte")
TARVIX_PRIMITIVE(int16_t, "System.Int16")
TARVIX_PRIMITIVE(uint16_t, "System.UInt16")
TARVIX_PRIMITIVE(int32_t, "System.Int32")
TARVIX_PRIMITIVE(uint32_t, "System.UInt32")
TARVIX_PRIMITIVE(int64_t, "System.Int64")
TARVIX_PRIMITIVE(uint64_t, "System.UInt64")
TARVIX_PRIMITIVE(float, "System.Single")
TARVIX_PRIMITIVE(double, "System.Double")
TARVIX_PRIMITIVE(std::string, "System.String")

#undef TARVIX_PRIMITIVE

namespace detail {

// Registers every core type, in a fixed order, before the first lookup by name.
void RegisterCoreTypes() {
    // The results are dropped because the calls matter only for the registration they cause. The
    // root, Type and the primitives register once, so one that was asked for earlier keeps the
    // place of its first use.
    Object::StaticType();
    Type::StaticType();
    TypeOf<bool>();
    TypeOf<char16_t>();
    TypeOf<int8_t>();
    TypeOf<uint8_t>();
    TypeOf<int16_t>();
    TypeOf<uint16_t>();
    TypeOf<int32_t>();
    TypeOf<uint32_t>();
    TypeOf<int64_t>();
    TypeOf<uint64_t>();
    TypeOf<float>();
    TypeOf<double>();
    TypeOf<std::string>();
    IEnumerable::StaticType();
    IEnumerator::StaticType();
    ArrayBase::StaticType();
    ListBase::StaticType();
    DictionaryBase::StaticType();
    DelegateBase::StaticType();
    TypeOf<Vector2>();
    TypeOf<Vector3>();
    TypeOf<Vector4>();
    TypeOf<Quaternion>();
    TypeOf<Color>();
    TypeOf<Color32>();
    TypeOf<Rect>();
    TypeOf<LayerMask>();
    TypeOf<RaycastHit>();
    TypeOf<RaycastHit2D>();
}

}  // namespace detail
}  // namespace tarvix::core
