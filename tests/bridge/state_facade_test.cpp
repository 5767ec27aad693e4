// The native library facade and the native bridge entries over a bare VM.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::bridge {
namespace {

// These tests drive the library facade and the native entries straight on a VM with no script
// state above it, so each test builds its own stack, registry entries and metatables. The VM is
// created with the fixture object, gets the standard libraries in SetUp and is closed in TearDown.
// Data travels by stack position: values are pushed in a known order and then named by index, so
// an added or dropped push shifts what later checks read. The userdata tests also count
// references, because a userdata owns a share of its object beside the test's own Ref.
class BareState : public ::testing::Test {
protected:
    void SetUp() override { luaL_openlibs(L); }
    void TearDown() override { lua_close(L); }
    // A failed ASSERT here leaves only this helper, so the calling test goes on after the failure
    // is recorded. Anything a chunk returned would stay on the stack and shift later indices; the
    // chunks in use return nothing.
    void run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }

    lua_State* L = luaL_newstate();
};

using FacadeTest = BareState;

TEST_F(FacadeTest, TextReadsFollowTheZeroByteRule) {
    lua_pushnil(L);
    lua_newtable(L);
    lua_pushstring(L, "");
    // The explicit length is needed because lua_pushstring would stop at the zero byte and push
    // just "ab".
    lua_pushlstring(L, "ab\0cd", 5);
    lua_pushlstring(L, "\0xy", 3);
    lua_pushnumber(L, 12);
    EXPECT_EQ(LuaDLL::lua_totext(L, 1), "");
    EXPECT_EQ(LuaDLL::lua_totext(L, 2), "");
    EXPECT_EQ(LuaDLL::lua_totext(L, 3), "");
    // Text is cut at a zero byte only when something stands before it: "ab\0cd" reads as "ab",
    // while "\0xy" at index 5 comes back whole, with all 3 bytes.
    EXPECT_EQ(LuaDLL::lua_totext(L, 4), "ab");
    EXPECT_EQ(LuaDLL::lua_totext(L, 5), std::string("\0xy", 3));
    EXPECT_EQ(LuaDLL::lua_totext(L, 6), "12");
    EXPECT_EQ(LuaDLL::lua_tobytes(L, 4), (std::vector<uint8_t>{'a', 'b', 0, 'c', 'd'}));
    // A value without bytes gives an empty optional, which a caller can tell from an empty byte
    // string.
    EXPECT_FALSE(LuaDLL::lua_tobytes(L, 2).has_value());
}

TEST_F(FacadeTest, AbsIndexLeavesPseudoIndicesAlone) {
    // Three nils give a known top of 3, so -1 maps to 3 + 1 - 1 = 3 and -3 to 1. Pseudo-indices
    // are negative too but do not count from the top, so the same sum would turn them into some
    // other index.
    lua_settop(L, 3);
    struct Case {
        int index;
        int expected;
    } cases[] = {{-1, 3},
                 {-3, 1},
                 {2, 2},
                 {LUA_REGISTRYINDEX, LUA_REGISTRYINDEX},
                 {LUA_GLOBALSINDEX, LUA_GLOBALSINDEX},
                 {lua_upvalueindex(2), lua_upvalueindex(2)}};
    for (const Case& c : cases) EXPECT_EQ(LuaDLL::lua_absindex(L, c.index), c.expected) << c.index;
}

TEST_F(FacadeTest, TypeChecksRaiseTheArgumentText) {
    lua_pushnumber(L, 2.75);
    lua_pushstring(L, "text");
    EXPECT_EQ(LuaDLL::luaL_checkinteger(L, 1), 2);
    try {
        LuaDLL::luaL_checkinteger(L, 2);
        FAIL() << "no failure";
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Message(), "arg 2 expect number, got string");
    }
    // Index 3 lies above the two pushed values; an absent argument must fail like one of the wrong
    // type.
    EXPECT_THROW(LuaDLL::luaL_checktype(L, 3, LUA_TTABLE), core::Exception);
}

TEST(NumberToInt64, TruncatesAndWrapsWithoutUndefinedBehaviour) {
    // 2^63 is the first value past the int64_t range and is exact as a double; casting it directly
    // would be undefined. Finite values are truncated toward zero and then wrapped modulo 2^64, so
    // 2^63 becomes the minimum and 2^64 + 4096 becomes 4096. The offset is 4096 because doubles
    // just above 2^64 are that far apart, so a smaller one could be rounded away.
    const double two63 = 9223372036854775808.0;
    struct Case {
        double value;
        int64_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-1, -1},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {two63, std::numeric_limits<int64_t>::min()},
        {two63 * 2 + 4096, 4096},
        {-two63 * 2 - 4096, -4096},
        {-two63, std::numeric_limits<int64_t>::min()},
        {4294967296.0 + 5, 4294967301},
    };
    for (const Case& c : cases) EXPECT_EQ(LuaDLL::numberToInt64(c.value), c.expected) << c.value;
}

