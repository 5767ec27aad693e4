// The wrapper pattern on a value type: constructor forms, write-back into the script's value after
// members that return nothing, statics and the equality operator.
#include <gtest/gtest.h>

#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using WrapperRectTest = TypesFixture;

// A single argument selects the copying form by count alone, so 'a' fails when its value is read,
// not as a missing constructor; three arguments match no form. The copy is independent: setting
// a.x to 9 leaves b.x at 1.
TEST_F(WrapperRectTest, ConstructorForms) {
    expectCases({
        {"local r = Engine.Rect() return r.x .. ' ' .. r.width", "0 0"},
        {"local r = Engine.Rect(1, 2, 3, 4) return r.x .. ' ' .. r.y .. ' ' .. r.width .. ' ' .. r.height",
         "1 2 3 4"},
        {"local r = Engine.Rect(Engine.Vector2(1, 2), Engine.Vector2(3, 4)) return r.height", "4"},
        {"local a = Engine.Rect(1, 2, 3, 4) local b = Engine.Rect(a) a.x = 9 return b.x", "1"},
        {"return Engine.Rect(1, 2, 3)", "error: New object failed."},
        {"return Engine.Rect('a')", "error: arg 2 carries no value record"},
    });
}

// Setting xMax keeps x and changes the width: with x at 1, an xMax of 10 gives 9. After Set, the
// second name for the same value also shows 5 and 8, so the write-back goes into the existing
// script value and does not create a new one.
TEST_F(WrapperRectTest, MembersReturningNothingWriteBack) {
    expectCases({
        {"local r = Engine.Rect(1, 2, 3, 4) r.width = 10 return r.width", "10"},
        {"local r = Engine.Rect(1, 2, 3, 4) r.xMax = 10 return r.width", "9"},
        {"local r = Engine.Rect(1, 2, 3, 4) local same = r r:Set(5, 6, 7, 8) return same.x .. ' ' .. "
         "same.height",
         "5 8"},
        {"local r = Engine.Rect(0, 0, 2, 2) local inside = r:Contains(Engine.Vector2(1, 1)) return "
         "tostring(inside) "
         ".. ' ' .. r.width",
         "true 2"},
        {"return Engine.Rect(0, 0, 2, 2):Overlaps(Engine.Rect(1, 1, 2, 2))", "true"},
        {"return Engine.Rect(0, 0, 2, 2).center.x", "1"},
    });
}

// MinMaxRect takes corners, so the height is 6 - 2 = 4. Equality compares contents, since each
// side is a separately built value.
TEST_F(WrapperRectTest, StaticsAndOperators) {
    expectCases({
        {"local r = Engine.Rect.zero return r.x + r.y + r.width + r.height", "0"},
        {"Engine.Rect.zero = Engine.Rect(1, 1, 1, 1)", "error: property zero is read only"},
        {"return Engine.Rect.MinMaxRect(1, 2, 4, 6).height", "4"},
        {"return Engine.Rect(1, 2, 3, 4) == Engine.Rect(1, 2, 3, 4)", "true"},
        {"return Engine.Rect(1, 2, 3, 4) == Engine.Rect(1, 2, 3, 5)", "false"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
