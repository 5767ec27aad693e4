// Marshalling of framework objects: cache identity, ids, release, typed checks and type descriptors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bridge/marshal/ObjectSlots.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Members.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/GameObject.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using testing::DerivedProbe;
using ::testing::HasSubstr;
using testing::Probe;

// Follows framework objects into scripts and back. A pushed object gets a userdata with an id, and
// the cache links the two so that a later push of the same object finds the same userdata, until
// collection or an explicit unlink ends the link. Tests watch this through ids, the cache size and
// the object's reference count. Value types such as Vector3 travel instead as tables recognised by
// their metatable, and the last tests cover type descriptors, method names and lookup from a
// script thread. Stack indices in the assertions depend on the order of the pushes before them.
class ObjectsTest : public testing::ValuesFixture {
protected:
    ObjectId idAt(int index) { return luaS_rawnetobj(L, index); }
};

TEST_F(ObjectsTest, OneLiveObjectIsOneUserdata) {
    core::Ref<Probe> probe = core::MakeRef<Probe>();
    TarvixObject::pushObject(L, probe.get());
    TarvixObject::pushObject(L, probe.get());
    EXPECT_TRUE(lua_rawequal(L, 1, 2));
    // Ids start at 1 in a fresh state and go up by one per new userdata, so the exact numbers
    // below also count allocations: the second push of probe took none.
    EXPECT_EQ(idAt(1), 1);
    EXPECT_EQ(cache().size(), 1u);

    core::Ref<core::Boxed<core::Color32>> color = core::MakeRef<core::Boxed<core::Color32>>();
    TarvixObject::pushObject(L, color.get());
    TarvixObject::pushObject(L, color.get());
    EXPECT_FALSE(lua_rawequal(L, 3, 4)) << "every push of a value record is a new userdata";
    EXPECT_EQ(idAt(3), 2);
    EXPECT_EQ(idAt(4), 3);

    // The cast gives the null pointer a type so that an overload can be chosen. Nil is pushed, and
    // the next object still gets id 4.
    TarvixObject::pushObject(L, static_cast<core::Object*>(nullptr));
    EXPECT_TRUE(lua_isnil(L, 5));
    TarvixObject::pushObject(L, core::MakeRef<Probe>().get());
    EXPECT_EQ(idAt(6), 4) << "null allocates no id";
    lua_settop(L, 0);
}

TEST_F(ObjectsTest, CollectedUserdataReleasesItsObjectAndIdsAreNeverReused) {
    core::Ref<Probe> probe = core::MakeRef<Probe>();
    TarvixObject::pushObject(L, probe.get());
    const ObjectId first = idAt(-1);
    // One reference belongs to the test and one to the userdata.
    EXPECT_EQ(probe->RefCount(), 2) << "the userdata holds its object";
    // Emptying the stack makes the userdata unreachable, and the full collection then runs the
    // __gc that the fixture registered for Probe.
    lua_settop(L, 0);
    collect();
    EXPECT_FALSE(cache().isObjInLua(L, probe.get()));
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(probe->RefCount(), 1) << "only the test holds it now";
    TarvixObject::pushObject(L, probe.get());
    // The cache is empty at this point, yet the new userdata gets a fresh id, so an old id can
    // never come to mean a different object.
    EXPECT_EQ(idAt(-1), first + 1);
    lua_settop(L, 0);
}

// A class with no metatable of its own, in a state with no fallback metatable either, still gets a
// userdata whose collection gives back its cache entry.
TEST_F(ObjectsTest, AUserdataWithoutARegisteredMetatableGivesBackItsEntry) {
    // A precondition: with a fallback metatable under this key the userdata would get its
    // finalizer from there, and the test would no longer cover the case without one.
    lua_getfield(L, LUA_REGISTRYINDEX, "TarvixVarObject");
    ASSERT_TRUE(lua_isnil(L, -1)) << "the fixture registers no fallback";
    lua_pop(L, 1);
    core::Ref<core::Object> object = core::MakeRef<core::Object>();
    TarvixObject::pushObject(L, object.get());
    EXPECT_EQ(cache().size(), 1u);
    lua_settop(L, 0);
    collect();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(object->RefCount(), 1);
}

