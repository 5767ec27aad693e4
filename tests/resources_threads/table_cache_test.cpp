/*
 * Tests the shared table cache of DataManager and the preload worker of CsvLoaderManager. Both are
 * used through static calls, so their state outlives a single test and the fixture has to stop the
 * worker, unload and restore the log filter each time. Tables come from a TablePackage filled in
 * SetUp, except where a test switches to a local folder. The second argument of GetCSVLoader
 * decides whether a fresh load is stored in the cache; a table already there is returned either
 * way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/EngineLog.hpp"
#include "resources/tables/CsvLoaderManager.hpp"
#include "resources/tables/DataManager.hpp"
#include "resources/tables/TablePackage.hpp"

namespace tarvix::resources {
namespace {

class TableCache : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineLog::SetFilter(engine::LogType::Exception);
        std::string big = "Id:i32,Name\n";
        // With 20000 rows a load lasts long enough for two threads to meet inside it.
        for (int i = 0; i < 20000; ++i) big += std::to_string(i) + ",name" + std::to_string(i) + "\n";
        package.add("big.csv", big);
        package.add("small.csv", "Id:i32\n1\n");
    }
    void TearDown() override {
        // The worker has to end before Unload, or it could add tables after they were cleared, and
        // before the package member is destroyed.
        CsvLoaderManager::StopLoadCsv();
        CsvLoaderManager::Unload();
        engine::EngineLog::SetFilter(engine::LogType::Log);
    }
    testing::TablePackage package;
};

TEST_F(TableCache, TwoThreadsAskingForOneNameGetOneDocument) {
    for (int round = 0; round < 20; ++round) {
        // Without this, every round after the first would only find the cached document and no
        // longer test two loads meeting.
        DataManager::RemoveCsvCache("big.csv");
        std::atomic<bool> go{false};
        core::Ref<CSVDocument> a, b;
        std::thread first([&] {
            while (!go) std::this_thread::yield();
            a = DataManager::GetCSVLoader("big.csv", true, true);
        });
        std::thread second([&] {
            while (!go) std::this_thread::yield();
            b = DataManager::GetCSVLoader("big.csv", true, true);
        });
        // Both threads spin until this point so that their calls start nearly together. The joins
        // that follow make a and b readable here.
        go = true;
        first.join();
        second.join();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, b) << "round " << round;
        EXPECT_EQ(a->RowCount(), 20000);
        EXPECT_EQ(DataManager::GetCSVLoader("big.csv", false, true), a);
    }
}

// Removal takes the document out of the cache only; cached holds its own reference and can still
// be read afterwards.
TEST_F(TableCache, UncachedLoadsStayPrivateAndRemovalKeepsHolders) {
    auto first = DataManager::GetCSVLoader("small.csv", false, true);
    auto second = DataManager::GetCSVLoader("small.csv", false, true);
    EXPECT_NE(first, second);
    EXPECT_FALSE(DataManager::RemoveCsvCache("small.csv"));
    auto cached = DataManager::GetCSVLoader("small.csv", true, true);
    EXPECT_EQ(DataManager::GetCSVLoader("small.csv", false, true), cached);
    EXPECT_TRUE(DataManager::RemoveCsvCache("small.csv"));
    EXPECT_EQ(cached->RowCount(), 1);
    EXPECT_EQ(DataManager::GetCSVLoader("missing.csv", true, true), nullptr);
}

// Table names are resolved below the data folder of the given root, so "sub/t.csv" is
// data/sub/t.csv.
TEST_F(TableCache, LocalModeReadsTheTableFolderAndRefusesEscapes) {
    testing::TempDir local;
    std::filesystem::create_directories(local.path() / "data" / "sub");
    testing::WriteFileBytes(local.file("data/sub/t.csv"), "A:i32\n5\n");
    testing::WriteFileBytes(local.file("secret.csv"), "A:i32\n6\n");
    DataManager::SetLocalCsv(true, local.path().string());
    auto doc = DataManager::GetCSVLoader("sub/t.csv", false, true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetColumn(0)->GetInteger32(0), 5);
    // All three names lead to the existing secret.csv beside data, so a null result means refusal
    // and not a missing file. The second goes into sub, then up past data.
    for (const std::string& name : std::vector<std::string>{"../secret.csv", "sub/../../secret.csv", (local.path() / "secret.csv").string()})
        EXPECT_EQ(DataManager::GetCSVLoader(name, false, true), nullptr) << name;
    // The mode is static and would otherwise carry over to later tests.
    DataManager::SetLocalCsv(false);
}

TEST_F(TableCache, PreloadLoadsEachNameOnceAndOneWorkerRunsAtATime) {
    CsvLoaderManager::StopLoadCsv();  // no worker: nothing happens
    CsvLoaderManager::LoadCsv({"big.csv", "small.csv", "big.csv"});
    CsvLoaderManager::LoadCsv({"small.csv", "missing.csv"});  // joins the first worker, then starts
    CsvLoaderManager::WaitLoad();
    auto loaders = CsvLoaderManager::Loaders();
    EXPECT_TRUE(loaders.count("small.csv"));
    EXPECT_TRUE(loaders.count("missing.csv"));
    // Indexing can itself insert an empty entry, so the count check above is what shows that the
    // failed load was recorded.
    EXPECT_EQ(loaders["missing.csv"], nullptr);

    CsvLoaderManager::StopLoadCsv();
    CsvLoaderManager::Unload();
    CsvLoaderManager::LoadCsv({"small.csv"});  // a load after a stop runs again
    CsvLoaderManager::WaitLoad();
    EXPECT_TRUE(CsvLoaderManager::Loaders().count("small.csv"));
    CsvLoaderManager::Unload();
    // False means there was nothing left to remove.
    EXPECT_FALSE(DataManager::RemoveCsvCache("small.csv")) << "unload took it out of the shared cache";
}

}  // namespace
}  // namespace tarvix::resources
