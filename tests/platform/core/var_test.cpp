// Var: exact kinds, run-time types, exact-kind access and equality.
#include "platform/core/Var.hpp"

#include <gtest/gtest.h>

#include "platform/core/Boxed.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::core::vartest {

// Checks that a Var remembers the exact kind it was made from, gives its value back only as that
// kind, and compares by kind and value. The Mode enumeration stands for user enumerations, and a
// boxed Vector3 for objects.
enum class Mode { Off = 0, On = 1 };
TARVIX_DECLARE_TYPE(Mode);
TARVIX_DEFINE_ENUM(Mode, "Tests.Mode", {"Off", 0}, {"On", 1})

namespace {

// One case per kind. The literals choose the constructor: -1 becomes Int32, 1u UInt32, 1.5f Single
// and 1.5 Double. A box reports the type of the value inside it, Vector3, and an empty Var has no
// type at all.
TEST(Var, KeepsTheExactKindAndType) {
    struct Case {
        Var value;
        VarKind kind;
        const Type* type;
    };
    const Case cases[] = {
        {Var(), VarKind::Null, nullptr},
        {Var(true), VarKind::Boolean, &TypeOf<bool>()},
        {Var(u'x'), VarKind::Char, &TypeOf<char16_t>()},
        {Var(int8_t{-1}), VarKind::SByte, &TypeOf<int8_t>()},
        {Var(uint8_t{1}), VarKind::Byte, &TypeOf<uint8_t>()},
        {Var(int16_t{-1}), VarKind::Int16, &TypeOf<int16_t>()},
        {Var(uint16_t{1}), VarKind::UInt16, &TypeOf<uint16_t>()},
        {Var(-1), VarKind::Int32, &TypeOf<int32_t>()},
        {Var(1u), VarKind::UInt32, &TypeOf<uint32_t>()},
        {Var(int64_t{-1}), VarKind::Int64, &TypeOf<int64_t>()},
        {Var(uint64_t{1}), VarKind::UInt64, &TypeOf<uint64_t>()},
        {Var(1.5f), VarKind::Single, &TypeOf<float>()},
        {Var(1.5), VarKind::Double, &TypeOf<double>()},
        {Var("text"), VarKind::String, &TypeOf<std::string>()},
        {Var(Mode::On), VarKind::Enum, &TypeOf<Mode>()},
        {Var(Box(Vector3(1, 2, 3))), VarKind::Object, &TypeOf<Vector3>()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Kind(), c.kind);
        EXPECT_EQ(c.value.GetType(), c.type) << static_cast<int>(c.kind);
    }
    // A null object pointer is stored as null, not as an Object holding nothing.
    EXPECT_TRUE(Var(static_cast<Object*>(nullptr)).IsNull());
}

TEST(Var, GetReadsOnlyTheExactKind) {
    EXPECT_EQ(Var(7).Get<int32_t>(), 7);
    EXPECT_EQ(Var("abc").Get<std::string>(), "abc");
    EXPECT_EQ(Var(Mode::On).Get<Mode>(), Mode::On);
    // An enum Var can carry a number without a name: Mode names only 0 and 1, yet 5 is kept as it
    // is.
    EXPECT_EQ(Var::Enum(TypeOf<Mode>(), 5).EnumNumber(), 5);
    try {
        // Get never converts, not even where widening would lose nothing, so reading 7 as int64_t
        // throws.
        Var(7).Get<int64_t>();
        FAIL() << "an Int32 was read as Int64";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Kind(), ExceptionKind::InvalidCast);
        EXPECT_EQ(failure.Message(), "Unable to cast object of type 'System.Int32' to type 'System.Int64'.");
    }
    try {
        // Reading null as a value type is a different failure from reading the wrong kind, so
        // callers can tell the two apart.
        Var().Get<int32_t>();
        FAIL() << "null was read as Int32";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Kind(), ExceptionKind::NullReference);
    }
    EXPECT_FALSE(Var(1).Is<Mode>());
}

// Objects are looser than primitives: any class the object is an instance of will do, so the box
// can also be read as Object.
TEST(Var, ObjectsCastByClass) {
    Ref<Boxed<Vector3>> boxed = Box(Vector3(1, 2, 3));
    Var value(boxed);
    EXPECT_TRUE(value.Is<Ref<Boxed<Vector3>>>());
    EXPECT_EQ(value.Get<Ref<Boxed<Vector3>>>(), boxed);
    EXPECT_EQ(value.Get<Ref<Object>>().get(), boxed.get());
    EXPECT_FALSE(value.Is<Ref<Type>>());
    EXPECT_THROW(value.Get<Ref<Type>>(), Exception);
    EXPECT_EQ(Var().Get<Ref<Type>>(), nullptr);  // null reads as a null reference
    // One reference is held by the local and one by the Var. The Refs returned by Get above were
    // temporaries and have already let go.
    EXPECT_EQ(boxed->RefCount(), 2);
    value = Var();
    EXPECT_EQ(boxed->RefCount(), 1);
}

TEST(Var, EqualityByValueForPrimitivesAndIdentityForObjects) {
    EXPECT_EQ(Var("a"), Var(std::string("a")));
    // The kind takes part in equality, so an Int32 1 and an Int64 1 differ.
    EXPECT_NE(Var(1), Var(int64_t{1}));  // different kinds
    EXPECT_EQ(Var(Mode::On), Var::Enum(TypeOf<Mode>(), 1));
    Ref<Object> object = MakeRef<Object>();
    EXPECT_EQ(Var(object), Var(object));
    EXPECT_NE(Var(object), Var(MakeRef<Object>()));
    Var copy = Var("shared");
    Var other = copy;
    // Text() returns a reference, so equal addresses prove that copying a string Var does not
    // duplicate its characters.
    EXPECT_EQ(&copy.Text(), &other.Text());  // copies share the characters
}

}  // namespace
}  // namespace tarvix::core::vartest
