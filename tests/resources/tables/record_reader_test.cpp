/*
 * Checks that table rows become C++ records and that the start-up tables load once. A record type
 * lists its fields, a reader matches them to columns by name, and Parse then fills one record per
 * row. The start-up tables go through the same data manager whether a stepped routine or a direct
 * call asks for them, so whichever runs second finds the work done. The last case covers the
 * binder slot that exposes the table class to scripts.
 */
#include <gtest/gtest.h>

#include "bridge/server/BindCustom.hpp"
#include "platform/core/Exception.hpp"
#include "resources/tables/CSVDataReader.hpp"
#include "resources/tables/LuaCSVObject.hpp"
#include "resources/tables/TablePackage.hpp"
#include "resources/tables/script/TableScripting.hpp"

namespace tarvix::resources {
namespace {

struct Hero {
    std::string Name;
    int64_t Power = 0;     // filled from an Integer32 column
    double Speed = 0;      // filled from a Float column
    int32_t Missing = 99;  // no such column

    // Pairs column names with members. Each pair states the member's own type, which may be wider
    // than the column's but not narrower.
    static constexpr auto CsvFields() {
        return std::tuple{CsvField<Hero, std::string>{"Name", &Hero::Name}, CsvField<Hero, int64_t>{"Power", &Hero::Power},
                          CsvField<Hero, double>{"Speed", &Hero::Speed}, CsvField<Hero, int32_t>{"Missing", &Hero::Missing}};
    }
};

// Its only field is narrower than the 32-bit Power column, to provoke the refusal.
struct Narrow {
    int8_t Power = 0;
    static constexpr auto CsvFields() { return std::tuple{CsvField<Narrow, int8_t>{"Power", &Narrow::Power}}; }
};

TEST(RecordReaderTest, FieldsTakeTheirColumnsByName) {
    CSVDocument doc;
    ASSERT_TRUE(doc.LoadFromString("Power:i32,Name,Extra,Speed:float\n9000,Ann,x,1.25\n-1,Bob,y,0\n", true));
    // Columns are matched once here, and the factory then serves several rows.
    const auto factory = CSVDataReader<Hero>::Build(doc);
    Hero ann = factory.Parse(0);
    Hero bob = factory.Parse(1);
    EXPECT_EQ(ann.Name, "Ann");
    EXPECT_EQ(ann.Power, 9000);
    EXPECT_DOUBLE_EQ(ann.Speed, 1.25);
    EXPECT_EQ(ann.Missing, 99) << "a field without a column keeps its default";
    EXPECT_EQ(bob.Power, -1);
    EXPECT_THROW(factory.Parse(2), core::Exception) << "a row outside the table";
    // The throw may come from Build or from Parse, since both are inside the checked expression.
    EXPECT_THROW(CSVDataReader<Narrow>::Build(doc).Parse(0), core::Exception) << "no narrowing";
}

TEST(RecordReaderTest, InitRoutineLoadsOnceAcrossFramesAndLoadInitCsvDoesNothingAfter) {
    testing::TablePackage package;
    package.add(GlobalDataProvider::LevelGlobalTable, "Name,IntegerValue:i32\nA,1\nA,2\n");
    package.add(GlobalDataProvider::DownloadInfoTable, "MD5\naaa\nbbb\n");
    auto routine = DataManager::Init();
    // Each MoveNext is one frame's step. The loaded flag is already set after the first step,
    // although the routine needs two more calls to end.
    EXPECT_TRUE(routine->MoveNext());
    EXPECT_TRUE(DataManager::IsInitCsv());
    EXPECT_TRUE(routine->MoveNext());
    EXPECT_FALSE(routine->MoveNext());
    DataManager::LoadInitCsv();
    // A new routine ends at its first step because the tables are already in.
    EXPECT_FALSE(DataManager::Init()->MoveNext());
    const auto& provider = DataManager::globalDataProvider();
    EXPECT_EQ(provider.GetLevelGlobalInfo("A")->IntegerValue, 1) << "the first row of a name wins";
    EXPECT_EQ(provider.GetLevelGlobalInfo("B"), nullptr);
    EXPECT_EQ(provider.DownloadInfos, (std::vector<std::string>{"aaa", "bbb"}));
}

TEST(RecordReaderTest, TheScriptClassFillsItsBinderSlot) {
    RegisterTableScripting();
    // The slot is found by the address of the registration function, so the name and kind checked
    // below are what was filled in for that function.
    const bridge::BindCustom::Slot* slot = bridge::BindCustom::slotOf(&LuaCSVObject::reg);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name, "LuaCSVObject");
    EXPECT_EQ(slot->kind, bridge::BindCustom::Kind::Class);
}

}  // namespace
}  // namespace tarvix::resources
