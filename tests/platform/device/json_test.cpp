// The strict JSON reader of the device side.

#include "platform/device/Json.hpp"

#include <gtest/gtest.h>

namespace tarvix::device {
namespace {

// Parses JSON text and compares what TextForm() writes back, with a null expectation marking input
// that must be refused. Spaces between tokens vanish, numbers keep their spelling (-2.5e3 is not
// rewritten), and a string at the top level comes back as its bare, decoded content.
TEST(JsonTest, ReadsValuesAndWritesThemBack) {
    struct Case {
        const char* input;
        const char* textForm;  // null: does not parse
    };
    const std::vector<Case> cases = {
        {R"({"a":"x","b":[1,-2.5e3,true,null],"c":{}})", R"({"a":"x","b":[1,-2.5e3,true,null],"c":{}})"},
        {" [ 1 , 2 ] ", "[1,2]"},
        {R"("\u82f1\ud83d\ude00\n")", "\xe8\x8b\xb1\xf0\x9f\x98\x80\n"},
        {R"({"q":"a\"b\\c\u0001"})", R"({"q":"a\"b\\c\u0001"})"},
        {"", nullptr},
        {"{", nullptr},
        {"{\"a\":1,}", nullptr},
        {"[1] 2", nullptr},
        {"01", nullptr},
        {"\"\\ud83d\"", nullptr},  // a lone surrogate
        {"\"tab\there\"", nullptr},
        {"nul", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<Json> parsed = Json::Parse(c.input);
        if (c.textForm == nullptr) {
            EXPECT_FALSE(parsed.has_value()) << c.input;
        } else {
            // Stops here on a failed parse, because the next line reads through the optional.
            ASSERT_TRUE(parsed.has_value()) << c.input;
            EXPECT_EQ(parsed->TextForm(), c.textForm) << c.input;
        }
    }
}

// Sixty levels are accepted and a hundred thousand refused with an empty result, so hostile depth
// can't exhaust the stack.
TEST(JsonTest, DeepNestingIsRefusedNotOverflowed) {
    EXPECT_TRUE(Json::Parse(std::string(60, '[') + std::string(60, ']')).has_value());
    EXPECT_FALSE(Json::Parse(std::string(100000, '[') + std::string(100000, ']')).has_value());
}

TEST(JsonTest, MembersKeepTheirOrderAndTheLastOfANameWins) {
    std::optional<Json> parsed = Json::Parse(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(parsed.has_value());
    // Both members named "b" are kept in order; Find picks the later one, so it returns 3 while
    // members[0] still holds 1.
    ASSERT_EQ(parsed->members.size(), 3u);
    EXPECT_EQ(parsed->members[0].name, "b");
    EXPECT_EQ(parsed->Find("b")->text, "3");
    EXPECT_TRUE(parsed->Find("a")->IsInteger());
    EXPECT_EQ(parsed->Find("missing"), nullptr);
}

}  // namespace
}  // namespace tarvix::device
