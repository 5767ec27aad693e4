// Type descriptors and the registry: is-a, interfaces, lookups, constructed types, concurrent use.
#include "platform/core/Type.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Array.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Dictionary.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/List.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::core::typetest {

// Declares a small family of classes, interfaces and an enumeration, and checks what the type
// registry makes of them and of the built-in types. Square derives from Polygon and Polygon from
// Shape, while Circle hangs off Shape alone, so both positive and negative is-a answers can be
// asked. Descriptors are compared by address throughout, because a type is expected to have
// exactly one. The tests share the registry behind TypeRegistry::Instance(), which refuses a full
// name it already has, so each test that registers types uses names no other test registers. The
// last test runs lookups on three threads while a fourth registers.
class Named {
public:
    static const Type& StaticType();
};
class Sized {
public:
    static const Type& StaticType();
};
class Shape : public Object {
    TARVIX_OBJECT(Shape)
};
class Polygon : public Shape {
    TARVIX_OBJECT(Polygon)
};
class Square final : public Polygon {
    TARVIX_OBJECT(Square)
};
class Circle final : public Shape {
    TARVIX_OBJECT(Circle)
};

// The function-local static makes registration happen once, on the first call, even if threads
// race to it. Registering on each call would throw at the second one, since the full name would be
// taken.
const Type& Named::StaticType() {
    static const Type& type =
        TypeRegistry::Instance().Register({.fullName = "Tests.INamed", .kind = TypeKind::Interface});
    return type;
}
// Asking for Named::StaticType() while building the descriptor registers Named first if nobody has
// yet, so the interface list never depends on the order in which static objects are initialised.
const Type& Sized::StaticType() {
    static const Type& type = TypeRegistry::Instance().Register(
        {.fullName = "Tests.ISized", .kind = TypeKind::Interface, .interfaces = {&Named::StaticType()}});
    return type;
}
// After the full name come the base class and then the interfaces. Polygon lists only Sized, which
// leaves Named to be found through Sized. Its extra "Geometry" level shows that a short name
// starts after the last dot.
TARVIX_DEFINE_TYPE(Shape, "Tests.Shape", Object)
TARVIX_DEFINE_TYPE(Polygon, "Tests.Geometry.Polygon", Shape, Sized)
TARVIX_DEFINE_TYPE(Square, "Tests.Square", Polygon)
TARVIX_DEFINE_TYPE(Circle, "Tests.Circle", Shape)

enum class Suit { Hearts = 1, Spades = 4 };
TARVIX_DECLARE_TYPE(Suit);
// The pairs are written out by hand and have to match the enumerators above. The gap between 1 and
// 4 gives the enumeration test a number, 2, that has no name.
TARVIX_DEFINE_ENUM(Suit, "Tests.Suit", {"Hearts", 1}, {"Spades", 4})

