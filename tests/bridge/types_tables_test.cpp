// Type tables: lookup along the base chain, property and method entries, constructors, enumerations,
// names, operators and the base object table.
#include <gtest/gtest.h>

#include "bridge/binding/Bind.hpp"
#include "bridge/marshal/ObjectCache.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// A base that is never registered, and a class registered above it.
class Hidden : public core::Object {
    TARVIX_OBJECT(Hidden)
public:
    // Bound to no script name, so visible.Secret reads as nil even though Visible inherits it in
    // C++. Script lookup follows the registered tables, not the C++ class.
    int32_t Secret() const { return 7; }
};
class Visible : public Hidden {
    TARVIX_OBJECT(Visible)
};
TARVIX_DEFINE_TYPE(Hidden, "Tests.Hidden", core::Object)
TARVIX_DEFINE_TYPE(Visible, "Tests.Visible", Hidden)

// An operator member that fails.
class Faulty : public core::Object {
    TARVIX_OBJECT(Faulty)
};
TARVIX_DEFINE_TYPE(Faulty, "Tests.Faulty", core::Object)
core::Ref<Faulty> faultyAdd(const Faulty&, const Faulty&) {
    // The message is what the failing-operator test searches for in the error log.
    throw core::Exception(core::ExceptionKind::InvalidOperation, "faulty addition");
}

// Type descriptor parameters, overloaded with a text form.
class TypeNamer : public core::Object {
    TARVIX_OBJECT(TypeNamer)
};
TARVIX_DEFINE_TYPE(TypeNamer, "Tests.TypeNamer", core::Object)
std::string nameOfType(const core::Type* type) { return type ? "type " + type->Name() : "no type"; }
// The prefixes "text" and "type" reveal which of the two overloads was chosen.
std::string nameOfText(const std::string& name) { return "text " + name; }

// Pushes true and then 7, yet scripts receive just the 7. The leading boolean is a success flag
// that is taken off before the script sees the results.
int answerSeven(lua_State* L) {
    lua_pushboolean(L, 1);
    lua_pushinteger(L, 7);
    return 2;
}

class TypeTablesTest : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        scene = core::MakeRef<engine::GameObject>("field");
        actor = scene->AddComponent<FieldActor>();
        // A second object of the same class as actor, which the equality and operator tests need.
        // hero serves as the object of a different class.
        other = scene->AddComponent<FieldActor>();
        hero = scene->AddComponent<HeroActor>();
        probe = scene->AddComponent<UpdateProbe>();
        setGlobal("actor", actor.get());
        setGlobal("other", other.get());
        setGlobal("hero", hero.get());
        setGlobal("probe", probe.get());
    }

    // Looks for a part of the message, so a test depends on the telling words and not on the full
    // wording.
    bool loggedContaining(Logger::Level level, const std::string& part) const {
        for (const std::string& text : logged(level))
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    core::Ref<engine::GameObject> scene;
    core::Ref<FieldActor> actor, other;
    core::Ref<HeroActor> hero;
    core::Ref<UpdateProbe> probe;
};

TEST_F(TypeTablesTest, MembersAreFoundAlongTheBaseChain) {
    // Set from C++, so reading 42 in a script shows that the property reaches the native object.
    // The write of 7 is then read back through the native getter for the same reason.
    hero->objId = 42;
    hero->speed = 3;
    expectCases({
        {"return hero:GetObjId()", "42"},  // two tables up
        {"return hero.objId", "42"},       // a property two tables up
        {"hero.objId = 7 return hero:GetObjId()", "7"},
        {"return hero.speed", "3"},                            // the actor's field
        {"return hero:ToString() == tostring(hero)", "true"},  // the base object table
        {"return hero:IsHero()", "true"},                      // its own entry
        {"return actor:IsHero()", "false"},
    });
}

// A refused access raises an error that names the member. Assigning to a method fails as well, so
// a script can't shadow GetObjId on an object by accident.
TEST_F(TypeTablesTest, PropertyAndMethodEntriesGuardTheirDirection) {
    expectCases({
        {"actor.State = 1", "error: property State is read only"},
        {"return probe.OnUpdateHandle", "error: property OnUpdateHandle is write only"},
        {"actor.GetObjId = 1", "error: method GetObjId can't be assigned"},
    });
}

