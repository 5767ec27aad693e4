// Reading and writing fields, properties and collection entries through the reflection fallback.
#include <gtest/gtest.h>

#include "platform/core/Dictionary.hpp"
#include "platform/core/List.hpp"
#include "reflection_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using ReflectionMembersTest = ReflectionFixture;

// Reads and writes members of objects whose types have no tables in this state, so that access
// goes through the shared TarvixVarObject metatable. The fixture supplies the counters c and loud,
// and the collection tests publish their own lists and dictionaries. Snippets make the change, and
// checks in C++ afterwards confirm that it reached the object itself.
TEST_F(ReflectionMembersTest, ObjectsOfUnregisteredTypesUseTheFallback) {
    expectCases({
        {"return Counter", "nil"},
        {"return getmetatable(c) == debug.getregistry().TarvixVarObject", "true"},
    });
}

TEST_F(ReflectionMembersTest, FieldsAndPropertiesReadAndWrite) {
    expectCases({
        {"return c.count", "3"},
        {"c.count = 10 return c.count", "10"},
        {"return c.rate", "1.5"},
        {"c.Name = 'renamed' return c.Name", "renamed"},
        {"return loud.count", "1"},
        {"return c.Id", "42"},
    });
    // The C++ fields are read directly, since a script reading back its own write would not prove
    // that the object changed.
    EXPECT_EQ(counter->count, 10);
    EXPECT_EQ(counter->name, "renamed");
}

// Unknown names fail for reads and writes alike, while a method and a read-only property each
// refuse a write with their own message.
TEST_F(ReflectionMembersTest, RefusedReadsAndWrites) {
    expectCases({
        {"return c.Missing", "error: Can't find Missing"},
        {"c.Missing = 1", "error: Can't find Missing"},
        {"c.Add = 1", "error: Method can't set"},
        {"c.Id = 1", "error: property Id is read only"},
        {"c.count = 'many'", "error: 'many' is not a valid Int32"},
        // Neither list nor dictionary: no values, which the check closure refuses.
        {"return c[1]", "error: value expected"},
        {"return c[c]", "error: "},
    });
    // A failed conversion must not touch the field, so count keeps the 3 it was made with.
    EXPECT_EQ(counter->count, 3);
}

// The object from GetClass gives access to static members, so Twice(4) is 8. The instance field
// count cannot be read through it.
TEST_F(ReflectionMembersTest, StaticMembersThroughAClassObject) {
    expectCases({
        {"return Tarvix.GetClass('Tests.Counter').Twice(4)", "8"},
        {"return Tarvix.GetClass('Tests.Counter').CountOf(c)", "3"},
        {"return Tarvix.GetClass('Tests.Counter').CountOf(nil)", "error: a required object is null"},
        {"return Tarvix.GetClass('Tests.Counter').count", "error: "},
    });
}

// Indices here count from 0, unlike those of the arrays made by MakeArray. With two entries, 0 and
// 1 are valid and 2 is already an error.
TEST_F(ReflectionMembersTest, ListsIndexFromZero) {
    auto list = core::MakeRef<core::List<double>>(std::initializer_list<double>{10, 20});
    setGlobal("list", list.get());
    expectCases({
        {"return getmetatable(list) == debug.getregistry().TarvixVarObject", "true"},
        {"return list[0]", "10"},
        {"list[1] = 5 return list[1]", "5"},
        {"return list[2]", "error: index 2 is outside the list of 2"},
        {"list[0] = 'x'", "error: "},
    });
    EXPECT_EQ((*list)[1], 5);
}

// The index is converted to the dictionary's key type, so byName[7] finds the entry stored under
// the text "7". A missing text key raises an error, whereas a missing integer key reads as nil.
// Writing to a missing key adds it.
TEST_F(ReflectionMembersTest, DictionariesByTextIntegerAndObjectKeys) {
    auto byName = core::MakeRef<core::Dictionary<std::string, int32_t>>();
    byName->Set("a", 1);
    byName->Set("7", 70);
    auto byNumber = core::MakeRef<core::Dictionary<int32_t, std::string>>();
    byNumber->Set(3, "three");
    auto byObject = core::MakeRef<core::Dictionary<core::Ref<core::Object>, int32_t>>();
    byObject->Set(counter, 9);
    setGlobal("byName", byName.get());
    setGlobal("byNumber", byNumber.get());
    setGlobal("byObject", byObject.get());
    expectCases({
        {"return byName.a", "1"},
        {"return byName[7]", "70"},
        {"return byName.b", "error: Can't find b"},
        {"byName.b = 2 return byName.b", "2"},
        {"return byNumber[3]", "three"},
        {"return byNumber[4]", "nil"},
        {"byNumber[4] = 4 return byNumber[4]", "4"},
        {"return byObject[c]", "9"},
        {"byObject[loud] = 5 return byObject[loud]", "5"},
    });
    EXPECT_EQ(byName->Get("b"), 2);
    // The script wrote the number 4, and the dictionary holds it as text because that is its value
    // type.
    EXPECT_EQ(byNumber->Get(4), "4");
}

}  // namespace
}  // namespace tarvix::bridge::testing
