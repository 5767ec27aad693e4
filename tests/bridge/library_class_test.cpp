// Script classes derived from framework classes with Tarvix.Class.
#include <gtest/gtest.h>

#include "library_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Derives script classes from registered framework classes and checks how an instance divides its
// work with the base object it wraps. SetUp makes two globals that most cases start from:
// Doubling, which has a static table and an instance table with its own ctor, and Plain, which has
// neither. The cases then follow construction, unlinking, static lookup, shared fields and writes,
// and end with bases that cannot be constructed or used as static tables. Each snippet runs in the
// same state within one test, so globals such as ctorArgs carry over from case to case.
class LibraryClassTest : public LibraryFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first, because the chunk below already calls Tarvix.Class and
        // reads the global Counter.
        LibraryFixture::SetUp();
        state->doString(R"(
            Doubling = Tarvix.Class(Counter, { label = 'doubling' }, {
                shared = 7,
                ctor = function(self, class, start)
                    self.count = start * 2
                    ctorArgs = tostring(class == Doubling) .. ',' .. tostring(start)
                end,
                Triple = function(self) return self.count * 3 end,
            })
            Plain = Tarvix.Class(Counter)
        )");
    }
};

// The base object takes the call's arguments first, then ctor runs with self, the class and the
// same arguments. Doubling(3) therefore starts at count 3 and ctor stores 6, while Plain(3) has no
// ctor and stays at 3. Doubling(2) holds 4, so Add(1) gives 5 and Triple gives 12.
TEST_F(LibraryClassTest, InstancesWrapABaseObjectMadeByTheBaseConstructor) {
    expectCases({
        {"return Doubling(3).count", "6"},
        {"Doubling(3) return ctorArgs", "true,3"},
        {"return Doubling(3, 4)", "error: New object failed."},
        {"return Plain(3).count", "3"},
        {"return Doubling(2):Add(1)", "5"},
        {"return Doubling(2):Triple()", "12"},
        {"return Doubling(1).__base:Kind()", "counter"},
        {"return Counter.CountOf(Doubling(4))", "8"},
        {"return Tarvix.IsNull(Doubling(1))", "false"},
    });
}

// Unlink on an instance cuts the link of the base object's userdata.
TEST_F(LibraryClassTest, UnlinkOnAnInstanceCutsItsBaseObjectsLink) {
    expectCases({
        {"local a = Doubling(1) local base = a.__base a:Unlink() return base:Kind()",
         "error: arg 1 expect self, but get null"},
        {"local a = Doubling(1) a:Unlink() return a:Add(1)", "error: arg 1 expect self, but get null"},
    });
}

TEST_F(LibraryClassTest, ClassTablesKeepTheirOwnAndTheBaseStatics) {
    expectCases({
        {"return Doubling.label", "doubling"},
        {"return Doubling.Twice(21)", "42"},
        {"return Plain.Twice(2)", "4"},
    });
}

// Both instances read shared from one table, so 7 + 7 gives 14. A write lands on the instance it
// is made through, which is why a fresh Doubling still reads 7.
TEST_F(LibraryClassTest, InstancesShareTheInstanceTable) {
    expectCases({
        {"local a, b = Doubling(1), Doubling(2) return a.shared + b.shared", "14"},
        {"local a = Doubling(1) a.shared = 9 return Doubling(1).shared", "7"},
    });
}

TEST_F(LibraryClassTest, WritesGoToTheBaseObjectOrStayOnTheInstance) {
    expectCases({
        {"local a = Doubling(1) a.Name = 'n' return a.__base.Name", "n"},
        // A read-only property refuses the write, so the value is kept on the instance.
        {"local a = Doubling(1) a.Id = 9 return a.Id .. ',' .. a.__base.Id", "9,42"},
        // A key the base object lacks is reported and not kept.
        {"local a = Plain(1) a.unknown = 1 return a.unknown", "nil"},
    });
    const std::vector<std::string> notices = logged(Logger::Level::Debug);
    // The search compares whole log entries, so the text has to match the notice exactly.
    EXPECT_NE(std::find(notices.begin(), notices.end(), "can't find member unknown"), notices.end());
}

TEST_F(LibraryClassTest, BaseWithoutConstructorFails) {
    expectCases({
        {"return Tarvix.Class(FieldActor)()", "error: Can't new this object"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

// The refusal must leave both class tables untouched. The last two cases discard the error with
// pcall and then call the table that was passed as the static table: FieldActor still refuses with
// its own message and Counter still constructs.
TEST_F(LibraryClassTest, AFrameworkClassTableCannotBeTheStaticTable) {
    expectCases({
        {"return Tarvix.Class(Counter, FieldActor)",
         "error: a framework class table cannot be the static table of a script class"},
        {"return Tarvix.Class(Counter, Counter)", "error: cannot be the static table"},
        // The class tables keep their metatables: constructing and the refusal of components still work.
        {"pcall(Tarvix.Class, Counter, FieldActor) return FieldActor()", "error: Can't new this object"},
        {"pcall(Tarvix.Class, FieldActor, Counter) return Counter(1) ~= nil", "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
