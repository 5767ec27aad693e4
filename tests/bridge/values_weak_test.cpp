// WeakDictionary and the boxed value-record checks.
#include <gtest/gtest.h>

#include "bridge/marshal/ValueTypeChecks.hpp"
#include "bridge/marshal/WeakDictionary.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/RaycastHit.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using testing::Probe;

// Two helpers are covered: a dictionary that does not keep its values alive, and readers that copy
// value records off the Lua stack. A dictionary entry outlives its object and reads as null until
// Add fills it again or Remove drops it. The readers tell a record of another type from a value
// that carries no record by the kind of exception they throw.
TEST(WeakDictionaryTest, DeadEntriesStayAndAreReusedByAdd) {
    WeakDictionary<int, Probe> map;
    core::Ref<Probe> alive = core::MakeRef<Probe>(1);
    map.Add(1, alive.get());
    {
        // The only reference ends with this block, so key 2 stays while its object dies.
        core::Ref<Probe> dying = core::MakeRef<Probe>(2);
        map.Add(2, dying.get());
    }
    EXPECT_EQ(map.AliveCount(), 1u);
    EXPECT_TRUE(map.ContainsKey(2)) << "dead entries are never purged";
    core::Ref<Probe> found;
    EXPECT_FALSE(map.TryGetValue(2, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(map.TryGetValue(3, found));
    // Subscripting separates the two cases that TryGetValue reports alike: a dead entry gives
    // null, an absent key throws.
    EXPECT_EQ(map[2], nullptr);
    EXPECT_THROW(map[3], core::Exception);
    std::vector<core::Ref<Probe>> values = map.Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].get(), alive.get());
    EXPECT_EQ(values[1], nullptr);

    core::Ref<Probe> replacement = core::MakeRef<Probe>(3);
    map.Add(2, replacement.get());
    ASSERT_TRUE(map.TryGetValue(2, found));
    EXPECT_EQ(found->tag, 3);
    try {
        // Only a dead entry may be replaced; key 1 still has a live object, so Add must throw.
        map.Add(1, replacement.get());
        ADD_FAILURE() << "a live key was overwritten";
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.Message(), "key exists");
    }
    EXPECT_TRUE(map.Remove(2));
    EXPECT_EQ(map.Keys(), std::vector<int>{1});
}

class ValueTypeChecksTest : public testing::ValuesFixture {};

TEST_F(ValueTypeChecksTest, BoxedRecordsComeBackAsCopies) {
    core::RaycastHit hit;
    hit.distance = 4.5f;
    TarvixObject::pushValue(L, hit);
    TarvixObject::pushValue(L, core::Color32(1, 2, 3, 4));
    lua_newtable(L);
    lua_pushnumber(L, 1);

    core::RaycastHit back;
    ASSERT_TRUE(checkValueType(L, 1, back));
    EXPECT_EQ(back.distance, 4.5f);
    try {
        checkValueType(L, 2, back);
        ADD_FAILURE() << "a colour was read as a ray hit";
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.Kind(), core::ExceptionKind::InvalidCast);
    }
    // Position 3 is a table, 4 a number and 5 lies past the top of the stack; all three count as
    // null, not as a bad cast.
    for (int pos : {3, 4, 5}) {
        try {
            checkValueType(L, pos, back);
            ADD_FAILURE() << "position " << pos << " carries no record";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.Kind(), core::ExceptionKind::NullReference) << pos;
        }
    }
    lua_settop(L, 0);
}

TEST_F(ValueTypeChecksTest, TrailingArgumentsAsOneArray) {
    for (uint8_t i = 1; i <= 3; ++i) TarvixObject::pushValue(L, core::Color32(i, 0, 0, 0));
    std::vector<core::Color32> colours;
    ASSERT_TRUE(checkValueParams(L, 1, colours));
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[2].r, 3);
    // Position 4 is one past the last argument, which is a valid empty list, and the three colours
    // from the earlier read must be cleared.
    ASSERT_TRUE(checkValueParams(L, 4, colours));
    EXPECT_TRUE(colours.empty());
    lua_settop(L, 0);
}

TEST_F(ValueTypeChecksTest, BoxedSelfIsWrittenBack) {
    TarvixObject::pushValue(L, core::Color32(1, 2, 3, 4));
    // The record already on the stack is overwritten, so reading position 1 again gives the nines.
    TarvixObject::setBack(L, core::MakeRef<core::Boxed<core::Color32>>(core::Color32(9, 9, 9, 9)).get());
    core::Color32 back;
    ASSERT_TRUE(checkValueType(L, 1, back));
    EXPECT_EQ(back, core::Color32(9, 9, 9, 9));
    lua_settop(L, 0);
}

}  // namespace
}  // namespace tarvix::bridge
