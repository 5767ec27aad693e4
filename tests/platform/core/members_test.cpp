// MemberTable: overloads in declaration order and invocation over Var with out-parameter write-back.
#include "platform/core/Members.hpp"

#include <gtest/gtest.h>

#include "platform/core/Convert.hpp"

namespace tarvix::core {
namespace {

// Builds a MemberTable by hand for a small class, then finds members by name and runs the
// functions stored in them. Every function takes the target as a plain Object pointer, casts it to
// Account itself, and exchanges values as Var, so callers need no knowledge of the real types. The
// second test shows how a registered Type comes to have such a table.
class Account : public Object {
public:
    int32_t balance = 0;
};

TEST(MemberTable, FindsOverloadsInOrderAndInvokesOverVar) {
    MemberTable table;
    table.Add({.name = "balance",
               .kind = MemberKind::Field,
               .type = &TypeOf<int32_t>(),
               .get = [](Object* self) { return Var(static_cast<Account*>(self)->balance); },
               .set =
                   [](Object* self, const Var& value) {
                       // The cast is unchecked, so the caller must pass an Account. Convert::To
                       // lets other numeric types in, such as the 5.0 used below.
                       static_cast<Account*>(self)->balance = Convert::To<int32_t>(value);
                   }});
    table.Add({.name = "Deposit",
               .type = &TypeOf<bool>(),
               .parameters = {{.name = "amount", .type = &TypeOf<int32_t>()}},
               .invoke = [](Object* self, std::span<Var> args) {
                   static_cast<Account*>(self)->balance += Convert::To<int32_t>(args[0]);
                   return Var(true);
               }});
    table.Add({.name = "Deposit",
               .parameters = {{.name = "amount", .type = &TypeOf<int32_t>()},
                              {.name = "total", .type = &TypeOf<int32_t>(), .out = true}},
               .invoke = [](Object* self, std::span<Var> args) {
                   auto* account = static_cast<Account*>(self);
                   account->balance += Convert::To<int32_t>(args[0]);
                   // The span covers the caller's own array, so this assignment is what hands the
                   // out-parameter back.
                   args[1] = Var(account->balance);
                   return Var();
               }});
    table.Add({.name = "Open", .kind = MemberKind::Constructor, .isStatic = true, .isPublic = false});

    auto overloads = table.Find("Deposit");
    ASSERT_EQ(overloads.size(), 2u);
    EXPECT_EQ(overloads[0]->parameters.size(), 1u);
    EXPECT_TRUE(overloads[1]->parameters[1].out);
    EXPECT_TRUE(table.Find("Missing").empty());
    // Overloads count separately: one field, two Deposit entries and one constructor.
    EXPECT_EQ(table.All().size(), 4u);
    EXPECT_FALSE(table.Find("Open")[0]->isPublic);

    Ref<Account> account = MakeRef<Account>();
    table.Find("balance")[0]->set(account.get(), Var(5.0));
    // The out-parameter needs a slot even though it carries nothing in; without it args[1] would
    // lie outside the span. Starting from 5, the deposit of 10 makes 15, seen in both the slot and
    // the field.
    Var args[] = {Var(10), Var()};
    EXPECT_TRUE(overloads[1]->invoke(account.get(), args).IsNull());
    EXPECT_EQ(args[1], Var(15));
    EXPECT_EQ(table.Find("balance")[0]->get(account.get()), Var(15));
    EXPECT_THROW(table.Add({.name = ""}), Exception);
}

TEST(MemberTable, TypesOwnTheirTables) {
    const Type& type = TypeRegistry::Instance().Register({.fullName = "Tests.Reflected"});
    EXPECT_EQ(type.Members(), nullptr);
    // Register answers a const Type, hence the cast. Members() is null until EditMembers is
    // called.
    const_cast<Type&>(type).EditMembers().Add({.name = "Ping"});
    ASSERT_NE(type.Members(), nullptr);
    EXPECT_EQ(type.Members()->Find("Ping").size(), 1u);
}

}  // namespace
}  // namespace tarvix::core