TEST_F(TypeTablesTest, AMissingMemberReadsAsNilWithANotice) {
    EXPECT_EQ(run("return actor.NoSuchMember"), "nil");
    EXPECT_TRUE(loggedContaining(Logger::Level::Debug, "NoSuchMember"));
    // Clears the notice about NoSuchMember; otherwise the empty-log check at the end could not
    // show that the enumeration lookup was silent.
    logs.clear();
    EXPECT_EQ(run("return ActorState.Atk"), "4");
    EXPECT_EQ(run("return ActorState.NoSuchState"), "nil");
    EXPECT_TRUE(logs.empty()) << "an enumeration table is a plain table";
}

TEST_F(TypeTablesTest, AWriteWalksPastRawEntriesLikeARead) {
    // __typename is a plain string in the metatable and not a property entry. The write must pass
    // it by and end as a missing member, leaving the string intact. rawget looks at the metatable
    // directly, since an ordinary read skips such entries too and answers nil.
    EXPECT_EQ(run("actor.__typename = 1 return type(rawget(getmetatable(actor), '__typename'))"), "string");
    EXPECT_TRUE(loggedContaining(Logger::Level::Debug, "can't find member __typename"));
    EXPECT_EQ(run("return actor.__typename"), "nil");
}

TEST_F(TypeTablesTest, ClassesWithoutConstructorCannotBeCalled) {
    expectCases({
        {"return FieldActor()", "error: Can't new this object"},
        {"return UpdateProbe()", "error: Can't new this object"},
    });
    // The class table exists even without a constructor and prints as the type's unique name.
    EXPECT_EQ(run("return tostring(FieldActor)"), FieldActor::StaticType().UniqueName());
}

TEST_F(TypeTablesTest, AnUnregisteredBaseIsSkipped) {
    // Registers Visible while its base Hidden has no table. The chain must carry on beyond the
    // gap, since ToString comes from the base object table.
    ClassBinder<Visible>(L, "Visible").end();
    setGlobal("visible", core::MakeRef<Visible>().get());
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer stays valid while expectCases runs.
    expectCases({
        {"return visible.Secret", "nil"},
        {"return visible:ToString()", Visible::StaticType().ToString().c_str()},
    });
}

TEST_F(TypeTablesTest, ATypeParameterTakesAClassTableOrADescriptor) {
    // Registers both functions under one name, so the argument's type decides. A string is taken
    // as text even when it spells a class name; it is not looked up as a type.
    ClassBinder<TypeNamer>(L, "TypeNamer").staticMethod<"NameOf", &nameOfType, &nameOfText>().end();
    expectCases({
        {"return TypeNamer.NameOf(FieldActor)", "type FieldActor"},
        {"return TypeNamer.NameOf(hero:GetType())", "type HeroActor"},
        {"return TypeNamer.NameOf('FieldActor')", "text FieldActor"},
    });
}

TEST_F(TypeTablesTest, StaticSuffixPlacesAFunctionOnTheClassTable) {
    // These four calls work on tables kept on the stack: getTypeTable leaves them there, addMember
    // fills them and createTypeMetatable takes them off. They must stay in this order, and the
    // assertion below checks that nothing is left over.
    TypeTables::getTypeTable(L, "Maker");
    // The suffix _s is stripped and sends the function to the class table as Make. Without the
    // suffix, Use goes to the instance table, so each name is nil on the other side.
    TypeTables::addMember(L, "Make_s", &answerSeven);
    TypeTables::addMember(L, "Use", &answerSeven);
    TypeTables::createTypeMetatable(L, Hidden::StaticType());
    ASSERT_EQ(lua_gettop(L), 0);
    setGlobal("hidden", core::MakeRef<Hidden>().get());
    expectCases({
        {"return Maker.Make()", "7"},
        {"return hidden.Make", "nil"},
        {"return hidden:Use()", "7"},
        {"return Maker.Use", "nil"},
    });
}

