// Binder lists run in the order their LuaBinderAttribute gives, whatever order they come in.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <vector>

#include "bridge/binding/BindingAttributes.hpp"

namespace tarvix::bridge::testing {
namespace {

void first(lua_State*) {}
void second(lua_State*) {}
void third(lua_State*) {}

std::vector<RegisterFunction> engineList() { return {&first}; }
std::vector<RegisterFunction> customList() { return {&second, &third}; }
std::vector<RegisterFunction> emptyList() { return {}; }

TEST(BindingAttributesTest, ListsRunByOrderThenInTheirOwnOrder) {
    const BinderList lists[] = {
        {"BindCustom", {3}, &customList},
        {"BindEngineAds", {2}, &emptyList},
        {"BindEngine", {0}, &engineList},
    };
    EXPECT_EQ(collectBindLists(lists), (std::vector<RegisterFunction>{&first, &second, &third}));
}

}  // namespace
}  // namespace tarvix::bridge::testing
