// The member table a binding fills for the reflection fallback: once per type, with invokers that
// run the same members through Var values.
#include <gtest/gtest.h>

#include "platform/core/Boxed.hpp"
#include "platform/core/List.hpp"
#include "platform/core/Members.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using WrapperReflectTest = TypesFixture;

// Throws with the type's name when there is no table, so the test fails with a readable message
// instead of dereferencing null. The result refers to the type's own table, so later additions
// would be visible through it.
const core::MemberTable& membersOf(const core::Type& type) {
    const core::MemberTable* members = type.Members();
    if (!members) throw std::runtime_error(type.FullName() + " has no member table");
    return *members;
}

// The size is taken before registering again and read through the same reference afterwards, so
// duplicated entries would show. Overloads are separate entries under one name, which is why
// SetFieldDestination has two.
TEST_F(WrapperReflectTest, TheDeclarationFillsTheMemberTableOnce) {
    const core::MemberTable& members = membersOf(FieldActor::StaticType());
    const size_t count = members.All().size();
    EXPECT_EQ(members.Find("SetFieldDestination").size(), 2u);
    regFieldActor(L);  // a second registration, as a second state would do
    EXPECT_EQ(members.All().size(), count);
}

// An invoker takes its arguments as an array of Var and writes out and by-reference values back
// into the same slots; the return value comes back separately and is null for a method that
// returns nothing.
TEST_F(WrapperReflectTest, MethodsRunWithOutValuesWrittenBack) {
    auto scene = core::MakeRef<engine::GameObject>("field");
    auto actor = scene->AddComponent<FieldActor>();
    actor->monsterDistance = 4;
    const core::MemberInfo& find = *membersOf(FieldActor::StaticType()).Find("FindFieldMonster")[0];
    // Asserted because the next line indexes the parameters.
    ASSERT_EQ(find.parameters.size(), 2u);
    EXPECT_TRUE(find.parameters[0].out);
    core::Var args[2];
    EXPECT_TRUE(find.invoke(actor.get(), args).IsNull());
    EXPECT_EQ(args[0].Get<bool>(), true);
    EXPECT_EQ(args[1].Get<float>(), 4.0f);

    const core::MemberInfo& heal = *membersOf(FieldActor::StaticType()).Find("Heal")[0];
    ASSERT_EQ(heal.parameters.size(), 2u);
    EXPECT_TRUE(heal.parameters[0].byReference);
    EXPECT_FALSE(heal.parameters[0].out);
    EXPECT_TRUE(heal.parameters[1].out);
    // The by-reference slot must carry a value on entry, while the out slot may start empty. 95
    // becomes 100, with 5 left over.
    core::Var healthAndOverflow[2] = {95.0f, core::Var()};
    EXPECT_TRUE(heal.invoke(actor.get(), healthAndOverflow).Get<bool>());
    EXPECT_EQ(healthAndOverflow[0].Get<float>(), 100.0f);
    EXPECT_EQ(healthAndOverflow[1].Get<float>(), 5.0f);
    EXPECT_TRUE(membersOf(FieldActor::StaticType()).Find("Tag").empty());  // lists are not reflected

    // The second entry is the three-number form, so this index depends on the order in which the
    // overloads were declared.
    const core::MemberInfo& move = *membersOf(FieldActor::StaticType()).Find("SetFieldDestination")[1];
    core::Var xyz[3] = {1.0f, 2.0f, 3.0f};
    move.invoke(actor.get(), xyz);
    EXPECT_EQ(actor->destination.z, 3.0f);
}

TEST_F(WrapperReflectTest, FieldsPropertiesAndConstructors) {
    const core::MemberTable& rect = membersOf(core::TypeOf<core::Rect>());
    auto boxed = core::Box(core::Rect{1, 2, 3, 4});
    const core::MemberInfo& width = *rect.Find("width")[0];
    // The setter changes the boxed value in place, so the later xMax read gives 1 + 8 = 9.
    width.set(boxed.get(), core::Var(8.0f));
    EXPECT_EQ(boxed->Value().width, 8.0f);
    EXPECT_EQ(rect.Find("xMax")[0]->get(boxed.get()).Get<float>(), 9.0f);
    EXPECT_EQ(rect.Find("ctor").size(), 3u);

    // Access rights show as empty accessors: State has only a getter and OnUpdateHandle only a
    // setter.
    const core::MemberInfo& state = *membersOf(FieldActor::StaticType()).Find("State")[0];
    EXPECT_TRUE(state.get);
    EXPECT_FALSE(state.set);
    const core::MemberInfo& handle = *membersOf(UpdateProbe::StaticType()).Find("OnUpdateHandle")[0];
    EXPECT_FALSE(handle.get);
    EXPECT_TRUE(handle.set);
}

}  // namespace
}  // namespace tarvix::bridge::testing
