// The binding declaration: text-view parameters, trailing defaults, and a value kind whose crossing
// is declared outside the bridge (as an upper layer declares its own types in its own headers).
#include <string>
#include <string_view>

#include "bridge/binding/Bind.hpp"
#include "platform/core/Boxed.hpp"
#include "types_fixture.hpp"

namespace tarvix::testing_layer {

// A value kind of "another layer": crosses as its amount in cents, a plain number.
struct Cents {
    int64_t amount = 0;
};
TARVIX_DECLARE_TYPE(Cents);
TARVIX_DEFINE_VALUE_TYPE(Cents, "Tests.Cents")

class Till final : public core::Object {
    TARVIX_OBJECT(Till)
public:
    std::string Label(std::string_view name, int32_t copies, std::string_view suffix) const {
        std::string out;
        for (int32_t i = 0; i < copies; ++i) out += std::string(name) + std::string(suffix);
        return out;
    }
    void Pay(Cents cents) { total.amount += cents.amount; }
    Cents Total() const { return total; }
    static std::string Join(std::string_view a, std::string_view b) {
        return std::string(a) + "+" + std::string(b);
    }

    Cents total;
};

TARVIX_DEFINE_TYPE(Till, "Tests.Till", core::Object)

}  // namespace tarvix::testing_layer

namespace tarvix::bridge {

template <>
struct Marshal<testing_layer::Cents> {
    static testing_layer::Cents check(lua_State* L, int pos) {
        return {static_cast<int64_t>(LuaDLL::luaL_checknumber(L, pos) * 100 + 0.5)};
    }
    static void push(lua_State* L, const testing_layer::Cents& cents) {
        lua_pushnumber(L, static_cast<double>(cents.amount) / 100);
    }
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TNUMBER; }
};

namespace testing {
namespace {

using testing_layer::Till;

void regTill(lua_State* L) {
    ClassBinder<Till>(L, "Tests.Till")
        .method<"Label", withDefaults<&Till::Label, 1, defaultText<"">>>()
        .method<"Pay", &Till::Pay>()
        .staticMethod<"Join", &Till::Join>()
        .property<"Total", &Till::Total>()
        .constructor<&construct<Till>>()
        .end();
}

class BindingDslTest : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        regTill(L);
        ASSERT_EQ(lua_gettop(L), 0);
    }
};

TEST_F(BindingDslTest, TextViewsDefaultsAndAKindDeclaredElsewhere) {
    expectCases({
        {"return Tests.Till():Label('a', 3, '!')", "a!a!a!"},
        {"return Tests.Till():Label('a', 2)", "aa"},
        {"return Tests.Till():Label('a')", "a"},
        {"return Tests.Till():Label()", "error: No matched override function Label to call"},
        {"return Tests.Till():Label('a', 1, '!', 4)", "error: No matched override function Label to call"},
        {"return Tests.Till.Join('x', 'y')", "x+y"},
        // A view shows the text as the text read gives it: up to its first zero byte.
        {"return Tests.Till.Join('zz\\0z', 'y')", "zz+y"},
        {"local t = Tests.Till() t:Pay(1.25) t:Pay(2) return t.Total", "3.25"},
        {"return Tests.Till():Pay('x')", "error: arg 2 expect number, got string"},
    });
}

}  // namespace
}  // namespace testing
}  // namespace tarvix::bridge

namespace tarvix::bridge::testing {
namespace {

// Bound members are stored as plain functions that raise their own failures: the script sees the
// failure's text after the position of the line that called the member, as an assertion there gives.
TEST_F(BindingDslTest, AFailingMemberRaisesItsTextAtTheCallersLine) {
    const core::Var message = state->doString(
        "local t = Tests.Till()\n"
        "local ok, e = pcall(function()\n"
        "  local label = t:Label()\n"
        "end)\n"
        "return e",
        "=caller");
    ASSERT_EQ(message.Kind(), core::VarKind::String);
    EXPECT_EQ(message.Text(), "caller:3: No matched override function Label to call");
    EXPECT_EQ(run("local f = Tests.Till.Join return select('#', f('a', 'b'))"), "1")
        << "the flag is not answered";
}

}  // namespace
}  // namespace tarvix::bridge::testing