namespace {

// Walks up from Square through each base to Object, then asks the questions that must fail: a
// sibling branch, and a base asked whether it is its own derived class.
TEST(Type, IsATestFollowsThreeLevelsAndFlattenedInterfaces) {
    const Type& square = Square::StaticType();
    EXPECT_TRUE(square.Is(Square::StaticType()));
    EXPECT_TRUE(square.Is(Polygon::StaticType()));
    EXPECT_TRUE(square.Is(Shape::StaticType()));
    EXPECT_TRUE(square.Is(Object::StaticType()));
    EXPECT_FALSE(square.Is(Circle::StaticType()));
    EXPECT_FALSE(Shape::StaticType().Is(Polygon::StaticType()));
    EXPECT_FALSE(Circle::StaticType().Is(Polygon::StaticType()));
    // Sized is implemented by Polygon; Named comes through Sized and is inherited by Square.
    EXPECT_TRUE(square.Is(Sized::StaticType()));
    EXPECT_TRUE(square.Is(Named::StaticType()));
    EXPECT_FALSE(Circle::StaticType().Is(Named::StaticType()));

    Ref<Square> object = MakeRef<Square>();
    EXPECT_TRUE(Shape::StaticType().IsInstance(object.get()));
    EXPECT_FALSE(Circle::StaticType().IsInstance(object.get()));
    // Null is an instance of nothing, so the answer is false and not an exception.
    EXPECT_FALSE(Shape::StaticType().IsInstance(nullptr));
    // Square defines no ToString of its own; the inherited one answers with the full name of the
    // run-time type.
    EXPECT_EQ(object->ToString(), "Tests.Square");
}

// A type answers to three spellings. The short name drops the namespace, and the unique name adds
// the module, which is "Tarvix" here because the definition names no other.
TEST(Type, NamesAndLookups) {
    const Type& polygon = Polygon::StaticType();
    EXPECT_EQ(polygon.Name(), "Polygon");
    EXPECT_EQ(polygon.UniqueName(), "Tests.Geometry.Polygon, Tarvix");
    TypeRegistry& registry = TypeRegistry::Instance();
    EXPECT_EQ(registry.FindByFullName("Tests.Geometry.Polygon"), &polygon);
    EXPECT_EQ(registry.FindByUniqueName("Tests.Geometry.Polygon, Tarvix"), &polygon);
    EXPECT_EQ(registry.FindByName("Polygon"), &polygon);
    // Each lookup matches only its own spelling: a short name given to the full-name lookup finds
    // nothing and returns null.
    EXPECT_EQ(registry.FindByFullName("Polygon"), nullptr);
    EXPECT_EQ(registry.FindByName("Int32"), &TypeOf<int32_t>());
    EXPECT_EQ(registry.FindByName("Vector3"), &TypeOf<Vector3>());
    EXPECT_EQ(registry.FindByFullName("System.Object"), &Object::StaticType());
}

// Two full names may end in the same short name. The second registration succeeds but does not
// take over the short name, so "Widget" still means the first, and the second is reached by its
// full name.
TEST(Type, ShortNameLookupKeepsTheFirstRegistered) {
    TypeRegistry& registry = TypeRegistry::Instance();
    const Type& first = registry.Register({.fullName = "Tests.First.Widget"});
    const Type& second = registry.Register({.fullName = "Tests.Second.Widget"});
    EXPECT_EQ(registry.FindByName("Widget"), &first);
    EXPECT_EQ(registry.FindByFullName("Tests.Second.Widget"), &second);
    auto all = registry.All();
    auto firstAt = std::find(all.begin(), all.end(), &first);
    auto secondAt = std::find(all.begin(), all.end(), &second);
    // All() lists types in registration order. If the first type were missing, its position would
    // be the end and this check would fail; a missing second type would slip through, which is why
    // the next line tests it separately.
    EXPECT_LT(firstAt, secondAt);
    EXPECT_NE(secondAt, all.end());
}

TEST(Type, DuplicateFullNameFails) {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register({.fullName = "Tests.Once"});
    try {
        registry.Register({.fullName = "Tests.Once"});
        // Reached only if Register returned normally. FAIL() records the failure and leaves the
        // test, so the check in the handler applies only to an exception that was really thrown.
        FAIL() << "a second registration was accepted";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Kind(), ExceptionKind::Argument);
    }
    // An empty full name is refused as well.
    EXPECT_THROW(registry.Register({.fullName = ""}), Exception);
}

// Modules() is derived from the registered types: a module shows up once a type names it, and the
// default module, whose types came earlier, stays in front.
TEST(Type, ModulesInFirstRegistrationOrder) {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register({.fullName = "Tests.Plugin.A", .module = "Tests.PluginModule"});
    std::vector<std::string> modules = registry.Modules();
    ASSERT_GE(modules.size(), 2u);
    EXPECT_EQ(modules.front(), "Tarvix");
    EXPECT_EQ(std::count(modules.begin(), modules.end(), "Tests.PluginModule"), 1);
}

