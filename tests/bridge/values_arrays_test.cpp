// Arrays in scripts: one-based access, properties, text form, and tables read as typed arrays.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/core/Array.hpp"
#include "platform/core/Vector2.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ::testing::HasSubstr;
using testing::Probe;

// Covers arrays in both directions between C++ and scripts. Snippets run against the globals ints
// and probes exercise indexing, properties and assignment on native arrays, while read evaluates
// an expression and asks TarvixObject::checkArray for a typed array. A table is converted element
// by element into an array, whereas an existing array is handed through if its element type is the
// requested one. Script errors come back from run as text, but a failed conversion in read reaches
// the test as a core::Exception.
class ArraysTest : public testing::ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        ints = core::MakeRef<core::Array<int32_t>>(std::initializer_list<int32_t>{10, 20, 30});
        // Two elements that start out null, so the reference tests can fill them by index.
        probes = core::MakeRef<core::Array<core::Ref<Probe>>>(2);
        setGlobal("ints", [&] { TarvixObject::pushValue(L, static_cast<core::ArrayBase*>(ints.get())); });
        setGlobal("probes", [&] { TarvixObject::pushObject(L, static_cast<core::ArrayBase*>(probes.get())); });
    }

    // Reads argument `pos` as an array of T; false when it is none.
    template <class T>
    bool read(const std::string& expression, core::Ref<core::Array<T>>& out) {
        state->doString("probe_arg = " + expression);
        lua_getglobal(L, "probe_arg");
        // There are three outcomes: true with out set, false with out left null for a value that
        // is no suitable array, and an exception for a table holding an element that can't be
        // converted.
        const bool found = TarvixObject::checkArray(L, lua_gettop(L), out);
        lua_settop(L, 0);
        return found;
    }

    core::Ref<core::Array<int32_t>> ints;
    core::Ref<core::Array<core::Ref<Probe>>> probes;
};

// Index 0 and negative indexes get their own message about base 1, while 4 is past the end of
// three elements. Table builds a new script table on each read, so two reads are not rawequal,
// while the array itself keeps its identity. A string key is looked up as a property when reading
// but refused as a non-number when writing.
TEST_F(ArraysTest, ScriptAccessIsOneBased) {
    struct Case {
        const char* snippet;
        const char* expected;  // the result, or a part of the error message
    } cases[] = {
        {"return ints[1]", "10"},
        {"return ints[3]", "30"},
        {"return #ints", "3"},
        {"return ints.Length", "3"},
        {"return tostring(ints)", "Array<Int32>"},
        {"local t = ints.Table return #t .. ':' .. t[1] .. ',' .. t[2] .. ',' .. t[3]", "3:10,20,30"},
        {"return rawequal(ints.Table, ints.Table)", "false"},
        {"return rawequal(ints, ints)", "true"},
        {"ints[1] = 2 return ints[1]", "2"},
        {"ints[2] = 2.5 return ints[2]", "2"},
        {"ints[3] = '7' return ints[3]", "7"},
        {"return ints[0]", "index base 1"},
        {"return ints[-1]", "index base 1"},
        {"return ints[4]", "IndexOutOfRangeException"},
        {"ints[4] = 1", "IndexOutOfRangeException"},
        {"ints[0] = 1", "index base 1"},
        {"return ints.Size", "Can't find property named Size"},
        {"ints.Length = 1", "arg 2 expect number, got string"},
        {"ints[1] = 'x'", "FormatException"},
        {"ints[1] = nil", "Exception"},
        {"return ints[{}]", "arg 2 expect number, got table"},
    };
    // The cases share one array and run in order, so those expecting 10, 20 and 30 have to stand
    // before the assignments.
    for (const Case& c : cases) EXPECT_THAT(run(c.snippet), HasSubstr(c.expected)) << c.snippet;
}

TEST_F(ArraysTest, ReferenceElementsStoreObjectsAndNil) {
    core::Ref<Probe> probe = core::MakeRef<Probe>(3);
    setGlobal("probe", [&] { TarvixObject::pushObject(L, probe.get()); });
    // The object comes back from the native array as the same userdata, so scripts can compare
    // elements by identity.
    EXPECT_EQ(run("probes[1] = probe return rawequal(probes[1], probe)"), "true");
    // Script index 1 is native index 0.
    EXPECT_EQ((*probes)[0].get(), probe.get());
    EXPECT_EQ(run("probes[1] = nil return probes[1]"), "nil");
    EXPECT_EQ((*probes)[0], nullptr);
    // An array of objects takes objects or nil; a number is a failed cast and is not stored as
    // null.
    EXPECT_THAT(run("probes[2] = 5"), HasSubstr("InvalidCastException"));
}