// The collector clears the weak entry of an unreachable userdata before its finalizer runs; a push
// in between makes a new userdata, which the late finalizer of the old one leaves alone.
TEST_F(ObjectsTest, AUserdataFinalizedLateKeepsTheNewerOne) {
    core::Ref<Probe> probe = core::MakeRef<Probe>();
    TarvixObject::pushObject(L, probe.get());
    // The weak table lands at index 2. The loop looks for the entry whose value is the userdata at
    // index 1, with the key at -2 and the value at -1 on each pass.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cache().udCacheRef());
    for (lua_pushnil(L); lua_next(L, -2) != 0;) {
        const bool found = lua_rawequal(L, -1, 1) != 0;
        lua_pop(L, 1);
        if (!found) continue;
        // The value is already popped, so nil goes above the key and lua_rawset stores it under
        // that key. This consumes the key, so lua_next could not continue and the loop has to
        // break.
        lua_pushnil(L);
        lua_rawset(L, -3);  // as the collector clears it
        break;
    }
    // Drops the weak table and keeps only the old userdata, so the next push lands at index 2.
    lua_settop(L, 1);
    TarvixObject::pushObject(L, probe.get());
    EXPECT_FALSE(lua_rawequal(L, 1, 2));
    EXPECT_EQ(idAt(2), idAt(1) + 1);

    // Runs the finalizer by hand on the old userdata. It must go by that userdata's own id: the
    // old one then reads as null, while the newer one stays linked and is found again by the next
    // push.
    lua_pushcfunction(L, &TarvixObject::luaGC);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    EXPECT_EQ(TarvixObject::checkObj(L, 1), nullptr);
    EXPECT_TRUE(cache().isObjInLua(L, probe.get()));
    TarvixObject::pushObject(L, probe.get());
    EXPECT_TRUE(lua_rawequal(L, 2, 3));
    lua_settop(L, 0);
    // The collector finalizes the old userdata a second time here. The final count of 1 shows that
    // this released nothing twice.
    collect();
    EXPECT_FALSE(cache().isObjInLua(L, probe.get()));
    EXPECT_EQ(probe->RefCount(), 1);
}

TEST_F(ObjectsTest, EqualObjectsGetTheirOwnUserdata) {
    class Equal : public Probe {
    public:
        // Claims equality with everything, so a cache that looked objects up through Equals would
        // hand out the first userdata for both. Identity has to go by address.
        bool Equals(const core::Object*) const override { return true; }
    };
    core::Ref<Probe> a = core::MakeRef<Equal>(), b = core::MakeRef<Equal>();
    TarvixObject::pushObject(L, a.get());
    TarvixObject::pushObject(L, b.get());
    EXPECT_FALSE(lua_rawequal(L, 1, 2));
    EXPECT_NE(idAt(1), idAt(2));
    EXPECT_EQ(cache().size(), 2u);
    lua_settop(L, 0);
}

// A typed result skips the identity lookup only for an object nothing but the result holds.
TEST_F(ObjectsTest, TypedResultsKeepIdentity) {
    expose("asProbe", &testing::echo<core::Ref<Probe>>);
    expose("fresh", [](lua_State* L) {
        return TarvixObject::guard(L, [L] {
            // The new object is held by nothing but the result being pushed, which is the case
            // where the lookup may be skipped.
            Marshal<core::Ref<Probe>>::push(L, core::MakeRef<Probe>(3));
            return TarvixObject::ok(L, 1);
        });
    });
    // The temporary reference ends with the statement, so the userdata is then the sole holder of
    // the object.
    setGlobal("orphan", [&] { TarvixObject::pushObject(L, core::MakeRef<Probe>(5).get()); });
    // While asProbe runs, its checked reference comes on top of the userdata's own, so the object
    // has two holders and the push must look it up. Skipping the lookup would create a second
    // userdata for it.
    EXPECT_EQ(run("return rawequal(asProbe(orphan), orphan)"), "true") << "held by its userdata alone";
    EXPECT_EQ(run("local a = fresh() return rawequal(asProbe(a), a) and not rawequal(a, fresh())"), "true");
    // The objects from fresh() were held by locals and temporaries of the snippets and can be
    // collected, while orphan is still a global.
    collect();
    EXPECT_EQ(cache().size(), 1u) << "only the orphan is still linked";
}

