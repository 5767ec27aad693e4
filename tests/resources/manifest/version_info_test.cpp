/*
 * Checks how VersionInfo turns manifest bytes into records, the two start-up lists and dependency
 * lookups. The input comes from WriteVersionInfo, which gets a few small records, and is cut,
 * edited or extended where a test needs unusual data. A failed Setup has to throw and leave the
 * object empty, so that the same object can be set up again.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/core/Exception.hpp"
#include "resources/TempDir.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace tarvix::resources {
namespace {

using testing::Bytes;

// Not a hash: the number as 32 zero-padded lowercase hex digits, so 10 becomes 31 zeros and an
// "a". The 33rd byte of the buffer holds the terminating zero.
std::string Md5(int i) {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%032x", i);
    return buf;
}

// Record i has CRC 1000 + i and size 10 * i, so a value mixed up between records or fields shows:
// record 2 has 1002 and 20.
std::vector<ManifestRecord> Records(int n) {
    std::vector<ManifestRecord> records;
    for (int i = 0; i < n; ++i) records.push_back({Md5(i), 1000u + i, 10u * i, {}});
    return records;
}

std::vector<std::string> Names(const std::vector<const ResourceInfo*>& list) {
    std::vector<std::string> names;
    for (const ResourceInfo* r : list) names.push_back(r->Name);
    return names;
}

struct ListCase {
    std::uint32_t first, bytes;
    std::vector<int> wantBytes, wantFirst;
};

// With N = 4 records, the bytes list is [0, min(B, N)) and the first-load list [B, min(F, N)),
// empty when F <= B. For F = 3 and B = 1 that gives {0} and {1, 2}.
TEST(VersionInfoTest, ListBoundaries) {
    const std::vector<ListCase> cases = {
        {3, 1, {0}, {1, 2}},      // bytes first, then first-load up to F, record 3 in neither
        {2, 2, {0, 1}, {}},       // F == B leaves first-load empty
        {1, 3, {0, 1, 2}, {}},    // F < B
        {9, 9, {0, 1, 2, 3}, {}}, // B beyond N takes every record
        {4, 0, {}, {0, 1, 2, 3}},
    };
    for (const ListCase& c : cases) {
        VersionInfo manifest;
        manifest.Setup(Bytes(WriteVersionInfo(Records(4), c.first, c.bytes)));
        std::vector<std::string> wantBytes, wantFirst;
        for (int i : c.wantBytes) wantBytes.push_back(Md5(i));
        for (int i : c.wantFirst) wantFirst.push_back(Md5(i));
        EXPECT_EQ(Names(manifest.GetBytesDeps()), wantBytes) << "F=" << c.first << " B=" << c.bytes;
        EXPECT_EQ(Names(manifest.GetLoadDeps()), wantFirst) << "F=" << c.first << " B=" << c.bytes;
        EXPECT_NE(manifest.GetResourceInfo(Md5(3)), nullptr);
    }
}

// Dependencies are written as record indices and come back as names in the same order: {2, 1}
// gives the names of 2 and 1. Null stands both for a record without dependencies and for an
// unknown name, and an unknown name has CRC 0.
TEST(VersionInfoTest, RecordsAndDependencies) {
    auto records = Records(3);
    records[0].deps = {2, 1};
    records[1].deps = {2};
    VersionInfo manifest;
    manifest.Setup(Bytes(WriteVersionInfo(records, 0, 0, 0xdeadbeef)));
    ASSERT_TRUE(manifest.IsLoaded());
    const ResourceInfo* first = manifest.GetResourceInfo(Md5(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CRCValue, 1000u);
    EXPECT_EQ(manifest.GetResourceInfo(Md5(2))->Size, 20u);
    ASSERT_NE(manifest.GetAllDependencies(Md5(0)), nullptr);
    EXPECT_EQ(*manifest.GetAllDependencies(Md5(0)), (std::vector<std::string_view>{Md5(2), Md5(1)}));
    // One shared name, not a copy per dependent.
    EXPECT_EQ((*manifest.GetAllDependencies(Md5(0)))[0].data(), (*manifest.GetAllDependencies(Md5(1)))[0].data());
    EXPECT_EQ(manifest.GetAllDependencies(Md5(2)), nullptr);
    EXPECT_EQ(manifest.GetAllDependencies("unknown"), nullptr);
    EXPECT_EQ(manifest.GetResourceCRC(Md5(1)), 1001u);
    EXPECT_EQ(manifest.GetResourceCRC(Md5(7)), 0u);
}

TEST(VersionInfoTest, HeaderWithoutRecordsLoadsEmpty) {
    VersionInfo manifest;
    manifest.Setup(Bytes(WriteVersionInfo({}, 0, 0)));
    EXPECT_TRUE(manifest.IsLoaded());
    EXPECT_EQ(manifest.Count(), 0u);
    EXPECT_TRUE(manifest.GetLoadDeps().empty());
}

struct BadCase {
    const char* what;
    std::string data;
    const char* message;
};

TEST(VersionInfoTest, MalformedDataFailsAndKeepsNothing) {
    auto withDeps = Records(2);
    withDeps[0].deps = {1, 0};
    const std::string good = WriteVersionInfo(withDeps, 2, 1);
    auto dupes = Records(2);
    dupes[1].name = dupes[0].name;
    auto outOfRange = Records(2);
    outOfRange[1].deps = {2};
    auto farOut = Records(2);
    // 0xffffffff turns into 0 when 1 is added and into -1 as a signed int, so it catches a bounds
    // check that wraps; the index 2 above equals the count and catches one that is off by one.
    farOut[1].deps = {0xffffffffu};
    auto notHex = Records(2);
    notHex[1].name[5] = 'g';
    std::string hugeCount = WriteVersionInfo({}, 0, 0);
    hugeCount[7] = '\x7f';
    // The header takes 16 bytes and a record 41, so a cut at 16 + 41 + 20 ends inside the second
    // record.
    const std::vector<BadCase> cases = {
        {"empty", "", "truncated"},
        {"short header", good.substr(0, 15), "truncated"},
        {"short record table", good.substr(0, 16 + 41 + 20), "truncated"},
        {"short dependency table", good.substr(0, good.size() - 1), "truncated"},
        {"count beyond the data", hugeCount, "truncated"},
        {"duplicate name", WriteVersionInfo(dupes, 0, 0), "same key"},
        {"index equal to the count", WriteVersionInfo(outOfRange, 0, 0), "Out of range"},
        {"index far out", WriteVersionInfo(farOut, 0, 0), "Out of range"},
        {"name not hexadecimal", WriteVersionInfo(notHex, 0, 0), "hexadecimal"},
    };
    for (const BadCase& c : cases) {
        VersionInfo manifest;
        try {
            manifest.Setup(Bytes(c.data));
            ADD_FAILURE() << c.what << " parsed";
        } catch (const core::Exception& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << ": " << e.Message();
        }
        // Records read before the error must not stay: the good data set up below has the same
        // names, and a leftover could count as a duplicate.
        EXPECT_FALSE(manifest.IsLoaded()) << c.what;
        EXPECT_EQ(manifest.Count(), 0u) << c.what;
        EXPECT_EQ(manifest.GetResourceInfo(Md5(0)), nullptr) << c.what;
        // A retry on the same object with good data succeeds.
        manifest.Setup(Bytes(good));
        EXPECT_TRUE(manifest.IsLoaded()) << c.what;
        EXPECT_EQ(manifest.Count(), 2u) << c.what;
    }
}

// Tries 32 * 256 = 8192 names that differ from the base in at most one byte; upper-case digits
// count as valid too. The byte stays an int for isxdigit, since a signed char above 127 would turn
// negative, which isxdigit does not allow.
TEST(VersionInfoTest, NameCheckTakesExactlyTheHexDigitsAtEveryPosition) {
    for (int position = 0; position < 32; ++position) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string name = Md5(0x5eed);
            name[position] = char(byte);
            const bool hex = std::isxdigit(byte) != 0;
            EXPECT_EQ(IsMd5Name(name), hex) << "byte " << byte << " at " << position;
        }
    }
    EXPECT_FALSE(IsMd5Name(Md5(1).substr(1)));
    EXPECT_FALSE(IsMd5Name(Md5(1) + "0"));
}

TEST(VersionInfoTest, TrailingBytesAreIgnored) {
    VersionInfo manifest;
    manifest.Setup(Bytes(WriteVersionInfo(Records(2), 0, 0) + "extra"));
    EXPECT_EQ(manifest.Count(), 2u);
}

// The dependency name is read after the inner block has destroyed the manifest, so the copied map
// has to keep its names alive by itself. Clearing a second copy shows that the manifest does not
// share its map with callers.
TEST(VersionInfoTest, CopyInfosOutlivesTheManifestAndLeavesItIntact) {
    auto records = Records(2);
    records[0].deps = {1};
    VersionInfo::InfoMap copy;
    {
        VersionInfo manifest;
        manifest.Setup(Bytes(WriteVersionInfo(records, 0, 0)));
        copy = manifest.CopyInfos();
        VersionInfo::InfoMap cleared = manifest.CopyInfos();
        cleared.clear();
        EXPECT_NE(manifest.GetResourceInfo(Md5(1)), nullptr);
    }
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.at(Md5(0))->Deps.at(0), Md5(1));
}

}  // namespace
}  // namespace tarvix::resources