using NativeEntriesTest = BareState;

TEST_F(NativeEntriesTest, ObjectUserdataCarryIdsAndTheirObjectAndAreCachedWhenAsked) {
    lua_newtable(L);
    int cacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
    run("registryMeta = {}");
    lua_getglobal(L, "registryMeta");
    // luaS_pushobject finds the metatable in the registry under the type name passed to it, so
    // this entry must exist before the push.
    lua_setfield(L, LUA_REGISTRYINDEX, "Some.Type, Tarvix");
    core::Ref<core::Object> object = core::MakeRef<core::Object>();

    // The id does not fit in 32 bits, so a narrowing anywhere on its way in or out would show. The
    // 3 is the cache slot that later lookups and the unlink report back.
    luaS_pushobject(L, 5000000000, object.get(), "Some.Type, Tarvix", 3, cacheRef);
    EXPECT_EQ(luaS_rawnetobj(L, -1), 5000000000);
    EXPECT_EQ(luaS_rawobject(L, -1), object.get());
    EXPECT_EQ(object->RefCount(), 2) << "the userdata holds its object";
    lua_getmetatable(L, -1);
    lua_getglobal(L, "registryMeta");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 2);
    ASSERT_EQ(luaS_getcacheud(L, object.get(), 3, cacheRef), 1);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 1);
    // A miss pushes nothing, so -1 still names the userdata in the unlink below.
    EXPECT_EQ(luaS_getcacheud(L, object.get(), 4, cacheRef), 0);
    int32_t slot = 0;
    // Unlinking hands the userdata's reference to the caller, who must release it. The count thus
    // falls from 2 to 1 at the Release below and not at the unlink itself.
    EXPECT_EQ(luaS_unlinkobject(L, -1, &slot), object.get());
    EXPECT_EQ(slot, 3);
    object->Release();  // the reference the userdata held
    EXPECT_EQ(luaS_rawobject(L, -1), nullptr);
    EXPECT_EQ(luaS_rawnetobj(L, -1), 5000000000) << "the id stays";
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(luaS_getcacheud(L, object.get(), 3, cacheRef), 0) << "an unlinked userdata is not given again";
    EXPECT_EQ(luaS_unlinkobject(L, -1, &slot), nullptr);
    EXPECT_FALSE(luaS_relinkobject(L, -1, object.get())) << "a cut link is not mended";
    lua_settop(L, 0);

    // Without any registered metatable the userdata still lets its object go when collected.
    core::Ref<core::Object> other = core::MakeRef<core::Object>();
    luaS_pushobject(L, 7, object.get(), "Unregistered", 0, cacheRef);
    ASSERT_TRUE(lua_getmetatable(L, -1));
    lua_getfield(L, -1, "__gc");
    EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
    lua_pop(L, 2);
    EXPECT_EQ(luaS_getcacheud(L, object.get(), 1, cacheRef), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    // Relinking a live userdata swaps references: it drops the one on the old object (2 to 1) and
    // takes one on the new object (1 to 2).
    EXPECT_TRUE(luaS_relinkobject(L, 1, other.get()));
    EXPECT_EQ(luaS_rawobject(L, 1), other.get());
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(other->RefCount(), 2);

    lua_newuserdata(L, sizeof(int64_t) * 2);  // not ours
    EXPECT_EQ(luaS_rawnetobj(L, -1), -1);
    EXPECT_EQ(luaS_rawobject(L, -1), nullptr);
    EXPECT_EQ(luaS_unlinkobject(L, -1, &slot), nullptr);
    // A table whose __base is a bridge userdata stands in for it: id, object and unlink all go
    // through to the base.
    lua_newtable(L);
    lua_pushvalue(L, 1);
    lua_setfield(L, -2, "__base");
    EXPECT_EQ(luaS_rawnetobj(L, -1), 7);
    EXPECT_EQ(luaS_rawobject(L, -1), other.get());
    EXPECT_EQ(luaS_unlinkobject(L, -1, &slot), other.get()) << "an instance cuts its base's link";
    other->Release();  // the reference the base userdata held
    EXPECT_EQ(luaS_rawobject(L, 1), nullptr);
    lua_pushnumber(L, 3);
    EXPECT_EQ(luaS_rawnetobj(L, -1), -1);
    lua_settop(L, 0);
    // Collecting the userdata whose link was cut must not release the object again. A second
    // release would take the count from 1 to 0 while the test's Ref still points at it.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(other->RefCount(), 1);
}