// The flat map behind identity, against a reference map, through growth and removals that shift
// colliding entries back.
TEST(ObjectSlotsTest, AgreesWithAReferenceMap) {
    ObjectSlots slots;
    std::map<const core::Object*, int32_t> reference;
    std::vector<core::Ref<Probe>> objects;
    // The objects stay alive for the whole test, so each address stands for one key throughout.
    for (int i = 0; i < 600; ++i) objects.push_back(core::MakeRef<Probe>(i));
    // A fixed start makes every run repeat the same sequence, and the unsigned arithmetic below
    // wraps in a defined way.
    uint32_t random = 12345;
    for (int step = 0; step < 20000; ++step) {
        random = random * 1103515245u + 12345u;
        const core::Object* o = objects[(random >> 8) % objects.size()].get();
        // Roughly a third of the steps erase, often a key that is not there, which must change
        // nothing.
        if ((random >> 4) % 3 == 0) {
            slots.erase(o);
            reference.erase(o);
        } else {
            // Stores step + 1 so that no value is 0, since find answers 0 for a missing key.
            slots.set(o, step + 1);
            reference[o] = step + 1;
        }
        // Compares all 600 keys, present or not, at steps 0, 97, 194 and so on; doing it on every
        // step would cost twelve million lookups.
        if (step % 97 == 0)
            for (const auto& object : objects) {
                auto it = reference.find(object.get());
                ASSERT_EQ(slots.find(object.get()), it == reference.end() ? 0 : it->second) << step;
            }
    }
    EXPECT_EQ(slots.size(), reference.size());
}

TEST_F(ObjectsTest, PushInterfaceKeepsTheFirstUserdata) {
    core::Ref<Probe> probe = core::MakeRef<DerivedProbe>();
    TarvixObject::pushObject(L, probe.get());
    // Asking for the static type Probe after a plain push of a DerivedProbe does not make a second
    // userdata: the existing link wins over the requested type.
    TarvixObject::pushInterface(L, probe.get(), Probe::StaticType());
    EXPECT_TRUE(lua_rawequal(L, 1, 2));
    lua_settop(L, 0);
}

TEST_F(ObjectsTest, DestroyedEngineObjectsReachScriptsAsNil) {
    core::Ref<engine::GameObject> alive = core::MakeRef<engine::GameObject>("alive");
    core::Ref<engine::GameObject> gone = core::MakeRef<engine::GameObject>("gone");
    // The reference gone stays non-null after this, so the nil pushed for it comes from the
    // destroyed state of the object and not from a null pointer.
    engine::EngineObject::DestroyImmediate(gone.get());
    TarvixObject::pushValue(L, static_cast<engine::EngineObject*>(alive.get()));
    TarvixObject::pushValue(L, static_cast<engine::EngineObject*>(gone.get()));
    TarvixObject::pushValue(L, static_cast<engine::EngineObject*>(nullptr));
    // The typed push of a reference has to apply the same rule as pushValue.
    Marshal<core::Ref<engine::GameObject>>::push(L, gone);
    EXPECT_EQ(lua_type(L, 1), LUA_TUSERDATA);
    EXPECT_TRUE(lua_isnil(L, 2));
    EXPECT_TRUE(lua_isnil(L, 3));
    EXPECT_TRUE(lua_isnil(L, 4));
    lua_settop(L, 0);
    engine::EngineObject::DestroyImmediate(alive.get());
}

TEST_F(ObjectsTest, UnlinkedUserdataReadsAsNullAndSelfFails) {
    core::Ref<Probe> probe = core::MakeRef<Probe>();
    TarvixObject::pushObject(L, probe.get());
    // Cuts the link while the userdata is still on the stack, so a script could go on holding a
    // userdata without an object.
    cache().destoryObject(L, 1);
    EXPECT_EQ(TarvixObject::checkObj(L, 1), nullptr);
    // checkObj answers null for such a userdata, but a method call needs a self, so checkSelf
    // throws. The inner catch checks the text and rethrows for the outer macro.
    EXPECT_THROW(
        {
            try {
                TarvixObject::checkSelf(L);
            } catch (const core::Exception& e) {
                EXPECT_EQ(e.Message(), "expect self, but get null");
                throw;
            }
        },
        core::Exception);
    lua_settop(L, 0);
    // The finalizer runs on a userdata that is already unlinked. A count of 1 shows that the
    // object's reference was dropped once, not twice.
    collect();
    EXPECT_EQ(probe->RefCount(), 1);
}

