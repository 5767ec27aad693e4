// The table and server-list functions as scripts call them, over a real package and Lua state.
#include <gtest/gtest.h>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server_fixture.hpp"
#include "platform/engine/EngineLog.hpp"
#include "resources/tables/CsvLoaderManager.hpp"
#include "resources/tables/TablePackage.hpp"
#include "resources/tables/script/TableScripting.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::resources {
namespace {

// Fixture with a package of small tables and a Lua state in which G stands for the exported
// functions. Cases are pairs of a chunk and the text it should return, so several values are
// usually joined into one string.
class TableFunctions : public bridge::testing::ServerFixture {
protected:
    // The binder slots are filled and the package is written before the base class sets up the
    // script state. Export needs L and therefore comes after it.
    void SetUp() override {
        RegisterTableScripting();
        bridge::BindCustom::fill("Export2Lua", &script_api::Export2Lua::reg);
        // The key record is static and would otherwise carry over from the state of an earlier
        // test.
        script_api::Export2Lua::ForgetRegisteredKeys();
        package = std::make_unique<testing::TablePackage>();
        package->add("hero.csv",
                     "Id:i32,Name,Speed:float,#Memo,Alive:bool\n"
                     "10,Ann,1.5,m,true\n"
                     "20,Bob,0.1,m,false\n"
                     "10,Cid,2.5,m,1\n");
        package->add("empty.csv", "Id:i32\n");
        package->add("flags.csv", "On:bool,V:i32\ntrue,1\nfalse,2\n");
        package->add("rates.csv", "Rate:float,V:i32\nnan,1\n0.5,2\n");
        ServerFixture::SetUp();
        script_api::Export2Lua::Export(L);
        ASSERT_TRUE(script("G = GlobalExport"));
    }
    // Loading is stopped before the cache is dropped, so that no late result refills it. The
    // package goes last because loaders read from its folder.
    void TearDown() override {
        CsvLoaderManager::StopLoadCsv();
        CsvLoaderManager::Unload();
        ServerFixture::TearDown();
        package.reset();
    }
    std::unique_ptr<testing::TablePackage> package;
};

// GetCSVRow returns a success flag and then the row; a key that is not found gives true and nil.
// Key 10 occurs twice and the later row, Cid, is returned. 2.5 matches exactly, but 0.1 does not:
// the column holds a float, whose nearest value to 0.1 differs from the double the script passes.
// The key column and commented columns are left out of the row.
TEST_F(TableFunctions, RowsByIntegerStringAndFloatKey) {
    expectCases({
        {"local t = G.LoadCSVObject('hero.csv', 'Id') local ok, r = G.GetCSVRow(t, 20) return r.Name", "Bob"},
        {"local t = G.LoadCSVObject('hero.csv', 'Id') local ok, r = G.GetCSVRow(t, 10) return r.Name", "Cid"},
        {"local t = G.LoadCSVObject('hero.csv', 'Name') local ok, r = G.GetCSVRow(t, 'Ann') return r.Id", "10"},
        {"local t = G.LoadCSVObject('hero.csv', 'Speed') local ok, r = G.GetCSVRow(t, 2.5) return r.Name", "Cid"},
        {"local t = G.LoadCSVObject('hero.csv', 'Speed') local ok, r = G.GetCSVRow(t, 0.1) return tostring(ok) .. tostring(r)",
         "truenil"},
        {"local t = G.LoadCSVObject('hero.csv', 'Id') local ok, r = G.GetCSVRow(t, 99) return tostring(ok) .. tostring(r)",
         "truenil"},
        {"local t = G.LoadCSVObject('hero.csv', 'Id') local ok, r = G.GetCSVRow(t, 20) return tostring(r.Id) .. tostring(r.Memo) .. tostring(r.Alive)",
         "nilnilfalse"},
        {"local t = G.LoadCSVObject('flags.csv', 'On') local ok, r = G.GetCSVRow(t, true) return tostring(r)", "nil"},
        {"local t = G.LoadCSVObject('hero.csv', 'Id') return t.Name .. t.nRow .. tostring(t.Indexer ~= nil)", "hero.csv3true"},
        {"local t = G.LoadCSVObject('hero.csv', 'Name') return tostring(t.StringKeys ~= nil and t.KeyCol ~= nil)", "true"},
    });
}

// Without a key column the argument is a row number counted from 1, so 0 and 4 lie outside the
// three rows and give true with nil. A flag of false is kept for calls that cannot be answered,
// such as a plain table or a text argument here.
TEST_F(TableFunctions, RowNumbersWithoutKey) {
    expectCases({
        {"local t = G.LoadCSVObject('hero.csv') local ok, r = G.GetCSVRow(t, 1) return r.Name .. r.Id", "Ann10"},
        {"local t = G.LoadCSVObject('hero.csv') local ok, r = G.GetCSVRow(t, 0) return tostring(ok) .. tostring(r)", "truenil"},
        {"local t = G.LoadCSVObject('hero.csv') local ok, r = G.GetCSVRow(t, 4) return tostring(ok) .. tostring(r)", "truenil"},
        {"local ok, r = G.GetCSVRow({}, 1) return tostring(ok) .. tostring(r)", "falsenil"},
        {"local t = G.LoadCSVObject('hero.csv') local ok = G.GetCSVRow(t, 'x') return ok", "false"},
        {"return Export2Lua.GetCSVRow(G.LoadCSVObject('hero.csv'), 2)", "true"},
    });
}

// Scripts can overwrite the fields of a table object. When the key map for the column's type is
// gone, the lookup answers false and logs an error that names the missing map, instead of raising
// into the script.
TEST_F(TableFunctions, ClearedKeyMapsAnswerFalseAndLogTheirLine) {
    std::vector<std::string> errors;
    const auto subscription = engine::EngineLog::Subscribe([&](const engine::LogMessage& message) {
        if (message.type == engine::LogType::Error) errors.push_back(message.text);
    });
    expectCases({
        {"local t = G.LoadCSVObject('hero.csv', 'Name') t.StringKeys = nil "
         "local ok, r = G.GetCSVRow(t, 'Ann') return tostring(ok) .. tostring(r)",
         "falsenil"},
        {"local t = G.LoadCSVObject('hero.csv', 'Speed') t.DoubleKeys = nil "
         "local ok, r = G.GetCSVRow(t, 2.5) return tostring(ok) .. tostring(r)",
         "falsenil"},
    });
    // The subscriber writes to the local `errors`, so it has to be removed before that vector goes
    // out of scope.
    engine::EngineLog::Unsubscribe(subscription);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0],
                ::testing::StartsWith("GetCSVRow error NullReferenceException: StringKeys is nil, "));
    EXPECT_THAT(errors[1],
                ::testing::StartsWith("GetCSVRow error NullReferenceException: DoubleKeys is nil, "));
}

