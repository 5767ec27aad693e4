/*
 * Exercises DiskInfo, an index of names and CRCs kept as records in one file, by comparing that
 * file byte for byte with records the test encodes itself. AddFile and ClearCRC only queue their
 * updates, so a test has to call Destory, let the index go out of scope or wait for a ClearCRC
 * future before it reads the file. Many tests then open the same path again, which succeeds only
 * after the earlier index has let go of it. Every test works in its own TempDir and shares no
 * state with the others.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/TempDir.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/cache/DiskRecord.hpp"

namespace tarvix::resources {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Expected bytes for one stored record. Joining several of them checks which records the file
// holds and in what order, whatever the layout of a record is.
std::string Record(const std::string& name, std::uint32_t crc) {
    auto r = EncodeDiskRecord(name, crc);
    return std::string(r.begin(), r.end());
}

std::string FileText(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Neither cache nor sub exists beforehand, so Setup has to create the parent folders as well as
// accept the missing file.
TEST(DiskInfoTest, MissingFileGivesEmptyIndexAndFirstRecordAtZero) {
    TempDir dir;
    const std::string path = dir.file("cache/sub/DiskInfo");
    DiskInfo index;
    ASSERT_TRUE(index.Setup(path));
    EXPECT_FALSE(index.IsReadOnly());
    EXPECT_TRUE(index.Infos().empty());
    EXPECT_TRUE(index.AddFile("VersionInfo", 7));
    // Writes the queued record and gives up the path; the file comparison and the second Setup
    // below both depend on it.
    index.Destory();
    EXPECT_EQ(FileText(path), Record("VersionInfo", 7));

    DiskInfo again;
    ASSERT_TRUE(again.Setup(path));
    EXPECT_TRUE(again.HasFile("VersionInfo", 7));
    EXPECT_FALSE(again.HasFile("VersionInfo", 8));
    // An unknown name reads as 0, the same value a cleared record has, so GetCRC alone cannot tell
    // the two apart.
    EXPECT_EQ(again.GetCRC("unknown"), 0u);
}

struct DamageCase {
    const char* what;
    std::string tail;  // bytes after two good records
};

// Reading stops at the first record that is cut short or has a bad magic, and everything from
// there on is dropped, even a well-formed record further along.
TEST(DiskInfoTest, DamagedTailIsCutAndTheNextRecordTakesItsPlace) {
    const std::string good = Record("a", 1) + Record("b", 2);
    std::string badMagic = Record("stale", 3);
    // The damaged record keeps its full length, so only its first byte can give it away.
    badMagic[0] = 0;
    const std::vector<DamageCase> cases = {
        {"39-byte tail", Record("c", 3).substr(0, 39)},
        {"bad magic, then a good record", badMagic + Record("later", 4)},
    };
    for (const DamageCase& c : cases) {
        TempDir dir;
        const std::string path = dir.file("DiskInfo");
        WriteFileBytes(path, good + c.tail);
        {
            DiskInfo index;
            ASSERT_TRUE(index.Setup(path)) << c.what;
            ASSERT_EQ(index.Infos().size(), 2u) << c.what;
            EXPECT_FALSE(index.HasFile("later", 4)) << c.what;
            // The cut is made by Setup, before anything is added. If "new" merely overwrote the
            // bad record, "later" would still follow it and be read again at the next Setup.
            EXPECT_EQ(std::filesystem::file_size(path), good.size()) << c.what;
            index.AddFile("new", 5);
        }
        EXPECT_EQ(FileText(path), good + Record("new", 5)) << c.what;
        DiskInfo reread;
        ASSERT_TRUE(reread.Setup(path));
        EXPECT_FALSE(reread.HasFile("later", 4)) << c.what << ": a stale record came back";
        EXPECT_TRUE(reread.HasFile("new", 5)) << c.what;
    }
}

// Adding a known name changes its record where it stands: the first name ends with CRC 2 and still
// precedes "other". That name has 32 characters, the longest that is accepted.
TEST(DiskInfoTest, SameNameTwiceRewritesOneRecord) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    {
        DiskInfo index;
        ASSERT_TRUE(index.Setup(path));
        index.AddFile("0123456789abcdef0123456789abcdef", 1);
        index.AddFile("other", 9);
        index.AddFile("0123456789abcdef0123456789abcdef", 2);
        EXPECT_EQ(index.Infos().size(), 2u);
        EXPECT_EQ(index.GetCRC("0123456789abcdef0123456789abcdef"), 2u);
    }
    EXPECT_EQ(FileText(path), Record("0123456789abcdef0123456789abcdef", 2) + Record("other", 9));
}

TEST(DiskInfoTest, RefusesLongNamesAndReadOnlyAdds) {
    TempDir dir;
    DiskInfo writable;
    ASSERT_TRUE(writable.Setup(dir.file("DiskInfo")));
    EXPECT_FALSE(writable.AddFile(std::string(33, 'a'), 1));
    EXPECT_TRUE(writable.AddFile(std::string(32, 'a'), 1));

    DiskInfo package;
    // The three extra bytes are too few for a record. Setup from memory still succeeds with the
    // two whole records, and the index is read-only.
    const std::string bytes = Record("p", 4) + Record("q", 5) + "xyz";
    EXPECT_TRUE(package.Setup(Bytes(bytes)));
    EXPECT_TRUE(package.IsReadOnly());
    EXPECT_TRUE(package.HasFile("q", 5));
    EXPECT_FALSE(package.AddFile("r", 1));
    EXPECT_FALSE(package.HasFile("r", 1));
}

// A repeated Destory, and the destructor after it, must neither lose nor duplicate records. The
// 500 names are distinct, so each gets its own record in the order of the calls.
TEST(DiskInfoTest, DestoryWritesEveryQueuedUpdate) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    std::string expected;
    {
        DiskInfo index;
        ASSERT_TRUE(index.Setup(path));
        for (int i = 0; i < 500; ++i) {
            index.AddFile("n" + std::to_string(i), std::uint32_t(i));
            expected += Record("n" + std::to_string(i), std::uint32_t(i));
        }
        index.Destory();
        index.Destory();
    }
    EXPECT_EQ(FileText(path), expected);
}

// The future from ClearCRC becomes ready once the cleared record is on storage, which lets the
// file be checked while the index is still open.
TEST(DiskInfoTest, ClearsQueuedAmongOtherUpdatesAreToldOnceOnStorage) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    {
        DiskInfo index;
        ASSERT_TRUE(index.Setup(path));
        for (int i = 0; i < 4; ++i) index.AddFile("old" + std::to_string(i), std::uint32_t(10 + i));
    }
    WriteFileBytes(dir.file("old1"), "data beside the index");
    DiskInfo index;
    ASSERT_TRUE(index.Setup(path));
    std::vector<std::shared_future<bool>> cleared;
    std::string expectedTail;
    for (int i = 0; i < 300; ++i) {
        index.AddFile("n" + std::to_string(i), std::uint32_t(i + 1));
        expectedTail += Record("n" + std::to_string(i), std::uint32_t(i + 1));
        // Clears old0, old1 and old2 at i = 0, 100 and 200, so they are queued between ordinary
        // adds.
        if (i % 100 == 0) cleared.push_back(index.ClearCRC("old" + std::to_string(i / 100)));
    }
    // Told last, so every update queued before it is on storage too.
    cleared.push_back(index.ClearCRC("old3"));
    for (std::shared_future<bool>& done : cleared) EXPECT_TRUE(done.get());
    // A cleared record keeps its place with CRC 0, so the four old records still come first. New
    // CRCs start at 1 and cannot be mistaken for cleared ones.
    EXPECT_EQ(FileText(path),
              Record("old0", 0) + Record("old1", 0) + Record("old2", 0) + Record("old3", 0) + expectedTail);
    // With no record to clear, the future still completes with true; a caller waiting on it does
    // not hang.
    EXPECT_TRUE(index.ClearCRC("unknown").get());
}

// A refused Setup leaves the object usable: the same second index opens the path once the first
// has let go.
TEST(DiskInfoTest, SecondWriterIsRefusedWhileOpen) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    DiskInfo first;
    ASSERT_TRUE(first.Setup(path));
    DiskInfo second;
    EXPECT_FALSE(second.Setup(path));
    first.Destory();
    EXPECT_TRUE(second.Setup(path));
}

// Compact returns the number of records it dropped: four are stored, a and the later b stay, so
// the result is 2. A second run with nothing to drop returns 0.
TEST(DiskInfoTest, CompactReplacesTheFileWithTheWantedRecordsAndLaterUpdatesFollowIt) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    WriteFileBytes(path, Record("a", 1) + Record("b", 2) + Record("gone", 3) + Record("b", 4));
    {
        DiskInfo index;
        ASSERT_TRUE(index.Setup(path));
        // "gone" is refused; the first "b" was replaced by the later one.
        EXPECT_EQ(index.Compact([](std::string_view name) { return name != "gone"; }), 2u);
        EXPECT_EQ(index.Infos().size(), 2u);
        EXPECT_FALSE(index.HasFile("gone", 3));
        EXPECT_TRUE(index.HasFile("b", 4));
        index.AddFile("c", 5);
        // b moved from the fourth place to the second, so this update must use the new position;
        // the old one would lie beyond c.
        index.AddFile("b", 6);
    }
    EXPECT_EQ(FileText(path), Record("a", 1) + Record("b", 6) + Record("c", 5));
    EXPECT_FALSE(std::filesystem::exists(path + ".compact"));

    // A second writer can open the replaced file once the first is closed, and nothing is dropped.
    DiskInfo again;
    ASSERT_TRUE(again.Setup(path));
    EXPECT_EQ(again.Compact([](std::string_view) { return true; }), 0u);
    EXPECT_TRUE(again.HasFile("c", 5));
    DiskInfo blocked;
    EXPECT_FALSE(blocked.Setup(path)) << "the replaced file is not locked";
}

// The index file stays authoritative until a compaction has replaced it, so a half-written
// .compact file is deleted and never read.
TEST(DiskInfoTest, ACompactionFileLeftByAStoppedRunIsIgnoredAndRemoved) {
    TempDir dir;
    const std::string path = dir.file("DiskInfo");
    WriteFileBytes(path, Record("a", 1));
    WriteFileBytes(path + ".compact", Record("half", 9).substr(0, 20));
    DiskInfo index;
    ASSERT_TRUE(index.Setup(path));
    EXPECT_TRUE(index.HasFile("a", 1));
    EXPECT_FALSE(std::filesystem::exists(path + ".compact"));
}

// "file" is a regular file, so no folder can be made under that name. After the failed Setup the
// index stays read-only and refuses adds.
TEST(DiskInfoTest, UnopenablePathFails) {
    TempDir dir;
    WriteFileBytes(dir.file("file"), "x");
    DiskInfo index;
    EXPECT_FALSE(index.Setup(dir.file("file/DiskInfo")));
    EXPECT_TRUE(index.IsReadOnly());
    EXPECT_FALSE(index.AddFile("a", 1));
}

}  // namespace
}  // namespace tarvix::resources