TEST_F(ObjectsTest, TypedChecksOfObjects) {
    expose("asProbe", &testing::echo<core::Ref<Probe>>);
    expose("asDerived", &testing::echo<core::Ref<DerivedProbe>>);
    expose("selfTag", [](lua_State* L) {
        return TarvixObject::guard(L, [L] {
            lua_pushinteger(L, TarvixObject::checkSelf<Probe>(L)->tag);
            return TarvixObject::ok(L, 1);
        });
    });
    core::Ref<Probe> probe = core::MakeRef<Probe>(7);
    setGlobal("probe", [&] { TarvixObject::pushObject(L, probe.get()); });
    // Nothing in C++ keeps this object; its userdata holds it for the rest of the test.
    setGlobal("derived", [&] { TarvixObject::pushObject(L, core::MakeRef<DerivedProbe>().get()); });
    setGlobal("boxed", [&] { TarvixObject::pushValue(L, core::Color32(1, 2, 3, 4)); });
    EXPECT_EQ(run("return rawequal(asProbe(probe), probe)"), "true");
    EXPECT_EQ(run("return rawequal(asProbe(derived), derived)"), "true");
    EXPECT_EQ(run("return asProbe(nil)"), "nil");
    // The check goes by the runtime type: a derived object passes as its base, but a plain Probe
    // is refused as DerivedProbe. Nil passes as a null reference.
    EXPECT_THAT(run("return asDerived(probe)"), HasSubstr("arg 1 is not type of DerivedProbe"));
    EXPECT_THAT(run("return asProbe(5)"), HasSubstr("arg 1 is not type of Probe"));
    EXPECT_EQ(run("return selfTag(probe)"), "7");
    EXPECT_THAT(run("return selfTag(nil)"), HasSubstr("arg 1 expect self, but get null"));
    // A self of the wrong class fails as a cast, with a different message from that of a wrong
    // ordinary argument.
    EXPECT_THAT(run("return selfTag(boxed)"), HasSubstr("InvalidCastException"));
}

TEST_F(ObjectsTest, CharactersAndValueKindsByKindOfPush) {
    // The same character takes two forms: inside a Var it becomes a userdata, while the typed push
    // below makes it the plain number 65.
    TarvixObject::pushVar(L, core::Var(char16_t{65}));
    TarvixObject::pushValue(L, char16_t{65});
    EXPECT_EQ(lua_type(L, 1), LUA_TUSERDATA);
    EXPECT_EQ(lua_tonumber(L, 2), 65);
    // A boxed Vector3 leaves as a value table, not as a userdata, and the untyped read turns the
    // table back into a box.
    TarvixObject::pushVar(L, core::Var(core::MakeRef<core::Boxed<core::Vector3>>(core::Vector3(1, 2, 3))));
    EXPECT_TRUE(TarvixObject::luaTypeCheck(L, 3, "Vector3"));
    core::Var back = TarvixObject::checkVar(L, 3);
    ASSERT_TRUE(back.Is<core::Ref<core::Boxed<core::Vector3>>>());
    EXPECT_EQ(back.Get<core::Ref<core::Boxed<core::Vector3>>>()->Value().z, 3);
    // The value is 2^32 + 9, and with int32_t as the underlying type only the low 32 bits count,
    // which leaves 9.
    TarvixObject::pushVar(L, core::Var::Enum(core::TypeOf<int32_t>(), int64_t{1} << 32 | 9));
    EXPECT_EQ(lua_tonumber(L, 4), 9);
    lua_settop(L, 0);
}