TEST_F(TableFunctions, MissingTablesAndKeys) {
    // These cases provoke expected log lines, so the filter is narrowed for their duration and put
    // back afterwards. It is shared state and would affect later tests.
    engine::EngineLog::SetFilter(engine::LogType::Exception);
    // select('#', ...) tells "returned nothing" from "returned nil": unknown tables and keys
    // return nothing. A table that exists but has no rows returns an empty Lua table, and a wrong
    // argument to LoadCSVObjectByLuaCSV raises an error.
    expectCases({
        {"return select('#', G.LoadCSVObject('none.csv'))", "0"},
        {"return select('#', G.LoadCSVObject(5))", "0"},
        {"return select('#', G.LoadCSVObject('hero.csv', 'Nope'))", "0"},
        {"return next(G.LoadCSVObject('empty.csv'))", "nil"},
        {"return select('#', G.LoadCSV('hero.csv', 'Nope'))", "0"},
        {"return select('#', G.LoadCSVEasy('none.csv'))", "0"},
        {"return G.LoadCSVObjectByLuaCSV(5)", "error: arg 1 must be a LuaCSVObject"},
    });
    engine::EngineLog::SetFilter(engine::LogType::Log);
}

TEST_F(TableFunctions, WholeTablesAsScriptTables) {
    // A keyed LoadCSV maps keys to rows, with the later duplicate winning and the key left out.
    // Without a key, rows are numbered from 1. A nan cannot be a Lua table key, so that row is
    // dropped and "12" reads as one row whose V is 2. LoadCSVEasy numbers the uncommented columns:
    // Id 1, Name 2, Speed 3, Alive 4. LoadCSVObjectByLuaCSV keeps a nil position for an unknown
    // column name.
    expectCases({
        {"local t = G.LoadCSV('hero.csv', 'Id') return t[10].Name .. t[20].Name .. tostring(t[10].Id)", "CidBobnil"},
        {"local t = G.LoadCSV('hero.csv') return #t .. t[3].Name .. tostring(t[1].Memo)", "3Cidnil"},
        {"local t = G.LoadCSV('rates.csv', 'Rate') local n = 0 for k in pairs(t) do n = n + 1 end return n .. t[0.5].V", "12"},
        {"local cols, rows = G.LoadCSVEasy('hero.csv') return cols.Id .. cols.Name .. cols.Alive .. tostring(cols.Memo)",
         "124nil"},
        {"local cols, rows = G.LoadCSVEasy('hero.csv') return #rows .. rows[2][2] .. tostring(rows[3][4])", "3Bobtrue"},
        {"local t = G.LoadCSVObject('hero.csv') local r = G.LoadCSVObjectByLuaCSV(t, 'Name', 'Nope', '', 'Id')"
         " return #r .. r[1][1] .. tostring(r[1][2]) .. r[1][3]",
         "3Annnil10"},
        {"local t = LuaCSVObject() return tostring(t.Loader) .. t.nRow", "nil0"},
    });
}