// Covers the kind of each built-in type and what MakeDefault and TypeOf do with different sorts of
// type. String is the odd one out in the table: its kind is Primitive, yet it is not a value kind.
TEST(Type, PrimitivesAndKinds) {
    struct Case {
        const Type& type;
        const char* fullName;
        bool valueKind;
    };
    const Case cases[] = {
        {TypeOf<bool>(), "System.Boolean", true},        {TypeOf<char16_t>(), "System.Char", true},
        {TypeOf<int8_t>(), "System.SByte", true},        {TypeOf<uint8_t>(), "System.Byte", true},
        {TypeOf<int16_t>(), "System.Int16", true},       {TypeOf<uint16_t>(), "System.UInt16", true},
        {TypeOf<int32_t>(), "System.Int32", true},       {TypeOf<uint32_t>(), "System.UInt32", true},
        {TypeOf<int64_t>(), "System.Int64", true},       {TypeOf<uint64_t>(), "System.UInt64", true},
        {TypeOf<float>(), "System.Single", true},        {TypeOf<double>(), "System.Double", true},
        {TypeOf<std::string>(), "System.String", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.FullName(), c.fullName);
        EXPECT_EQ(c.type.Kind(), TypeKind::Primitive);
        EXPECT_EQ(c.type.IsValueKind(), c.valueKind) << c.fullName;
    }
    EXPECT_EQ(TypeOf<Vector3>().Kind(), TypeKind::ValueRecord);
    EXPECT_TRUE(TypeOf<Vector3>().IsValueKind());
    Ref<Object> zero = TypeOf<Vector3>().MakeDefault();
    // The assertion stops the test unless the object really is a Boxed<Vector3>; the static_cast
    // below relies on that and checks nothing itself.
    ASSERT_NE(dynamic_cast<Boxed<Vector3>*>(zero.get()), nullptr);
    EXPECT_EQ(static_cast<Boxed<Vector3>&>(*zero).Value(), Vector3());
    // A null result means the type offers no default object. That holds for the class Shape and
    // also for int32_t, although int32_t is a value kind, so callers can't take IsValueKind() as a
    // promise of a default.
    EXPECT_EQ(Shape::StaticType().MakeDefault(), nullptr);
    EXPECT_EQ(TypeOf<int32_t>().MakeDefault(), nullptr);
    EXPECT_FALSE(Shape::StaticType().IsValueKind());
    // TypeOf looks through Ref, pointers and const, so a handle to a Square and the class itself
    // share one descriptor.
    EXPECT_EQ(&TypeOf<Ref<Square>>(), &Square::StaticType());
    EXPECT_EQ(&TypeOf<const Square*>(), &Square::StaticType());
    // Type describes itself, which ends the chain: asking for the type of a type any number of
    // times leads back here.
    EXPECT_EQ(&Type::StaticType().GetType(), &Type::StaticType());
}