TEST_F(ObjectsTest, ValueTablesCheckAndWriteBack) {
    expose("v3", &testing::echo<core::Vector3>);
    expose("color", &testing::echo<core::Color>);
    expose("scaleSelf", [](lua_State* L) {
        return TarvixObject::guard(L, [L] {
            core::Vector3 v = Marshal<core::Vector3>::check(L, 1);
            // Writes the result into the table the script passed in, so the caller sees the change
            // without a return value; ok(L) accordingly reports none.
            TarvixObject::setBack(L, core::Vector3(v.x * 2, v.y * 2, v.z * 2));
            return TarvixObject::ok(L);
        });
    });
    // Bytes become fractions of 255 on the way to Color: 255 gives 1 and 51 gives 0.2. The digits
    // expected below are those of the float nearest to 0.2, printed as a double.
    setGlobal("c32", [&] { TarvixObject::pushValue(L, core::Color32(255, 0, 51, 255)); });
    state->doString("V = setmetatable({ 1, 2, 3 }, _G['Engine.Vector3.Instance'])");
    EXPECT_EQ(run("local r = v3(V) return r[1] + r[2] + r[3]"), "6");
    EXPECT_EQ(run("return getmetatable(v3(V)) == _G['Engine.Vector3.Instance']"), "true");
    // Three numbers are not enough: without a metatable that names the kind, the table is refused.
    EXPECT_THAT(run("return v3({ 1, 2, 3 })"), HasSubstr("Invalid vector3 argument at 1"));
    EXPECT_THAT(run("return color(V)"), HasSubstr("Invalid color argument at 1"));
    EXPECT_EQ(run("local c = color(c32) return c[1] .. ',' .. c[2] .. ',' .. c[3]"), "1,0,0.20000000298023");
    // The elements 1, 2, 3 become 2, 4, 6 in place, and V[4] stays nil because only three are
    // written.
    EXPECT_EQ(run("scaleSelf(V) return V[1] .. ',' .. V[2] .. ',' .. V[3] .. ',' .. tostring(V[4])"),
              "2,4,6,nil");
}

// Value-table pushes look their metatable up by name every time: one published (or removed) after
// earlier pushes is what the next push gets.
TEST_F(ObjectsTest, ValueTablePushesFollowTheMetatablePublishedNow) {
    expose("where", [](lua_State* L) {
        TarvixObject::pushValue(L, core::Vector3(1, 2, 3));
        return TarvixObject::ok(L, 1);
    });
    // The first push sees the fixture's metatable before it is replaced, so a push that remembered
    // it would fail the next check.
    state->doString("first = where() _G['Engine.Vector3.Instance'] = { __typename = 'Vector3' }");
    EXPECT_EQ(run("return rawequal(getmetatable(where()), _G['Engine.Vector3.Instance'])"), "true");
    // With nothing published the push still succeeds and gives a table without a metatable.
    state->doString("_G['Engine.Vector3.Instance'] = nil");
    EXPECT_EQ(run("return tostring(getmetatable(where()))"), "nil");
}

// A read compares the metatable it last saw for the kind first; every other table still goes by the
// type name, whichever order the tables come in.
TEST_F(ObjectsTest, ValueTableReadsGoByMetatableThenByName) {
    expose("v3", &testing::echo<core::Vector3>);
    // The tables differ in one respect each: named has a metatable of its own with the right name,
    // other has the wrong name, holed has text where a number belongs, and selfish and looped are
    // their own metatables.
    state->doString(R"(
        meta = _G['Engine.Vector3.Instance']
        V = setmetatable({ 1, 2, 3 }, meta)
        named = setmetatable({ 4, 5, 6 }, { __typename = 'Vector3' })
        other = setmetatable({ 1, 2, 3 }, { __typename = 'Vector2' })
        selfish = { 1, 2, 3, __typename = 'Vector3' } setmetatable(selfish, selfish)
        holed = setmetatable({ 1, 'x', 3 }, meta)
        looped = { 1, 2, 3, __typename = 'Vector3' } setmetatable(looped, looped)
        viaLooped = setmetatable({ 7, 8, 9 }, looped)
        function sum(v) local r = v3(v) return r[1] + r[2] + r[3] end
    )");
    // The order matters, since the cases share one state and the metatable remembered from one
    // read affects the next. Reading viaLooped leaves looped as the last one seen, and looped
    // itself must still be refused although its metatable matches. V, named and V again give 6 +
    // 15 + 6 = 27.
    const struct {
        const char* snippet;
        const char* expected;
    } cases[] = {
        {"return sum(V)", "6"},
        {"return sum(named)", "15"},
        {"return sum(V) + sum(named) + sum(V)", "27"},
        {"return sum(other)", "Invalid vector3 argument at 1"},
        {"return sum(selfish)", "Invalid vector3 argument at 1"},
        {"return sum(holed)", "Invalid vector3 argument at 1"},
        {"return sum({ 1, 2, 3 })", "Invalid vector3 argument at 1"},
        {"meta.__typename = 'Vector2' local ok = pcall(sum, named) meta.__typename = 'Vector3' return ok",
         "true"},
        {"return sum(viaLooped)", "24"},
        {"return sum(looped)", "Invalid vector3 argument at 1"},
        {"return sum(V)", "6"},
    };
    for (const auto& c : cases) EXPECT_THAT(run(c.snippet), HasSubstr(c.expected)) << c.snippet;
}