// Three names with one repeated give two cache entries. The missing file keeps an entry with a
// null loader, so the cache also records that it was tried.
TEST_F(TableFunctions, PreloadFromAScriptFillsTheSharedCache) {
    engine::EngineLog::SetFilter(engine::LogType::Exception);
    ASSERT_TRUE(script("G.LoadCsvMap({'hero.csv', 'none.csv', 'hero.csv'})"));
    // Loading goes on after the script call returns. The wait comes before the filter is restored,
    // so the expected line about the missing file stays filtered.
    CsvLoaderManager::WaitLoad();
    engine::EngineLog::SetFilter(engine::LogType::Log);
    // A copy of the map, so these loaders can still be compared after further calls to the
    // managers.
    auto loaders = CsvLoaderManager::Loaders();
    ASSERT_EQ(loaders.size(), 2u);
    EXPECT_NE(loaders.at("hero.csv"), nullptr);
    EXPECT_EQ(loaders.at("none.csv"), nullptr);
    // Preloaded tables and direct requests share one cache: the same loader comes back rather than
    // a second parse.
    EXPECT_EQ(DataManager::GetCSVLoader("hero.csv", false, true), loaders.at("hero.csv"));
    ASSERT_TRUE(script("Export2Lua.UnLoadCsvMap()"));
    EXPECT_TRUE(CsvLoaderManager::Loaders().empty());
    // The unload emptied the data manager's cache too, so there is nothing left to remove.
    EXPECT_FALSE(DataManager::RemoveCsvCache("hero.csv"));
}

TEST_F(TableFunctions, ServerGroupsReadElementsOnly) {
    package->add("oskim_configs/ServerList.xml",
                 "<Servers><Group name='east' id='1'><!-- retired --><Server ip='10.0.0.1' port='7000'/>"
                 "<Server ip='10.0.0.2'/></Group><Other/><Group name='west'/></Servers>");
    // Having the file in the package is not enough. Until OnServerListLoaded is called the script
    // gets no return value at all.
    expectCases({{"return select('#', G.GetGroupServers())", "0"}});
    DataManager::OnServerListLoaded();
    // The XML comment and the element that is not a Group are skipped. "2east12west0" reads as two
    // groups: east with id 1 and two servers, then west with an empty server list rather than nil.
    expectCases({
        {"local g = G.GetGroupServers() return #g .. g[1].name .. g[1].id .. #g[1].servers .. g[2].name .. #g[2].servers",
         "2east12west0"},
        {"local g = G.GetGroupServers() return g[1].servers[1].ip .. g[1].servers[1].port .. g[1].servers[2].ip",
         "10.0.0.1700010.0.0.2"},
    });
}

// MaxLevel appears twice and the first row is kept, so the value is 120 and not 7. This is the
// reverse of keyed script tables, where the later row wins. The float column also widens into a
// double member.
TEST_F(TableFunctions, InitCsvDataFillsTheLevelGlobalProvider) {
    package->add("configs/oskim_level/level_global.csv",
                 "Name,IntegerValue:i32,DoubleValue:float,StringValue,BooleanValue:bool,Extra:i8\n"
                 "MaxLevel,120,1.5,top,true,3\n"
                 "MaxLevel,7,0,dup,false,0\n");
    ASSERT_TRUE(script("Export2Lua.InitCsvData()"));
    const GlobalInfo* info = DataManager::globalDataProvider().GetLevelGlobalInfo("MaxLevel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->IntegerValue, 120);
    EXPECT_DOUBLE_EQ(info->DoubleValue, 1.5);
    EXPECT_EQ(info->StringValue, "top");
    EXPECT_TRUE(info->BooleanValue);
    EXPECT_TRUE(DataManager::globalDataProvider().DownloadInfos.empty()) << "a missing table is an empty list";
}

}  // namespace
}  // namespace tarvix::resources
