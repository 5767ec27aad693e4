// A snippet with its expected text, and the runner that turns a snippet into that text in a state.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>
#include <initializer_list>
#include <ostream>
#include <string>

#include "bridge/state/TarvixState.hpp"

namespace tarvix::bridge::testing {

// One snippet (a function body ending in `return`) and the text form of its first result, or
// "error: " followed by the script error's message.
struct ScriptCase {
    const char* snippet;
    const char* expected;
};

inline void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.snippet; }

// tostring of the snippet's first result, run under pcall in `state`, or "error: " and the message;
// the script stack must be left as it was.
inline std::string runSnippet(TarvixState& state, const std::string& snippet) {
    lua_State* L = state.L();
    const int top = lua_gettop(L);
    core::Var result =
        state.doString("local ok, r = pcall(function() " + snippet +
                       "\nend) if ok then return tostring(r) end return 'error: ' .. tostring(r)");
    EXPECT_EQ(lua_gettop(L), top) << "stack height changed by: " << snippet;
    return result.IsNull() ? "(no result)" : result.Text();
}

// Runs each case. An expected "error: {text}" needs a script error whose message contains the text
// (the script runtime may put a position before it); any other expectation is exact.
inline void expectScriptCases(TarvixState& state, std::initializer_list<ScriptCase> cases) {
    for (const ScriptCase& c : cases) {
        const std::string expected = c.expected;
        if (expected.starts_with("error: "))
            EXPECT_THAT(runSnippet(state, c.snippet),
                        ::testing::AllOf(::testing::StartsWith("error: "),
                                         ::testing::HasSubstr(expected.substr(7))))
                << c.snippet;
        else
            EXPECT_EQ(runSnippet(state, c.snippet), expected) << c.snippet;
    }
}

}  // namespace tarvix::bridge::testing
