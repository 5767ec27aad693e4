// The script facade's members over settings, application state, time and bit operations.
#include "api_fixture.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api {
namespace {

using FacadeMembers = testing::ApiFixture;

// Calls small facade members from Lua and compares their results as text. The last test also
// checks the C++ side: values that scripts set must show up in the settings, the stored
// preferences and the log filter. That test puts settings and filter back itself.
TEST_F(FacadeMembers, ResultsOfTheComputingMembers) {
    // AND of 12 (1100) and 10 (1010) is 1000, or 8. OrOperation keeps 4294967295 positive instead
    // of turning it into -1. Only nil counts as null, not false or 0, and a nil on either side of
    // EasyMatch gives false.
    expectCases({
        {"return Export2Lua.AndOperation(12, 10)", "8"},
        {"return Export2Lua.OrOperation(8, 1)", "9"},
        {"return Export2Lua.OrOperation(4294967295, 0)", "4294967295"},
        {"return Export2Lua.IsNull(nil)", "true"},
        {"return Export2Lua.IsNull(false)", "false"},
        {"return Export2Lua.IsNull(0)", "false"},
        {"return Export2Lua.EasyMatch('a*', 'abc')", "true"},
        {"return Export2Lua.EasyMatch('a*', nil)", "false"},
        {"return Export2Lua.EasyMatch(nil, 'abc')", "false"},
        {"local ms = Export2Lua.GetDateTime() return ms >= 0 and ms <= 999", "true"},
        {"return Export2Lua.GetRealTime() <= Export2Lua.GetRealTime()", "true"},
        {"return type(Export2Lua.GetTime())", "number"},
        {"return Export2Lua.smapShow", "true"},
        {"Export2Lua.smapShow = false local v = Export2Lua.smapShow Export2Lua.smapShow = true return v",
         "false"},
    });
}

TEST_F(FacadeMembers, EmptyAndConstantMembers) {
    // select('#') proves that nothing is returned, not even nil. EscapeURL writes a space as %20
    // and not as a plus, encodes each UTF-8 byte of a character, and leaves ~ alone.
    expectCases({
        {"return select('#', Export2Lua.setAdjustEvent('token'))", "0"},
        {"return select('#', Export2Lua.setAdjustEvent('order', 'token', 1.5, 'USD'))", "0"},
        {"return Export2Lua.IsIOSZhiGou()", "true"},
        {"return Export2Lua.IsIPhone()", "false"},
        {"return Export2Lua.getIsLinked(1, 'x')", "false"},
        {"return Export2Lua.GetPushState(2)", "0"},
        {"return GlobalExport.IOSPay({})", "true"},
        {"return select('#', GlobalExport.SetFuncTypeValue(1))", "0"},
        {"return GlobalExport.EscapeURL('a b&c=中/~')", "a%20b%26c%3D%E4%B8%AD%2F~"},
    });
}

TEST_F(FacadeMembers, SettingsAndTheLogFilter) {
    shell::SystemDefine::appId = 4711;
    expectCases({
        {"Export2Lua.SetServerIdId(12) return Export2Lua.GetVersion()", "4711"},
        {"return Export2Lua.IsUsingCrc()", "false"},
        {"return Export2Lua.GetIOSPackageName()", "com.zarn.ios"},
    });
    // Has to be checked before the reset below.
    EXPECT_EQ(shell::SystemDefine::serverId, 12);
    shell::SystemDefine::Reset();

    ASSERT_TRUE(script("Export2Lua.SetLocalData('lastServer', 'east 3')"));
    EXPECT_EQ(shell::PersistentPrefs::GetString("lastServer"), "east 3");
    expectCases({{"return Export2Lua.GetFpsCount()", "0"}});

    ASSERT_TRUE(script("Export2Lua.SetLogType(2)"));
    // The script's number 2 selects the Warning level.
    EXPECT_EQ(engine::EngineLog::Filter(), engine::LogType::Warning);
    // The filter is global, so leaving it at Warning would affect later code that logs.
    engine::EngineLog::SetFilter(engine::LogType::Log);
}

}  // namespace
}  // namespace tarvix::script_api
