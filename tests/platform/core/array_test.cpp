// Arrays: bounds, typed storage, Var reads and converting stores.
#include "platform/core/Array.hpp"

#include <gtest/gtest.h>

#include "failure_kind.hpp"
#include "platform/core/Vector2.hpp"

namespace tarvix::core {

// Exercises arrays through two doors: typed C++ access with [] and Items(), and SetValue and
// GetValue, which carry a Var and convert or check it. The element type normally follows from the
// template argument, but a constructor argument can name a narrower one, which then decides the
// array's name and which stores are accepted. KindOf turns a thrown failure into its kind, so each
// test pins the kind as well as the failure. This enumeration has int32_t underneath, which lets
// an Array<int32_t> hold it.
enum class Light : int32_t { Off = 0, On = 1 };
TARVIX_DECLARE_TYPE(Light);
TARVIX_DEFINE_ENUM(Light, "Tests.Light", {"Off", 0}, {"On", 1})

namespace {

TEST(Array, BoundsAreChecked) {
    // A new array of integers starts at zero, and with length 3 the valid indexes are 0 to 2.
    Ref<Array<int32_t>> array = MakeRef<Array<int32_t>>(3);
    EXPECT_EQ(array->Length(), 3);
    EXPECT_EQ((*array)[2], 0);
    EXPECT_EQ(KindOf([&] { array->GetValue(3); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(KindOf([&] { array->SetValue(-1, Var(1)); }), ExceptionKind::IndexOutOfRange);
    EXPECT_EQ(KindOf([&] { (*array)[3] = 1; }), ExceptionKind::IndexOutOfRange);
    // A negative length fails as an argument, not as an index, while length 0 is a valid empty
    // array.
    EXPECT_EQ(KindOf([] { MakeRef<Array<int32_t>>(-1); }), ExceptionKind::ArgumentOutOfRange);
    EXPECT_EQ(MakeRef<Array<bool>>(0)->Length(), 0);
}

TEST(Array, StoresConvertToTheElementType) {
    Ref<Array<int32_t>> ints = MakeRef<Array<int32_t>>(3);
    ints->SetValue(0, Var(2.0));
    // Stores use Convert's rounding, half to even, so 2.5 becomes 2 and not 3.
    ints->SetValue(1, Var(2.5));
    ints->SetValue(2, Var("7"));
    EXPECT_EQ(ints->Items()[0], 2);
    EXPECT_EQ(ints->Items()[1], 2);
    EXPECT_EQ(ints->Items()[2], 7);
    // The store turned the text into a number, so reading it back gives an Int32 and not the
    // original string.
    EXPECT_EQ(ints->GetValue(2).Kind(), VarKind::Int32);
    // Text that does not parse is a Format failure; null has no integer form at all and is an
    // InvalidCast.
    EXPECT_EQ(KindOf([&] { ints->SetValue(0, Var("seven")); }), ExceptionKind::Format);
    EXPECT_EQ(KindOf([&] { ints->SetValue(0, Var()); }), ExceptionKind::InvalidCast);
    EXPECT_EQ(ints->Items()[0], 2);  // a failed store leaves the element

    Ref<Array<Ref<ArrayBase>>> arrays = MakeRef<Array<Ref<ArrayBase>>>(2);
    arrays->SetValue(0, Var(ints));
    // Null is a valid element here because the elements are references, unlike the integers above.
    arrays->SetValue(1, Var());
    EXPECT_EQ(arrays->Items()[0], ints);
    EXPECT_EQ(arrays->GetValue(1).Kind(), VarKind::Null);
    EXPECT_EQ(KindOf([&] { arrays->SetValue(0, Var(MakeRef<Object>())); }), ExceptionKind::InvalidCast);

    Array<Vector2> points{Vector2(1, 2), Vector2(3, 4)};
    Var boxed = points.GetValue(1);
    EXPECT_EQ(boxed.GetType(), &TypeOf<Vector2>());
    // The boxed (3, 4) is copied over (1, 2), so both elements are now equal.
    points.SetValue(0, boxed);
    EXPECT_EQ(points[0], Vector2(3, 4));
    EXPECT_EQ(KindOf([&] { points.SetValue(0, Var(1.0)); }), ExceptionKind::InvalidCast);
}

TEST(Array, ARunTimeElementTypeNamesTheArrayAndGuardsItsStores) {
    Ref<ArrayBase> ints = MakeRef<Array<int32_t>>(1);
    // The storage is Ref<Object>, but the second argument narrows what may go in: a plain Object
    // fits the storage and is still refused below.
    Array<Ref<Object>> arrays(2, ArrayBase::StaticType());
    EXPECT_EQ(arrays.GetType().FullName(), "System.Array[]");
    EXPECT_EQ(&arrays.ElementType(), &ArrayBase::StaticType());
    arrays.SetValue(0, Var(ints));
    arrays.SetValue(1, Var());
    EXPECT_EQ(arrays[0], ints);
    EXPECT_EQ(KindOf([&] { arrays.SetValue(1, Var(MakeRef<Object>())); }), ExceptionKind::InvalidCast);
    EXPECT_EQ(arrays[1], nullptr);

    // An interface can be the element type too; an integer array passes because it can be
    // enumerated.
    Array<Ref<Object>> enumerables(1, IEnumerable::StaticType());
    enumerables.SetValue(0, Var(ints));
    EXPECT_EQ(KindOf([&] { enumerables.SetValue(0, Var(MakeRef<Object>())); }), ExceptionKind::InvalidCast);

    Array<int32_t> lights(2, TypeOf<Light>());
    EXPECT_EQ(lights.GetType().FullName(), "Tests.Light[]");
    // Both the enumeration value and the bare number 1 are stored as 1, and both read back as
    // Light::On.
    lights.SetValue(0, Var(Light::On));
    lights.SetValue(1, Var(1));
    EXPECT_EQ(lights.GetValue(0).Get<Light>(), Light::On);
    EXPECT_EQ(lights.GetValue(1).Get<Light>(), Light::On);
    EXPECT_EQ(KindOf([&] { lights.SetValue(0, Var("dim")); }), ExceptionKind::Format);

    // The constructor refuses a type that does not fit the storage: a value type or enumeration
    // over references, or a reference type over integers.
    EXPECT_EQ(KindOf([] { Array<Ref<Object>>(1, TypeOf<Vector2>()); }), ExceptionKind::Argument);
    EXPECT_EQ(KindOf([] { Array<Ref<Object>>(1, TypeOf<Light>()); }), ExceptionKind::Argument);
    EXPECT_EQ(KindOf([] { Array<int32_t>(1, ArrayBase::StaticType()); }), ExceptionKind::Argument);
}

TEST(Array, EnumeratesItsElements) {
    // The list type is written out because MakeRef cannot deduce it from plain braces.
    Ref<Array<std::string>> words = MakeRef<Array<std::string>>(std::initializer_list<std::string>{"a", "b"});
    Ref<IEnumerator> enumerator = words->GetEnumerator();
    std::string seen;
    while (enumerator->MoveNext()) seen += enumerator->Current().Text();
    EXPECT_EQ(seen, "ab");
    // Past the end, Current is null instead of the last element, and further MoveNext calls keep
    // returning false.
    EXPECT_TRUE(enumerator->Current().IsNull());
    EXPECT_FALSE(enumerator->MoveNext());
    EXPECT_EQ(words->RefCount(), 1);  // a finished enumerator lets go of the array
}

TEST(Array, AnArrayOfTheRootTypeKeepsValuesBoxed) {
    Array<Ref<Object>> objects(4, Object::StaticType());
    // An element is a reference, so the double is wrapped in an object that keeps its own type,
    // System.Double; FromVar unwraps it again. Null stays a null reference and gets no box.
    objects.SetValue(0, Var(1.5));
    objects.SetValue(1, Var(true));
    objects.SetValue(2, Var(std::string("x")));
    objects.SetValue(3, Var(nullptr));
    EXPECT_EQ(objects[0]->GetType().FullName(), "System.Double");
    EXPECT_EQ(Convert::FromVar<double>(objects.GetValue(0)), 1.5);
    EXPECT_EQ(objects[1]->GetType().FullName(), "System.Boolean");
    EXPECT_EQ(objects[2]->GetType().FullName(), "System.String");
    EXPECT_EQ(objects[3], nullptr);
}

}  // namespace
}  // namespace tarvix::core
