/*
 * Builds resource trees from the sample folder or from tiny temp folders, writes them out and
 * reads them back through the runtime's own readers, so that writer and reader are held to one
 * format. A side file's text goes through ParseSideFile into LoadResourceTree, whose records feed
 * the package, table and server writers, which share one output root. The remaining cases feed
 * malformed side files and damaged manifests or indexes, and check what is refused, what survives
 * and which line or record the message names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mkres/Corrupt.hpp"
#include "mkres/Dump.hpp"
#include "mkres/Hashes.hpp"
#include "mkres/ResourceTree.hpp"
#include "mkres/SideFile.hpp"
#include "mkres/TreeOutputs.hpp"
#include "platform/core/Exception.hpp"
#include "platform/native/common/Easy.hpp"
#include "resources/TempDir.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/resources_layers.hpp"
#include "resources/tables/DataManager.hpp"

namespace tarvix::mkres {
namespace {

namespace fs = std::filesystem;
using resources::testing::Bytes;
using resources::testing::TempDir;

// The tables a test loads go with the layers' reset at its end.
class MkresTest : public support::LayerTest<resources::testing::ResourcesLayers> {};

// The source directory comes in as a compile-time macro, so the sample is found whatever the
// working directory is.
const fs::path kSample = fs::path(TARVIX_SOURCE_DIR) / "sample" / "resources";

// The side file lies inside the very folder it describes, so its own name is passed along with its
// parsed content.
ResourceTree SampleTree() {
    return LoadResourceTree(kSample, ParseSideFile(ReadWholeFile(kSample / "resources.txt")),
                            "resources.txt");
}

// Eight digits and the terminator fill the nine chars exactly. Padding matters to the dump: 0x1f
// becomes 0000001f.
std::string Hex(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// The dump text derived from the build's own records, independent of the parser.
std::string ExpectedDump(const ResourceTree& tree) {
    std::string out = "manifest records=" + std::to_string(tree.records.size()) +
                      " first=" + std::to_string(tree.firstEnd) + " bytes=" + std::to_string(tree.bytesEnd) +
                      "\n";
    for (std::size_t i = 0; i < tree.records.size(); ++i) {
        const auto& r = tree.records[i];
        // Records are ordered by list, so the index alone tells the list. With bytesEnd 2 and
        // firstEnd 3, records 0 and 1 are bytes, record 2 is first and record 3 is on neither;
        // bytes is asked first because index 0 also lies below firstEnd.
        const char* list = i < tree.bytesEnd ? "bytes" : i < tree.firstEnd ? "first" : "-";
        out += std::to_string(i) + " " + r.name + " crc=" + Hex(r.crc) + " size=" + std::to_string(r.size) +
               " list=" + list + " deps=";
        // Dependencies print as record indices with a comma before all but the first, such as
        // deps=1,4; a record without any ends in a bare deps=.
        for (std::size_t d = 0; d < r.deps.size(); ++d) out += (d ? "," : "") + std::to_string(r.deps[d]);
        out += "\n";
    }
    return out;
}

TEST_F(MkresTest, SampleTreeReadsBackEqualToItsDump) {
    TempDir out;
    const ResourceTree tree = SampleTree();
    // The three writers fill different subfolders of the same root; the checks below read from
    // streaming, app and server.
    WritePackageFolder(tree, out.path());
    WriteTables(tree, out.path());
    WriteServerTree(tree, out.path(), "Linux");

    const std::string manifest = ReadWholeFile(out.path() / "streaming/Pkg/VersionInfo");
    EXPECT_EQ(DumpManifest(Bytes(manifest)), ExpectedDump(tree));
    resources::VersionInfo info;
    info.Setup(Bytes(manifest));
    // The manifest knows a file by the hash of its relative path, so lookups go through Md5Name
    // and not through the path itself.
    const std::string ui = Md5Name("bundles/ui.bundle"), common = Md5Name("bundles/common.bundle");
    // The sizes are asserted and not merely expected, because the next lines index into the lists.
    ASSERT_EQ(info.GetBytesDeps().size(), 5u);
    EXPECT_EQ(info.GetBytesDeps()[0]->Name, common);
    EXPECT_EQ(info.GetBytesDeps()[4]->Name, Md5Name("startup/idle_rewards.txt"));
    ASSERT_EQ(info.GetLoadDeps().size(), 1u);
    EXPECT_EQ(info.GetLoadDeps()[0]->Name, ui);
    EXPECT_EQ(*info.GetAllDependencies(ui), (std::vector<std::string_view>{common}));
    const std::string uiBytes = ReadWholeFile(kSample / "bundles/ui.bundle");
    EXPECT_EQ(info.GetResourceCRC(ui), Crc32(uiBytes)) << "the CRC of the file's bytes";

    resources::DiskInfo index;
    const std::string indexBytes = ReadWholeFile(out.path() / "streaming/Pkg/DiskInfo");
    index.Setup(Bytes(indexBytes));
    EXPECT_EQ(index.Infos().size(), 3u);
    // The index is asked for name and CRC together, so the CRC comes from the manifest; this ties
    // the two files to each other.
    EXPECT_TRUE(index.HasFile(common, info.GetResourceCRC(common)));
    EXPECT_FALSE(index.HasFile(ui, info.GetResourceCRC(ui))) << "not packaged";
    EXPECT_EQ(ReadWholeFile(out.path() / "streaming/Pkg" / (common + ".bkg")),
              ReadWholeFile(kSample / "bundles/common.bundle"));

    char crc[9];
    // Unlike Hex, this does not pad: a CRC of 0x00ab12cd gives ab12cd, and the file name under
    // _Hash is spelled that way.
    std::snprintf(crc, sizeof crc, "%x", info.GetResourceCRC(ui));
    EXPECT_EQ(ReadWholeFile(out.path() / "server/_Linux" / ui), uiBytes);
    EXPECT_EQ(ReadWholeFile(out.path() / "server/_Linux/_Hash" / (ui + "_" + crc)), uiBytes);
    // The server's copy carries the version in its name and equals the packaged manifest byte for
    // byte.
    EXPECT_EQ(ReadWholeFile(out.path() / "server/_Linux/VersionInfo_1.0.0"), manifest);
    EXPECT_EQ(ReadWholeFile(out.path() / "server/Linux/ResVersion"), "|1.0.0");

    // The group names no file: its bytes list the members, and it depends on each of them.
    const std::string group = Md5Name("configs/oskim_ResourcesDownLoad");
    const std::string table = "configs/oskim_ResourcesDownLoad/PreMiniDownloadAndroid.csv";
    EXPECT_EQ(ReadWholeFile(out.path() / "server/_Linux" / group), table + "\n");
    EXPECT_EQ(*info.GetAllDependencies(group), (std::vector<std::string_view>{Md5Name(table)}));
    EXPECT_EQ(ReadWholeFile(out.path() / "app" / Md5Name(table)), ReadWholeFile(kSample / table));
}

TEST_F(MkresTest, PackagedLevelGlobalTableFillsTheProvider) {
    TempDir out;
    const ResourceTree tree = SampleTree();
    WritePackageFolder(tree, out.path());
    WriteTables(tree, out.path());
    // The path must be set before LoadInitCsv, which reads the tables from below it. The provider
    // is global, so the fixture's reset has to clear what this test loads.
    ASSERT_EQ(native::Easy::SetAPKPath((out.path() / "app").string()), 1);
    resources::DataManager::LoadInitCsv();
    const auto& provider = resources::DataManager::globalDataProvider();
    ASSERT_NE(provider.GetLevelGlobalInfo("MaxHeroLevel"), nullptr);
    // Each row is read through the field that fits its kind of value: integer, double, string or
    // boolean.
    EXPECT_EQ(provider.GetLevelGlobalInfo("MaxHeroLevel")->IntegerValue, 120);
    EXPECT_DOUBLE_EQ(provider.GetLevelGlobalInfo("IdleRewardRate")->DoubleValue, 1.5);
    EXPECT_EQ(provider.GetLevelGlobalInfo("WelcomeText")->StringValue, "Welcome, hero!");
    EXPECT_TRUE(provider.GetLevelGlobalInfo("OfflineRewards")->BooleanValue);
    // The one download entry is the ui bundle, which the test above finds missing from the package
    // index.
    EXPECT_EQ(provider.DownloadInfos, (std::vector<std::string>{Md5Name("bundles/ui.bundle")}));
}

TEST_F(MkresTest, BadSideFilesAreRefused) {
    TempDir src;
    resources::testing::WriteFileBytes(src.file("a.txt"), "a");
    // In order: a missing file, a file on both lists, an unknown dependency, a pack of something
    // absent, an unknown statement, a group named like a file, a group with a missing member, a
    // group without members, and a group defined twice.
    const std::vector<std::string> bad = {"bytes missing.txt",
                                          "bytes a.txt\nfirst a.txt",
                                          "dep a.txt b.txt",
                                          "pack nothing",
                                          "frobnicate a.txt",
                                          "group a.txt a.txt",
                                          "group g missing.txt",
                                          "group g",
                                          "group g a.txt\ngroup g a.txt"};
    // Parsing and loading sit in one expression, so a statement may be refused at either stage.
    for (const std::string& text : bad)
        EXPECT_THROW(LoadResourceTree(src.path(), ParseSideFile(text), "resources.txt"), core::Exception)
            << text;
    // The same folder loads with an empty side file, which shows that the refusals above come from
    // the texts and not from the folder.
    const ResourceTree tree = LoadResourceTree(src.path(), SideFile{}, "resources.txt");
    EXPECT_EQ(tree.files.size(), 1u);
}

TEST_F(MkresTest, SideFileErrorsNameTheLineOfTheStatement) {
    TempDir src;
    resources::testing::WriteFileBytes(src.file("a.txt"), "a");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"version 1\nbytes missing.txt", "side file line 2: the side file names missing.txt"},
        {"bytes a.txt\n# a comment\nfirst a.txt", "side file line 3: the side file lists a.txt twice"},
        {"\ndep a.txt b.txt", "side file line 2: a.txt depends on b.txt"},
        {"dep b.txt a.txt", "side file line 1: the side file gives dependencies of b.txt"},
        {"pack a.txt\npack nothing", "side file line 2: the side file packs nothing"},
        {"group a.txt a.txt", "side file line 1: the group a.txt has the name of a file"},
        {"version 2\ngroup g missing.txt", "side file line 2: g depends on missing.txt"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            LoadResourceTree(src.path(), ParseSideFile(text), "resources.txt");
            // Reached only when nothing was thrown; without it an accepted text would pass
            // silently.
            ADD_FAILURE() << text << " was accepted";
        } catch (const core::Exception& failure) {
            // Only the start is compared, so a message may go on after the part given here.
            EXPECT_TRUE(failure.Message().starts_with(expected)) << failure.Message();
        }
    }
}

TEST_F(MkresTest, EveryDamagedFormIsRefused) {
    TempDir src;
    for (const char* name : {"a", "b", "c"}) resources::testing::WriteFileBytes(src.file(name), name);
    const ResourceTree tree =
        LoadResourceTree(src.path(), ParseSideFile("dep a b\nbytes a"), "resources.txt");
    TempDir out;
    WritePackageFolder(tree, out.path());
    std::string index;
    // The index is put together by hand with one entry for each of the three records, on whichever
    // list they are, so the damaged forms start from three good entries.
    for (const auto& r : tree.records) {
        auto rec = resources::EncodeDiskRecord(r.name, r.crc);
        index.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    const auto forms = DamagedForms(tree.manifest, index);
    ASSERT_EQ(forms.size(), 6u);
    for (const DamagedFile& form : forms) {
        // The prefix of the form's name picks the reader. A manifest is refused as a whole, while
        // a damaged index gives up the bad part and keeps the rest.
        if (form.name.starts_with("manifest_")) {
            resources::VersionInfo info;
            EXPECT_THROW(info.Setup(Bytes(form.bytes)), core::Exception) << form.name;
            // A failed Setup must not leave a half-read manifest that passes for a loaded one.
            EXPECT_FALSE(info.IsLoaded()) << form.name;
        } else {
            resources::DiskInfo read;
            read.Setup(Bytes(form.bytes));
            // A bad magic leaves one entry of the three; the other index forms still yield three.
            EXPECT_EQ(read.Infos().size(), form.name == "index_bad_magic" ? 1u : 3u) << form.name;
            TempDir dir;
            resources::testing::WriteFileBytes(dir.file("DiskInfo"), form.bytes);
            resources::DiskInfo writable;
            ASSERT_TRUE(writable.Setup(dir.file("DiskInfo")));
            writable.Destory();
            // Opening the index by path also cuts the damage off the file. An entry takes 40
            // bytes, so three entries leave 120 bytes and one leaves 40; the size is read after
            // Destory, when the index is done with the file.
            EXPECT_EQ(fs::file_size(dir.file("DiskInfo")), read.Infos().size() * 40) << form.name;
        }
    }
    WriteDamagedForms(forms, out.path() / "damaged");
    EXPECT_TRUE(fs::exists(out.path() / "damaged" / "manifest_name_not_hex"));
}

TEST_F(MkresTest, DumpNamesTheRecordOfADamagedManifest) {
    TempDir src;
    for (const char* name : {"a", "b", "c"}) resources::testing::WriteFileBytes(src.file(name), name);
    const ResourceTree tree =
        LoadResourceTree(src.path(), ParseSideFile("dep a b\nbytes a"), "resources.txt");
    std::string index;
    for (const auto& r : tree.records) {
        auto rec = resources::EncodeDiskRecord(r.name, r.crc);
        index.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    const std::string a = Md5Name("a");
    // Record 0 is a, because it is the one file on the bytes list. With three records the valid
    // indices are 0 to 2, so 3 is the first one out of range.
    const std::map<std::string, std::string> expected = {
        {"manifest_duplicate_name", "manifest record 1 (" + a + ") has the name of record 0: "},
        {"manifest_index_out_of_range", "manifest record 0 (" + a + ") depends on record 3 of 3: "},
        {"manifest_name_not_hex", "Manifest record 1 has a name that is not"},
    };
    for (const DamagedFile& form : DamagedForms(tree.manifest, index)) {
        const auto want = expected.find(form.name);
        // Forms without an entry in the map, such as those of the index, are not manifests this
        // test can dump.
        if (want == expected.end()) continue;
        try {
            DumpManifest(Bytes(form.bytes));
            ADD_FAILURE() << form.name << " was dumped";
        } catch (const core::Exception& failure) {
            EXPECT_NE(failure.Message().find(want->second), std::string::npos) << failure.Message();
        }
    }
}

}  // namespace
}  // namespace tarvix::mkres