// Lookups run both ways, from number to name and from name to number. EnumName returns a pointer
// that is null for a number without a name, such as 2; TryEnumValue reports a missing name through
// its bool result.
TEST(Type, EnumerationCarriesItsNamedValues) {
    const Type& suit = TypeOf<Suit>();
    EXPECT_EQ(suit.Kind(), TypeKind::Enumeration);
    ASSERT_EQ(suit.EnumValues().size(), 2u);
    EXPECT_EQ(*suit.EnumName(4), "Spades");
    EXPECT_EQ(suit.EnumName(2), nullptr);
    int64_t value = 0;
    EXPECT_TRUE(suit.TryEnumValue("Hearts", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(suit.TryEnumValue("Clubs", value));
}

// Arrays, generics and delegates get their descriptors from their arguments. The same arguments
// must lead to the same descriptor, or comparing types by address would break.
TEST(Type, ConstructedTypesAreMadeOncePerArguments) {
    const Type& ints = Array<int32_t>::StaticType();
    EXPECT_EQ(ints.Kind(), TypeKind::Array);
    EXPECT_EQ(ints.ElementType(), &TypeOf<int32_t>());
    EXPECT_EQ(ints.FullName(), "System.Int32[]");
    EXPECT_EQ(ints.Name(), "Int32[]");
    EXPECT_TRUE(ints.Is(ArrayBase::StaticType()));
    // Building the array type from a run-time element descriptor must reach the descriptor the
    // template got, not a second one with the same name.
    EXPECT_EQ(&detail::ArrayType(TypeOf<int32_t>()), &ints);
    EXPECT_NE(&Array<Ref<Shape>>::StaticType(), &ints);
    EXPECT_EQ(Array<Ref<Shape>>::StaticType().Name(), "Shape[]");

    const Type& map = Dictionary<std::string, Ref<Shape>>::StaticType();
    EXPECT_EQ(map.Kind(), TypeKind::Generic);
    EXPECT_EQ(map.FullName(), "System.Collections.Dictionary<System.String, Tests.Shape>");
    // Shortening applies to the arguments too, so System.String and Tests.Shape both lose their
    // namespaces.
    EXPECT_EQ(map.Name(), "Dictionary<String, Shape>");
    ASSERT_EQ(map.GenericArguments().size(), 2u);
    EXPECT_EQ(map.GenericArguments()[1], &Shape::StaticType());
    EXPECT_EQ(List<Suit>::StaticType().Name(), "List<Suit>");
    EXPECT_TRUE(List<int32_t>::StaticType().Is(IEnumerable::StaticType()));

    const Type& callback = Delegate<bool(int32_t, const std::string&)>::StaticType();
    EXPECT_EQ(callback.Kind(), TypeKind::Delegate);
    EXPECT_EQ(callback.Base(), &DelegateBase::StaticType());
    EXPECT_EQ(callback.InvokeReturn(), &TypeOf<bool>());
    ASSERT_EQ(callback.InvokeParameters().size(), 2u);
    EXPECT_EQ(callback.InvokeParameters()[1], &TypeOf<std::string>());
    EXPECT_EQ(callback.Name(), "Delegate<Boolean(Int32, String)>");
    // A void return has no descriptor and is given as null, so InvokeReturn() needs a null check
    // before use.
    EXPECT_EQ(Delegate<void()>::StaticType().InvokeReturn(), nullptr);
    // const std::string& and std::string are different C++ signatures, but both parameters are
    // described by the same type, so both delegates share one descriptor.
    EXPECT_EQ(&Delegate<bool(int32_t, std::string)>::StaticType(), &callback);
}

// Readers keep finding every earlier type, and every span they got stays readable, while another
// thread registers enough types to grow the index several times.
TEST(Type, LookupsStayValidWhileAnotherThreadRegisters) {
    TypeRegistry& registry = TypeRegistry::Instance();
    constexpr int kTypes = 3000;
    std::atomic<int> registered{0};
    std::thread writer([&] {
        for (int i = 0; i < kTypes; ++i) {
            registry.Register({.fullName = "Tests.Bulk.T" + std::to_string(i)});
            // The release store comes after Register. A reader that loads i + 1 with acquire
            // therefore also sees type i completely registered, and failing to find it counts as a
            // real miss.
            registered.store(i + 1, std::memory_order_release);
        }
    });
    std::vector<std::thread> readers;
    std::atomic<int> misses{0};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (registered.load(std::memory_order_acquire) < kTypes) {
                int known = registered.load(std::memory_order_acquire);
                // Nothing is registered yet; going on would look up "T-1".
                if (known == 0) continue;
                // The count is one past the newest index: with known at 5, the newest type sure to
                // be there is T4.
                std::string name = "T" + std::to_string(known - 1);
                const Type* byFull = registry.FindByFullName("Tests.Bulk." + name);
                const Type* byName = registry.FindByName(name);
                if (!byFull || byFull != byName) misses.fetch_add(1);
                auto all = registry.All();
                // The span may already hold types newer than T4, but its last slot must be filled
                // by the time the span is handed out.
                if (all.empty() || all.back() == nullptr) misses.fetch_add(1);
            }
        });
    }
    // The readers stop by themselves once the count reaches kTypes, so the writer is joined first
    // and they follow.
    writer.join();
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_NE(registry.FindByFullName("Tests.Bulk.T0"), nullptr);
    EXPECT_NE(registry.FindByFullName("Tests.Bulk.T2999"), nullptr);
}

}  // namespace
}  // namespace tarvix::core::typetest
