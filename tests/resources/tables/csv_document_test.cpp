/*
 * Checks how a CSV document turns text into typed columns and how it answers bad input. Most cases
 * start from one shared table parsed either eagerly, with values copied at load, or lazily; reads
 * must agree in both modes, but indexers need the copies. Lookups that miss return null or a
 * negative index, whereas a read with the wrong type or row throws. A failed load leaves the
 * previous table in place, and the last case loads through a package folder instead of a string.
 */
#include <gtest/gtest.h>

#include "platform/core/Exception.hpp"
#include "resources/tables/CSVDocument.hpp"
#include "resources/tables/TablePackage.hpp"

namespace tarvix::resources {
namespace {

using testing::kTypedTable;
using VT = CSVDocument::ValueType;

// With `fetch` false the columns keep no copies of their values, which matters for CreateIndexer.
// A failed parse is recorded here but the document is still returned.
core::Ref<CSVDocument> Typed(bool fetch = true) {
    auto doc = core::MakeRef<CSVDocument>();
    EXPECT_TRUE(doc->LoadFromString(kTypedTable, fetch));
    return doc;
}

// Returns the text of a core exception, or a marker when nothing was thrown, so that a missing
// failure shows up as a readable mismatch. Other exception types pass through.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::Exception& e) {
        return e.Message();
    }
    return "(no failure)";
}

TEST(CSVDocumentTest, ValueTypesReadBackInBothModes) {
    for (bool fetch : {true, false}) {
        auto doc = Typed(fetch);
        // The commented column counts as well: the header has ten entries including '#Note', and
        // its name loses the '#'.
        ASSERT_EQ(doc->ColumnCount(), 10);
        ASSERT_EQ(doc->RowCount(), 3);
        EXPECT_EQ(doc->GetColumn(std::string_view("U8"))->GetUInteger8(0), 200);
        EXPECT_EQ(doc->GetColumn(std::string_view("I8"))->GetInteger8(0), -56);
        EXPECT_TRUE(doc->GetColumn(std::string_view("Flag"))->GetBoolean(0)) << "2 reads as true";
        EXPECT_FALSE(doc->GetColumn(std::string_view("Flag"))->GetBoolean(2));
        EXPECT_FLOAT_EQ(doc->GetColumn(std::string_view("Rate"))->GetFloat(0), 0.5f);
        // The largest 64-bit unsigned value, which a detour through a signed integer or a double
        // would not preserve.
        EXPECT_EQ(doc->GetColumn(std::string_view("Big"))->GetUInteger64(0), UINT64_MAX);
        EXPECT_EQ(doc->GetColumn(std::string_view("Text"))->GetString(2), "three, quoted");
        EXPECT_EQ(doc->GetColumn(std::string_view("Text"))->GetString(1), "") << "empty cell, never null";
        EXPECT_EQ(doc->GetColumn(std::string_view("U8"))->GetUInteger8(1), 0) << "empty number cell";
        EXPECT_TRUE(doc->GetColumn(std::string_view("Note"))->Commented());
        EXPECT_EQ(doc->GetColumn(std::string_view("Id"))->GetValue(2).Get<int32_t>(), 3);
    }
}

TEST(CSVDocumentTest, DuplicateNamesAndMissingColumns) {
    auto doc = Typed();
    // The two columns are at 8 and 9. Name lookup gives 9, so the Integer16 one can be reached
    // only by index.
    EXPECT_EQ(doc->GetColumnIndex("Dup"), 9) << "the later column wins";
    EXPECT_EQ(doc->GetColumn(std::string_view("Dup"))->Type(), VT::String);
    EXPECT_EQ(doc->GetColumn(8)->Type(), VT::Integer16);
    EXPECT_EQ(doc->GetColumn(std::string_view("dup")), nullptr) << "names are case-sensitive";
    EXPECT_EQ(doc->GetColumn(10), nullptr);
    EXPECT_EQ(doc->GetColumn(-1), nullptr);
    EXPECT_EQ(doc->GetColumnIndex("none"), -1);
}

TEST(CSVDocumentTest, BadReadsFailClearly) {
    auto doc = Typed();
    auto i16 = doc->GetColumn(8);
    // The getter must match the column type exactly. Even widening from 16 to 32 bits is refused.
    EXPECT_EQ(MessageOf([&] { i16->GetInteger32(0); }), "Invalid Requested Value Type");
    // Three rows make 2 the last valid index, so 3 is the first one past the end.
    EXPECT_NE(MessageOf([&] { i16->GetInteger16(3); }).find("outside column 'Dup'"), std::string::npos);
    EXPECT_NE(MessageOf([&] { i16->GetInteger16(-1); }).find("outside"), std::string::npos);
    EXPECT_NE(MessageOf([&] { doc->GetColumn(5)->GetString(3); }).find("outside"), std::string::npos);
}

TEST(CSVDocumentTest, IndexersExistForIntegerColumnsOnly) {
    auto doc = Typed();
    for (const char* name : {"Text", "Rate", "Flag"})
        EXPECT_EQ(doc->GetColumn(std::string_view(name))->CreateIndexer(), nullptr) << name;
    auto index = doc->GetColumn(std::string_view("Id"))->CreateIndexer();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->FindIndex(3), 2);
    // A key that is absent gives a negative number, so callers test the sign before using the
    // result as a row.
    EXPECT_LT(index->FindIndex(4), 0);
    index->Destroy();
    index->Destroy();
    EXPECT_LT(index->FindIndex(3), 0);
    EXPECT_EQ(Typed(false)->GetColumn(0)->CreateIndexer(), nullptr) << "lazy columns have no copies";
}

TEST(CSVDocumentTest, FailedLoadKeepsTheTableAndDestroyForgetsIt) {
    auto doc = Typed();
    // 300 does not fit a u8, whose maximum is 255, so the whole load is rejected and the ten
    // columns from before survive.
    EXPECT_FALSE(doc->LoadFromString("a:u8\n300", true));
    EXPECT_EQ(doc->ColumnCount(), 10);
    EXPECT_EQ(doc->RowCount(), 3);
    doc->Destroy();
    doc->Destroy();
    EXPECT_EQ(doc->ColumnCount(), 0);
    EXPECT_EQ(doc->RowCount(), 0);
    EXPECT_EQ(doc->GetColumn(0), nullptr);
    // Empty text is a successful load of a table without columns, not a failure.
    EXPECT_TRUE(doc->LoadFromString("", true));
    EXPECT_EQ(doc->ColumnCount(), 0);
}

TEST(CSVDocumentTest, PackageFilesLoadByMd5Name) {
    testing::TablePackage package;
    package.add("configs/a.csv", kTypedTable);
    package.add("configs/bad.csv", "a\n\"open");
    CSVDocument doc;
    // The result tells the cases apart: 1 for a loaded table, 2 for a file that is not in the
    // package, 3 for a file that is there but does not parse, here because of an unclosed quote.
    EXPECT_EQ(doc.LoadFromPkgFileWithError("configs/a.csv", true, true), 1);
    EXPECT_EQ(doc.RowCount(), 3);
    CSVDocument missing;
    EXPECT_EQ(missing.LoadFromPkgFileWithError("configs/none.csv", true, true), 2);
    EXPECT_EQ(missing.LoadFromPkgFileWithError("configs/bad.csv", true, true), 3);
    EXPECT_EQ(missing.ColumnCount(), 0);
}

}  // namespace
}  // namespace tarvix::resources
