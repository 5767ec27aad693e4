// Type: names, the flattened ancestry behind the O(1) is-a test, and enumeration members.
#include "platform/core/Type.hpp"

#include <algorithm>

#include "platform/core/Array.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Members.hpp"

namespace tarvix::core {
namespace {

// The last dotted segment of the name outside any type-argument list.
std::string LastSegment(const std::string& fullName) {
    size_t end = fullName.find_first_of("<[");
    // Searching backwards from the bracket skips dots inside the arguments: "A.List<B.C>" yields
    // "List<B.C>", not "C>".
    size_t dot = fullName.rfind('.', end == std::string::npos ? std::string::npos : end);
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void AddInterface(std::vector<const Type*>& all, const Type* interface) {
    // An interface can arrive through the base and through several other interfaces; it is kept
    // once, at its first position.
    if (std::find(all.begin(), all.end(), interface) == all.end()) all.push_back(interface);
}

// The accessor is a parameter so that full and short names are joined by the same code; an empty
// list gives an empty string.
std::string JoinNames(const std::vector<const Type*>& types, const std::string& (Type::*name)() const) {
    std::string joined;
    for (const Type* type : types) {
        if (!joined.empty()) joined += ", ";
        joined += (type->*name)();
    }
    return joined;
}

}  // namespace

Type::Type(TypeSpec spec) : m_spec(std::move(spec)) {
    if (m_spec.name.empty()) m_spec.name = LastSegment(m_spec.fullName);
    m_uniqueName = m_spec.fullName + ", " + m_spec.module;
    if (m_spec.base) {
        // These are copies taken now, so the base and the interfaces must be completely
        // constructed before this type.
        m_ancestors = m_spec.base->m_ancestors;
        m_allInterfaces = m_spec.base->m_allInterfaces;
    }
    // A type's index in its own list is its depth, and it has that same index in the list of every
    // descendant. Is depends on this.
    m_ancestors.push_back(this);
    for (const Type* interface : m_spec.interfaces) {
        for (const Type* inherited : interface->m_allInterfaces) AddInterface(m_allInterfaces, inherited);
        // An interface's own list holds what it extends but not itself, so it is added separately.
        AddInterface(m_allInterfaces, interface);
    }
}

// Defined here because destroying the member table needs its complete type, which the header only
// forward-declares.
Type::~Type() = default;

bool Type::IsValueKind() const {
    switch (m_spec.kind) {
        case TypeKind::ValueRecord:
        case TypeKind::Enumeration:
            return true;
        case TypeKind::Primitive:
            // Text is held as a primitive but does not count as a value; its descriptor is
            // recognised by address.
            return this != &TypeOf<std::string>();
        default:
            return false;
    }
}

bool Type::Is(const Type& other) const {
    if (&other == this) return true;
    // Interfaces have no fixed depth in the ancestry, so they need the linear search.
    if (other.m_spec.kind == TypeKind::Interface)
        return std::find(m_allInterfaces.begin(), m_allInterfaces.end(), &other) != m_allInterfaces.end();
    size_t depth = other.m_ancestors.size() - 1;
    // For a chain root, A, B the depths are 0, 1, 2. B.Is(A) finds A at index 1, while A.Is(B)
    // asks for index 2 in a list of two, and the bound check makes that false.
    return depth < m_ancestors.size() && m_ancestors[depth] == &other;
}

bool Type::IsInstance(const Object* object) const { return object && object->GetType().Is(*this); }

const std::string* Type::EnumName(int64_t value) const {
    // When members share a value the first declared one wins. The returned pointer refers into
    // this descriptor, so the caller must not free it.
    for (const EnumValue& member : m_spec.enumValues)
        if (member.value == value) return &member.name;
    return nullptr;
}

bool Type::TryEnumValue(std::string_view name, int64_t& value) const {
    for (const EnumValue& member : m_spec.enumValues) {
        if (member.name == name) {
            value = member.value;
            return true;
        }
    }
    // On failure `value` is left untouched. Names must match exactly, including case.
    return false;
}

MemberTable& Type::EditMembers() {
    // Later calls return the same table, so entries add up. Creation takes no lock.
    if (!m_members) m_members = std::make_unique<MemberTable>();
    return *m_members;
}

const Type& Type::GetType() const { return StaticType(); }

namespace detail {

const Type& GenericType(std::string_view definition, std::vector<const Type*> arguments, const Type& base,
                        std::vector<const Type*> interfaces) {
    // The full name is the registry key, so equal argument lists find the same descriptor. Both
    // names must be built before `arguments` is moved into the spec.
    std::string fullName = std::string(definition) + "<" + JoinNames(arguments, &Type::FullName) + ">";
    std::string name = LastSegment(std::string(definition)) + "<" + JoinNames(arguments, &Type::Name) + ">";
    // The short name is passed explicitly because deriving it from the full name would leave
    // qualified arguments, as in "List<System.Int32>". The module stays at the TypeSpec default,
    // whatever modules the arguments come from.
    return TypeRegistry::Instance().FindOrRegister({.fullName = std::move(fullName),
                                                    .kind = TypeKind::Generic,
                                                    .base = &base,
                                                    .interfaces = std::move(interfaces),
                                                    .genericArguments = std::move(arguments),
                                                    .name = std::move(name)});
}

const Type& ArrayType(const Type& element) {
    // The array takes over its element's module, which becomes part of its unique name. An array
    // of arrays works the same way and ends in "[][]".
    return TypeRegistry::Instance().FindOrRegister({.fullName = element.FullName() + "[]",
                                                    .module = element.Module(),
                                                    .kind = TypeKind::Array,
                                                    .base = &ArrayBase::StaticType(),
                                                    .elementType = &element,
                                                    .name = element.Name() + "[]"});
}

const Type& DelegateType(const Type* result, std::vector<const Type*> parameters) {
    // A missing result is spelled as void in the names, while invokeReturn stays null. One Int32
    // parameter and no result gives "System.Delegate<System.Void(System.Int32)>", in short
    // "Delegate<Void(Int32)>".
    std::string fullName = "System.Delegate<" + (result ? result->FullName() : std::string("System.Void")) +
                           "(" + JoinNames(parameters, &Type::FullName) + ")>";
    std::string name = "Delegate<" + (result ? result->Name() : std::string("Void")) + "(" +
                       JoinNames(parameters, &Type::Name) + ")>";
    // Parameter types are part of the key, so two signatures that differ in one parameter get
    // separate descriptors.
    return TypeRegistry::Instance().FindOrRegister({.fullName = std::move(fullName),
                                                    .kind = TypeKind::Delegate,
                                                    .base = &DelegateBase::StaticType(),
                                                    .invokeReturn = result,
                                                    .invokeParameters = std::move(parameters),
                                                    .name = std::move(name)});
}

}  // namespace detail

}  // namespace tarvix::core