TEST_F(ObjectsTest, UnknownValueTableReadsAsNullAndIsLogged) {
    state->doString("odd = setmetatable({}, { __typename = 'Matrix' })");
    lua_getglobal(L, "odd");
    // An unrecognised type name does not throw in the untyped read. The caller gets null, and
    // exactly one error is expected in the log.
    EXPECT_TRUE(TarvixObject::checkVar(L, 1).IsNull());
    EXPECT_THAT(logged(Logger::Level::Error), ::testing::ElementsAre("unknown lua value type"));
    lua_settop(L, 0);
}

TEST_F(ObjectsTest, TypeDescriptorsFromNamesClassTablesAndUserdata) {
    const core::Type& probeType = Probe::StaticType();
    // cls stands for a class table that knows its type only by name, and nameless has no name to
    // go by.
    state->doString("cls = { __fullname = '" + probeType.UniqueName() + "' } nameless = {}");
    const core::Type* found = nullptr;
    lua_getglobal(L, "cls");
    ASSERT_TRUE(TarvixObject::checkType(L, 1, found));
    EXPECT_EQ(found, &probeType);
    EXPECT_EQ(run("return type(rawget(cls, '__type'))"), "userdata") << "the first check fills __type";
    // Cleared so that the second check has to find the type again, this time with __type already
    // filled in.
    found = nullptr;
    ASSERT_TRUE(TarvixObject::checkType(L, 1, found));
    EXPECT_EQ(found, &probeType);
    lua_pushstring(L, "Test.DerivedProbe");
    ASSERT_TRUE(TarvixObject::checkType(L, 2, found));
    EXPECT_EQ(found, &DerivedProbe::StaticType());
    TarvixObject::pushObject(L, core::MakeRef<Probe>().get());
    // A userdata is accepted only if it describes a type; an ordinary Probe object makes the check
    // throw, as does a table without __fullname, instead of answering false.
    EXPECT_THROW(TarvixObject::checkType(L, 3, found), core::Exception);
    lua_getglobal(L, "nameless");
    EXPECT_THROW(TarvixObject::checkType(L, 4, found), core::Exception);
    lua_settop(L, 0);

    lua_pushcfunction(L, &TarvixObject::typeToString);
    lua_getglobal(L, "cls");
    lua_call(L, 1, 1);
    EXPECT_EQ(lua_tostring(L, -1), probeType.UniqueName());
    EXPECT_EQ(TarvixObject::FindType(probeType.UniqueName()), &probeType);
    EXPECT_EQ(TarvixObject::FindType("Test.Probe"), &probeType);
    // The class name without its namespace is not enough to find a type.
    EXPECT_EQ(TarvixObject::FindType("Probe"), nullptr);
    lua_settop(L, 0);
}

TEST_F(ObjectsTest, MethodDisplayNamesAreMadeOncePerMethod) {
    core::MemberInfo method{.name = "Run"};
    const std::string& first = TarvixObject::GetMethodName(Probe::StaticType(), method);
    EXPECT_EQ(first, "Probe.Run");
    // Compares addresses, so the same string object must come back. Asking through DerivedProbe
    // does not give a new name, which means the type used in the first request decides the text.
    EXPECT_EQ(&TarvixObject::GetMethodName(DerivedProbe::StaticType(), method), &first);
}

TEST_F(ObjectsTest, ObjectLookupFromAScriptThread) {
    core::Ref<Probe> probe = core::MakeRef<Probe>();
    // The new thread has its own stack but shares the registry, so a push and a lookup through it
    // have to reach the cache of the main state.
    lua_State* thread = lua_newthread(L);
    TarvixObject::pushObject(thread, probe.get());
    EXPECT_EQ(TarvixObject::checkObj(thread, -1), probe.get());
    EXPECT_EQ(ObjectCache::get(thread), &cache());
    lua_settop(L, 0);
}

}  // namespace
}  // namespace tarvix::bridge