TEST_F(TypeTablesTest, DottedNamesCreateOnlyTheMissingTables) {
    state->doString("A = { keep = 1 }");
    // A already exists and must be kept with its contents, while B and C are created on the way.
    TypeTables::reg(L, "Seven", &answerSeven, "A.B.C");
    ASSERT_EQ(lua_gettop(L), 0);
    expectCases({
        {"return A.B.C.Seven()", "7"},
        {"return A.keep", "1"},
    });
    // A number stands where a table is needed, so the path can't continue. The failure must also
    // leave the stack balanced, which the last line checks.
    state->doString("D = 5");
    EXPECT_THROW(TypeTables::reg(L, "Seven", &answerSeven, "D.E"), core::Exception);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(TypeTablesTest, ScriptImplementedValueTypesPublishTheirInstanceTable) {
    ClassBinder<core::Vector2>(L, "Probe.Vector2").end();
    // The global's name is one flat key containing dots, not a path through nested tables. It
    // comes from the type and not from the name Probe.Vector2 used for registration, and it must
    // be the very table kept in the registry under the unique name.
    EXPECT_EQ(run("return rawequal(_G['Engine.Vector2.Instance'], debug.getregistry()['" +
                  core::TypeOf<core::Vector2>().UniqueName() + "'])"),
              "true");
    EXPECT_TRUE(TypeTables::isImplByLua(core::TypeOf<core::Color>()));
    EXPECT_FALSE(TypeTables::isImplByLua(core::TypeOf<core::Rect>()));
}

TEST_F(TypeTablesTest, OperatorsReachOperatorMembersOnlyWithinOneClass) {
    // The counter is shared between tests, so it is reset before use.
    sameDestinationCalls = 0;
    expectCases({
        {"return actor == other", "true"},
        {"return actor == hero", "false"},
        {"return actor + other", "error: No add operator"},
        {"return -actor", "error: No unm operator"},
        {"return actor < other", "error: No lt operator"},
        {"return 1 + actor", "error: expect luaobject as first argument"},
    });
    // Only actor == other reaches the operator member, which answers true for two distinct
    // objects. Comparing actor with hero, an object of another class, yields false without calling
    // it.
    EXPECT_EQ(sameDestinationCalls, 1);
}

TEST_F(TypeTablesTest, AFailingOperatorMemberIsReportedAndYieldsNil) {
    ClassBinder<Faulty>(L, "Faulty").op<"op_Addition", &faultyAdd>().end();
    setGlobal("faulty", core::MakeRef<Faulty>().get());
    // The exception ends in the log and the script continues with nil, unlike a missing operator,
    // which raises a script error.
    EXPECT_EQ(run("return faulty + faulty"), "nil");
    EXPECT_TRUE(loggedContaining(Logger::Level::Error, "faulty addition"));
}

// Equals accepts a value that is no object and answers false for it, so scripts may compare
// without checking the type first.
TEST_F(TypeTablesTest, BaseObjectFunctions) {
    expectCases({
        {"return actor:Equals(actor)", "true"},
        {"return actor:Equals(other)", "false"},
        {"return actor:Equals(5)", "false"},
        {"return type(actor:GetHashCode())", "number"},
        {"return actor:GetType() == actor:GetType()", "true"},
    });
}

TEST_F(TypeTablesTest, UnlinkEndsTheUserdatasLink) {
    auto unit = scene->AddComponent<SceneUnit>();
    setGlobal("unit", unit.get());
    // Taken after the push, so it counts unit. The snippet clears the global, which leaves the
    // local u as the last script reference to the userdata.
    const size_t linked = state->objectCache()->size();
    expectCases({{"local u = unit unit = nil u:Unlink() return u:GetObjId()",
                  "error: arg 1 expect self, but get null"}});
    EXPECT_EQ(state->objectCache()->size(), linked - 1);
    // Collects the dropped userdata. Its finalizer must find the link already cut and not remove a
    // second cache entry.
    collect();
    EXPECT_EQ(state->objectCache()->size(), linked - 1);
}

// A script may run an object's finalizer itself: the link is cut as by Unlink, a second run does
// nothing, and the object reaches scripts again as a new userdata.
TEST_F(TypeTablesTest, AFinalizerRunByHandCutsTheLink) {
    auto unit = scene->AddComponent<SceneUnit>();
    setGlobal("unit", unit.get());
    const size_t linked = state->objectCache()->size();
    expectCases({{"old = unit getmetatable(old).__gc(old) getmetatable(old).__gc(old) return old:GetObjId()",
                  "error: arg 1 expect self, but get null"}});
    // Two finalizer runs remove one entry between them; counting the second run would give linked
    // - 2.
    EXPECT_EQ(state->objectCache()->size(), linked - 1);
    // Pushes the same native object again. The global old still holds the first userdata, so
    // rawequal compares two that both exist.
    setGlobal("unit", unit.get());
    expectCases({
        {"return rawequal(old, unit)", "false"},
        {"return unit:GetObjId() == unit:GetObjId()", "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
