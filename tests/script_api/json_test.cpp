// JsonToLua and JsonToLuaRec: which members each keeps, 64-bit integers, nesting, CJK text, bad input.
#include "api_fixture.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::script_api {
namespace {

// Runs JSON texts through the flat and the recursive conversion and compares the resulting Lua
// tables as text. SetUp defines a script function that prints a table with sorted keys and
// subscribes to the engine log, so that a test can also check which inputs were reported as
// errors. Logged messages reach the fixture's list only after a dispatch, so a test dispatches
// before it reads the list.
class JsonFunctions : public testing::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The callback captures the fixture itself, so TearDown has to end the subscription before
        // the fixture goes away.
        subscription = engine::EngineLog::Subscribe([this](const engine::LogMessage& message) {
            if (message.type == engine::LogType::Error) errors.push_back(message.text);
        });
        // The order of pairs is unspecified in Lua, so the keys are sorted before joining; a table
        // with s and b prints as {b=...,s=...} on every run. Nested tables are printed by the same
        // function.
        ASSERT_TRUE(script(R"(
            function dump(t)
                if type(t) ~= 'table' then return tostring(t) end
                local keys = {}
                for k in pairs(t) do keys[#keys + 1] = k end
                table.sort(keys)
                local parts = {}
                for _, k in ipairs(keys) do parts[#parts + 1] = k .. '=' .. dump(t[k]) end
                return '{' .. table.concat(parts, ',') .. '}'
            end)"));
    }
    void TearDown() override {
        engine::EngineLog::Unsubscribe(subscription);
        ApiFixture::TearDown();
    }

    engine::EngineLog::SubscriptionId subscription{};
    std::vector<std::string> errors;
};

TEST_F(JsonFunctions, FlatKeepsStringsAndNestedKeepsEveryKeptKind) {
    const char* mixed =
        R"(local j = '{"s":"text","b":true,"o":{"i":3,"s":"in","a":[1,{"x":1}]},"n":null,"d":1.5,"i":-7,"a":[1]}' )";
    // The flat form keeps just s. The recursive form also keeps b, i and the object o, but drops
    // null, the fraction 1.5 and arrays, inside o as well. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it arrives as 2^53. An integer beyond 64 bits gives 0, 1e3 gives no
    // member, and of two equal keys the last wins. The temporary strings behind c_str() live until
    // the whole call has ended.
    expectCases({
        {(std::string(mixed) + "return dump(GlobalExport.JsonToLua(j))").c_str(), "{s=text}"},
        {(std::string(mixed) + "return dump(GlobalExport.JsonToLuaRec(j))").c_str(),
         "{b=true,i=-7,o={i=3,s=in},s=text}"},
        {"return dump(GlobalExport.JsonToLuaRec('{\"a\":{\"b\":{\"c\":{\"d\":\"deep\"}}}}'))",
         "{a={b={c={d=deep}}}}"},
        {"return GlobalExport.JsonToLuaRec('{\"big\":9007199254740993}').big == 2^53", "true"},
        {"return GlobalExport.JsonToLuaRec('{\"n\":-9223372036854775808}').n == -2^63", "true"},
        {"return GlobalExport.JsonToLuaRec('{\"huge\":99999999999999999999}').huge", "0"},
        {"return GlobalExport.JsonToLuaRec('{\"e\":1e3}').e", "nil"},
        {"return "
         "dump(GlobalExport.JsonToLuaRec('{\"名字\":\"勇者\",\"u\":\"\\\\u4e2d\\\\ud83d\\\\ude00\"}'))",
         "{u=中😀,名字=勇者}"},
        {"return dump(GlobalExport.JsonToLuaRec('{\"k\":1,\"k\":2}'))", "{k=2}"},
        {"return Export2Lua.JsonToLuaRec('{\"x\":1}').x", "1"},
    });
}

TEST_F(JsonFunctions, TextsThatAreNoObject) {
    // select('#', ...) counts the returned values, so "0" means nothing was returned, not even
    // nil. The flat form does so for text that is no object, while the recursive form gives an
    // empty table for non-empty bad text, even when a valid object comes before the trailing part.
    expectCases({
        {"return select('#', GlobalExport.JsonToLua(''))", "0"},
        {"return select('#', GlobalExport.JsonToLua(nil))", "0"},
        {"return select('#', GlobalExport.JsonToLuaRec(''))", "0"},
        {"return select('#', GlobalExport.JsonToLua('[1,2]'))", "0"},
        {"return select('#', GlobalExport.JsonToLua('{\"a\":'))", "0"},
        {"return dump(GlobalExport.JsonToLuaRec('[1,{\"a\":\"b\"}]'))", "{}"},
        {"return dump(GlobalExport.JsonToLuaRec('\"text\"'))", "{}"},
        {"return dump(GlobalExport.JsonToLuaRec('{\"a\":\"b\"} trailing'))", "{}"},
        {"return dump(GlobalExport.JsonToLuaRec('{\"a\":{\"b\":'))", "{}"},
    });
    engine::EngineLog::DispatchPending();
    // The whole list is compared: the empty and nil texts and the recursive calls must log no
    // error.
    EXPECT_EQ(errors, (std::vector<std::string>{"JsonToLua: is not json data=[1,2]",
                                                "JsonToLua: is not json data={\"a\":"}));
}

TEST_F(JsonFunctions, DeepNestingIsRefusedWithoutCrashing) {
    // 5000 nested objects pass the limit of 1000 and raise an error in the recursive form. The
    // flat form keeps only strings, so 100000 levels give an empty table. Nested arrays do not
    // count towards the object limit: they are dropped and the string beside them stays.
    expectCases({
        {"return GlobalExport.JsonToLuaRec(string.rep('{\"a\":', 5000) .. '1' .. string.rep('}', 5000))",
         "error: JSON nested deeper than 1000 objects"},
        {"return dump(GlobalExport.JsonToLua(string.rep('{\"a\":', 100000) .. '1' .. string.rep('}', "
         "100000)))",
         "{}"},
        {"return dump(GlobalExport.JsonToLuaRec('{\"s\":\"x\",\"a\":' .. string.rep('[', 100000) .. "
         "string.rep(']', 100000) .. '}'))",
         "{s=x}"},
    });
}

}  // namespace
}  // namespace tarvix::script_api
