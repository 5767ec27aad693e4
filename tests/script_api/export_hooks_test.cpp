// The global function table's slots and the script class's member lists, as the layers fill them.
#include <gtest/gtest.h>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server_fixture.hpp"
#include "platform/core/Exception.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/export/GlobalExport.hpp"

namespace tarvix::script_api {
namespace {

// The tests check how C functions put into named slots and member lists become callable from Lua.
// SetUp fills both before the server starts, and each test then exports or registers functions and
// calls them from a script. Slots and registered keys outlive a single server, so SetUp forgets
// the keys and TearDown restores the slot.
int answerSeven(lua_State* L) {
    lua_pushinteger(L, 7);
    return 1;
}

int32_t twice(int32_t value) { return value * 2; }

void addTwice(Export2LuaBinder& cls) { cls.staticMethod<"Twice", &twice>(); }

// Fills one plain slot ("AFRigLog", a class member too) and one member list before the binding.
class ExportHooks : public bridge::testing::ServerFixture {
protected:
    void SetUp() override {
        // Must be read before the fill below, or TearDown would put the test's own function back.
        saved = GlobalExport::find("AFRigLog");
        GlobalExport::fill("AFRigLog", &answerSeven);
        Export2Lua::addMembers(&addTwice);
        // Adding the same list again changes nothing for scripts: Twice(21) still gives 42.
        Export2Lua::addMembers(&addTwice);
        bridge::BindCustom::fill("Export2Lua", &Export2Lua::reg);
        // Otherwise a key registered by an earlier test would be refused here.
        Export2Lua::ForgetRegisteredKeys();
        ServerFixture::SetUp();
    }
    void TearDown() override {
        GlobalExport::fill("AFRigLog", saved);
        ServerFixture::TearDown();
    }
    lua_CFunction saved = nullptr;
};

TEST_F(ExportHooks, FilledSlotsReachTheTableAndTheClass) {
    Export2Lua::Export(L);
    // Members belong to the class and not to its instances, so Twice read from an instance is nil.
    expectCases({
        {"return GlobalExport.AFRigLog()", "7"},
        {"return Export2Lua.AFRigLog()", "7"},
        {"return Export2Lua.Twice(21)", "42"},
        {"return select('#', Export2Lua.Twice(1))", "1"},
        {"return type(Export2Lua()) .. ' ' .. type(Export2Lua().Twice)", "userdata nil"},
    });
}

TEST_F(ExportHooks, AnUnknownSlotIsRefused) {
    EXPECT_THROW(GlobalExport::fill("NoSuchFunction", &answerSeven), core::Exception);
}

TEST_F(ExportHooks, EachKeyRegistersOncePerProcess) {
    EXPECT_TRUE(Export2Lua::RegisterFunc(L, &answerSeven, "Seven", "Numbers"));
    EXPECT_FALSE(Export2Lua::RegisterFunc(L, &answerSeven, "Seven", "Numbers"));
    // Table and name together form the key, so "Seven" without a table is new although
    // Numbers.Seven exists.
    EXPECT_TRUE(Export2Lua::RegisterFunc(L, &answerSeven, "Seven", ""));
    // Neither a registration nor a refusal may leave values on the Lua stack.
    EXPECT_EQ(lua_gettop(L), 0);
    expectCases({{"return Numbers.Seven() + Seven()", "14"}});

    // A table name whose global is no table gets a new table.
    ASSERT_TRUE(script("Other = 5"));
    EXPECT_TRUE(Export2Lua::RegisterFunc(L, &answerSeven, "Seven", "Other"));
    expectCases({{"return Other.Seven()", "7"}});
}

TEST_F(ExportHooks, ASecondStateGetsNothing) {
    Export2Lua::Export(L);
    server.reset();
    server = std::make_unique<bridge::TarvixSvr>();
    ASSERT_TRUE(server->init(nullptr, nullptr, bridge::LSF_EXTLIB));
    state = bridge::TarvixSvr::luaState();
    // The fixture's pointers still refer to the closed state and must be renewed before the next
    // use.
    L = state->L();
    // The keys were used up by the first state, so this export adds no GlobalExport table.
    Export2Lua::Export(L);
    expectCases({{"return GlobalExport", "nil"}});
}

}  // namespace
}  // namespace tarvix::script_api