TEST_F(NativeEntriesTest, ScriptClassInstancesAreRecognisedByTheirBaseChain) {
    lua_newtable(L);
    int cacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // The type chain runs through __parent, so an instance of Button also answers to Component.
    run("baseMeta = { __typename = 'Component' } childMeta = { __typename = 'Button', __parent = baseMeta }");
    lua_getglobal(L, "childMeta");
    lua_setfield(L, LUA_REGISTRYINDEX, "Button");
    luaS_pushobject(L, 1, nullptr, "Button", 0, cacheRef);
    lua_setglobal(L, "button");
    run("instance = { __base = button } plain = {}");
    lua_getglobal(L, "instance");
    lua_getglobal(L, "plain");
    // A null type name asks only whether the table is an instance of some bridge class, which the
    // plain table is not.
    EXPECT_EQ(luaS_subclassof(L, 1, nullptr), 1);
    EXPECT_EQ(luaS_subclassof(L, 1, "Button"), 1);
    EXPECT_EQ(luaS_subclassof(L, 1, "Component"), 1);
    EXPECT_EQ(luaS_subclassof(L, 1, "Image"), 0);
    EXPECT_EQ(luaS_subclassof(L, 2, nullptr), 0);
    EXPECT_EQ(lua_gettop(L), 2);
}

TEST_F(NativeEntriesTest, ValueTablesAreReadPushedAndWrittenBack) {
    // Only Vector3 has its metatable published under a global name. The other values carry private
    // ones, "short" has the right type name but too few elements, and "classTable" is its own
    // metatable.
    run(R"(
        _G['Engine.Vector3.Instance'] = { __typename = 'Vector3' }
        v3 = setmetatable({ 1, 2, 3 }, _G['Engine.Vector3.Instance'])
        color = setmetatable({ 0.5, 0.25, 1, 1 }, { __typename = 'Color' })
        short = setmetatable({ 1 }, { __typename = 'Vector3' })
        classTable = { __typename = 'Vector3' } setmetatable(classTable, classTable)
    )");
    lua_getglobal(L, "v3");
    lua_getglobal(L, "color");
    lua_getglobal(L, "short");
    lua_getglobal(L, "classTable");
    float x = 0, y = 0, z = 0, w = 0;
    EXPECT_EQ(luaS_checkVector3(L, 1, &x, &y, &z), 0);
    // The weights put each component in its own decimal digit, so one comparison checks all three
    // and their order: 1 + 20 + 300 = 321.
    EXPECT_EQ(x + y * 10 + z * 100, 321);
    EXPECT_NE(luaS_checkVector4(L, 1, &x, &y, &z, &w), 0);
    EXPECT_EQ(luaS_checkColor(L, 2, &x, &y, &z, &w), 0);
    EXPECT_EQ(y, 0.25f);
    EXPECT_NE(luaS_checkVector3(L, 3, &x, &y, &z), 0);
    EXPECT_EQ(luaS_checkluatype(L, 1, "Vector3"), 1);
    EXPECT_EQ(luaS_checkluatype(L, 2, nullptr), 1);
    // A class table carries a type name as well, but being its own metatable marks it as the class
    // and not as a value of it.
    EXPECT_EQ(luaS_checkluatype(L, 4, nullptr), 0);

    // NaN means "leave this component": x becomes 7, y stays 2 and z becomes 9, giving 7 + 20 +
    // 900 = 927. The NaN for w also keeps a fourth element from being added, so the length stays
    // 3.
    luaS_setDataVec(L, 1, 7, std::nanf(""), 9, std::nanf(""));
    EXPECT_EQ(luaS_checkVector3(L, 1, &x, &y, &z), 0);
    EXPECT_EQ(x + y * 10 + z * 100, 927);
    EXPECT_EQ(luaS_objlen(L, 1), 3u);

    luaS_pushVector3(L, 4, 5, 6);
    EXPECT_EQ(luaS_checkVector3(L, -1, &x, &y, &z), 0);
    EXPECT_EQ(z, 6);
    luaS_pushVector2(L, 1, 2);  // no published metatable: a plain table
    EXPECT_FALSE(lua_getmetatable(L, -1));
    // Four globals and two pushed vectors make 6; the failed metatable lookup added nothing.
    EXPECT_EQ(lua_gettop(L), 6);
}

}  // namespace
}  // namespace tarvix::bridge