TEST_F(ArraysTest, TablesReadAsTypedArrays) {
    core::Ref<core::Array<float>> floats;
    // The string '3' is converted here, although a string does not match a numeric parameter in
    // overload matching.
    ASSERT_TRUE(read("{ 1, 2.5, '3' }", floats));
    EXPECT_THAT(std::vector<float>(floats->begin(), floats->end()), ::testing::ElementsAre(1.0f, 2.5f, 3.0f));

    core::Ref<core::Array<int32_t>> rounded;
    ASSERT_TRUE(read("{ 2.5, 3.5 }", rounded));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Truncation would give 2
    // and 3, rounding up 3 and 4.
    EXPECT_THAT(std::vector<int32_t>(rounded->begin(), rounded->end()), ::testing::ElementsAre(2, 4));

    core::Ref<core::Array<core::Vector2>> vectors;
    // A table is accepted as a candidate whatever it holds, so unsuitable elements throw and do
    // not answer false.
    EXPECT_THROW(read("{ 1, 2, 3 }", vectors), core::Exception);

    state->doString("holed = { 1, nil, 3, 4 }");
    // Guards the premise of the next check. If the length stopped at the hole, the table would
    // read as the valid one-element array { 1 }.
    ASSERT_EQ(run("return #holed"), "4") << "the raw length reaches past the hole";
    core::Ref<core::Array<int32_t>> holedNumbers;
    EXPECT_THROW(read("holed", holedNumbers), core::Exception) << "a hole can't be a number";

    core::Ref<Probe> probe = core::MakeRef<Probe>();
    setGlobal("probe", [&] { TarvixObject::pushObject(L, probe.get()); });
    core::Ref<core::Array<core::Ref<Probe>>> objects;
    // Here the hole is legal, because a reference element can be null. It keeps its place, so the
    // array still has four elements.
    ASSERT_TRUE(read("{ probe, nil, probe, probe }", objects));
    ASSERT_EQ(objects->Length(), 4);
    EXPECT_EQ((*objects)[0].get(), probe.get());
    EXPECT_EQ((*objects)[1], nullptr);

    core::Ref<core::Array<int32_t>> empty;
    ASSERT_TRUE(read("{}", empty));
    EXPECT_EQ(empty->Length(), 0);
}

TEST_F(ArraysTest, ArrayUserdataPassesThroughOnlyForItsElementType) {
    core::Ref<core::Array<int32_t>> same;
    ASSERT_TRUE(read("ints", same));
    // The very same array and not a copy, so native writes to it are visible to the script.
    EXPECT_EQ(same.get(), ints.get());
    core::Ref<core::Array<float>> other;
    // Integers in a table would convert to float, but an existing array is not converted to
    // another element type.
    EXPECT_FALSE(read("ints", other));
    // probes is an array with the wrong element type; the others are no arrays at all. Each
    // answers false without throwing and leaves the output null.
    for (const char* notArray : {"5", "'text'", "nil", "probes"}) {
        core::Ref<core::Array<int32_t>> none;
        EXPECT_FALSE(read(notArray, none)) << notArray;
        EXPECT_EQ(none, nullptr) << notArray;
    }
}

// An array made with a run-time element type stores its elements in another class than the typed
// array of that element; it must be refused, never read as that class.
TEST_F(ArraysTest, ArraysOfRunTimeElementTypesAreNotReadAsTypedArrays) {
    // Its C++ class is an array of Object references, while the element type it reports is Probe.
    auto runtimeProbes = core::MakeRef<core::Array<core::Ref<core::Object>>>(2, Probe::StaticType());
    setGlobal("runtime_probes", [&] { TarvixObject::pushObject(L, static_cast<core::ArrayBase*>(runtimeProbes.get())); });
    core::Ref<core::Array<core::Ref<Probe>>> typed;
    // The element type agrees but the C++ class does not. The request for Object below is the
    // reverse, with the same C++ class and a different element type. Both must match for the array
    // to pass.
    EXPECT_FALSE(read("runtime_probes", typed));
    EXPECT_EQ(typed, nullptr);
    core::Ref<core::Array<core::Ref<core::Object>>> objects;
    EXPECT_FALSE(read("runtime_probes", objects)) << "its element type is Probe, not Object";
}

}  // namespace
}  // namespace tarvix::bridge
