/*
 * Checks that settings survive being saved, reopened, interrupted and damaged. A SettingsStore
 * reads its file when it is constructed, setters and deletions change only the values in memory,
 * and Save puts them on disk. The tests therefore open a second store on the same path to see what
 * was really written. A damaged file is copied or moved to a ".bad" name at opening, and the
 * records before the fault stay usable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/engine/Application.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kHeader = "tarvix-settings 1\n";

class SettingsStoreTest : public ServicesTest {
protected:
    // Initialised from the fixture's folder, which exists already because base classes are
    // constructed first. It is also the file the shared store uses under the fixture's root, which
    // the last test relies on.
    std::filesystem::path file = folder.Path() / "persistent" / "settings.tvs";
};

TEST_F(SettingsStoreTest, KeepsEveryKindOfValueAcrossReopen) {
    // A tab separates the fields of a record and a line end closes it, so these characters must be
    // escaped on disk. The string serves below as a value and as a key, because both need it.
    const std::string awkward = "tab\there \"quoted\" back\\slash\r\nline 中文";
    {
        SettingsStore store(file);
        EXPECT_EQ(store.LoadError(), "");
        store.SetInt("FirstActive", 1);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetFloat("volume", 0.1f);
        // This lies below the smallest normal float, about 1.18e-38, and is compared exactly after
        // reopening, so the text form must keep enough digits and accept subnormal values.
        store.SetFloat("tiny", 1e-38f);
        store.SetString("Ri1234", awkward);
        store.SetString(awkward, "key with every escape");
        store.SetString("", "empty key");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.LoadError(), "");
    EXPECT_EQ(reopened.GetInt("FirstActive"), 1);
    EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(reopened.GetString("Ri1234"), awkward);
    EXPECT_EQ(reopened.GetString(awkward), "key with every escape");
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_TRUE(reopened.HasKey("empty"));
    // A stored empty string is a value and wins over the default; only a missing key or another
    // kind yields the default.
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
}

TEST_F(SettingsStoreTest, GettersAnswerTheirDefaultForMissingKeysAndOtherKinds) {
    SettingsStore store(file);
    store.SetInt("level", 7);
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    // No conversion takes place: the integer 7 is not read as 7.0, and the caller's 2.5 comes
    // back.
    EXPECT_EQ(store.GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    store.SetString("level", "seven");  // another kind replaces the value
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "seven");
}

TEST_F(SettingsStoreTest, DeletionsLastOnlyOnceSaved) {
    {
        SettingsStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
        store.DeleteAll();  // not saved: the crash or quit that follows keeps b and c
        EXPECT_FALSE(store.HasKey("b"));
    }
    SettingsStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
    EXPECT_EQ(reopened.GetInt("c"), 3);
    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Save());
    EXPECT_FALSE(SettingsStore(file).HasKey("b"));
}

// A child process saves in an endless loop until it is killed, and the parent then checks that the
// file holds one complete save. The result must hold wherever in a save the kill lands.
TEST_F(SettingsStoreTest, KilledWriterLeavesTheLastSavedStateIntact) {
    {
        SettingsStore store(file);
        store.SetString("kept", "from before");
        ASSERT_TRUE(store.Save());
    }
    // The child sends one byte through this pipe after its first save, and the parent blocks on
    // it. Without that, the kill could come before any round was saved and the check for round 1
    // or later would fail.
    int firstSaveDone[2];
    ASSERT_EQ(pipe(firstSaveDone), 0);
    // A large value lengthens each save and so raises the chance that the kill falls inside one.
    const std::string payload(256 * 1024, 'x');
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    // The child must never leave this block, or it would go on running the parent's test and its
    // cleanup. The loop has no end, and the one exit is _exit, which skips destructors and exit
    // handlers.
    if (writer == 0) {
        SettingsStore store(file);
        for (int32_t round = 1;; ++round) {
            store.SetInt("round", round);
            store.SetString("payload", payload + std::to_string(round));
            store.Save();
            if (round == 1 && write(firstSaveDone[1], "1", 1) != 1) _exit(1);
        }
    }
    char signal = 0;
    ASSERT_EQ(read(firstSaveDone[0], &signal, 1), 1);
    kill(writer, SIGKILL);  // most likely in the middle of a later save
    int status = 0;
    // Waiting until the child is gone ensures that nothing writes to the file while it is reopened
    // below.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    close(firstSaveDone[0]);
    close(firstSaveDone[1]);

    SettingsStore reopened(file);
    EXPECT_EQ(reopened.LoadError(), "");
    int32_t round = reopened.GetInt("round", -1);
    EXPECT_GE(round, 1);
    // Each round sets both values before saving, so round 7 must come with a payload ending in 7.
    // A mixture of two saves would break the match.
    EXPECT_EQ(reopened.GetString("payload"), payload + std::to_string(round));  // one whole save
    EXPECT_EQ(reopened.GetString("kept"), "from before");
}

TEST_F(SettingsStoreTest, TornTemporaryFileOfAnInterruptedSaveIsIgnored) {
    {
        SettingsStore store(file);
        store.SetInt("gold", 100);
        ASSERT_TRUE(store.Save());
    }
    // The torn file claims 999 for "gold", so reading 100 below proves that its contents were not
    // used, not even the record that is whole. The next Save leaves no temporary file behind.
    folder.Write("persistent/settings.tvs.tmp", std::string(kHeader) + "i\tgold\t999\ni\tgo");
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.LoadError(), "");
    EXPECT_EQ(reopened.GetInt("gold"), 100);
    reopened.SetInt("gold", 101);
    ASSERT_TRUE(reopened.Save());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "persistent/settings.tvs.tmp"));
    EXPECT_EQ(SettingsStore(file).GetInt("gold"), 101);
}

struct CorruptCase {
    std::string contents;
    std::string position;  // "line:column: message start"
    // The records use the keys "a" and "b" in that order, so 1 means that "a" alone is kept and 2
    // means both.
    size_t recovered;      // records read before the fault
};

class CorruptSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSettingsTest, NamesTheFaultKeepsTheFileAsideAndTheRecordsBeforeIt) {
    const CorruptCase& bad = GetParam();
    folder.Write("persistent/settings.tvs", bad.contents);
    LogRecorder log;
    SettingsStore store(file);
    EXPECT_THAT(store.LoadError(), HasSubstr(file.string() + ":" + bad.position));
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogType::Error)[0], store.LoadError());

    std::filesystem::path aside = file.string() + ".bad";
    EXPECT_EQ(ReadWholeFile(aside), bad.contents);
    EXPECT_EQ(store.HasKey("a"), bad.recovered >= 1);
    EXPECT_EQ(store.HasKey("b"), bad.recovered >= 2);

    // Saving replaces the damaged file with the recovered records, after which it opens without an
    // error. The copy set aside must stay byte for byte as it was.
    ASSERT_TRUE(store.Save());
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.LoadError(), "");
    EXPECT_EQ(reopened.HasKey("a"), bad.recovered >= 1);
    EXPECT_EQ(ReadWholeFile(aside), bad.contents);
}

// Columns start at 1 and a tab counts as one character. In "i\ta\t1x" the value begins at column
// 5, and in "s\ta\tbad\\q" the backslash is at column 8. A fault of something missing points just
// past the text, as 3:6 does after the five characters of "end\t1".
INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptSettingsTest,
    ::testing::Values(
        CorruptCase{"", "1:1: the file is empty", 0},
        CorruptCase{"not settings\n", "1:1: expected the header 'tarvix-settings 1'", 0},
        CorruptCase{std::string(kHeader) + "i\ta\t12\nx\tb\t1\nend\t2\n", "3:1: unknown record kind 'x'", 1},
        CorruptCase{std::string(kHeader) + "i\ta\t1x\nend\t1\n", "2:5: bad integer '1x'", 0},
        CorruptCase{std::string(kHeader) + "i\ta\t99999999999\nend\t1\n", "2:5: bad integer", 0},
        CorruptCase{std::string(kHeader) + "f\ta\tpi\nend\t1\n", "2:5: bad float 'pi'", 0},
        CorruptCase{std::string(kHeader) + "s\ta\tbad\\q\nend\t1\n", "2:8: bad escape", 0},
        CorruptCase{std::string(kHeader) + "i\ta\t1\ni\ta\t2\nend\t2\n", "3:3: the key 'a' appears twice", 1},
        CorruptCase{std::string(kHeader) + "i\ta\n", "2:4: expected a kind, a key and a value", 0},
        CorruptCase{std::string(kHeader) + "i\ta\t1\ni\tb\t2\n", "4:1: the 'end' record is missing", 2},
        CorruptCase{std::string(kHeader) + "i\ta\t1\nend\t1", "3:6: the line has no line end", 1},
        CorruptCase{std::string(kHeader) + "i\ta\t1\nend\t2\n", "3:5: the 'end' record counts 2 records", 1},
        CorruptCase{std::string(kHeader) + "i\ta\t1\nend\t1\ni\tb\t2\n", "4:1: text after the 'end' record",
                    1}));

TEST_F(SettingsStoreTest, ASecondCorruptFileDoesNotReplaceTheFirstOneKeptAside) {
    folder.Write("persistent/settings.tvs", "first bad\n");
    // A temporary store, gone at once: opening it is enough to set the bad file aside. The braces
    // matter, since with parentheses the statement would declare a variable named file.
    SettingsStore{file};
    folder.Write("persistent/settings.tvs", "second bad\n");
    SettingsStore store(file);
    EXPECT_THAT(store.LoadError(), HasSubstr("settings.tvs.bad2"));
    EXPECT_EQ(ReadWholeFile(file.string() + ".bad"), "first bad\n");
    EXPECT_EQ(ReadWholeFile(file.string() + ".bad2"), "second bad\n");
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheValuesAndReportsIt) {
    // A regular file stands where the parent folder is needed, so the folder cannot be created and
    // the save must fail.
    folder.Write("blocked", "a file where the folder should be");
    SettingsStore store(folder.Path() / "blocked" / "settings.tvs");
    store.SetInt("a", 1);
    // Created after the store was opened, so the count below covers only what Save logs.
    LogRecorder log;
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogType::Error)[0], HasSubstr("settings not saved"));
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, SharedStoreLivesInThePersistentFolderAndFollowsIt) {
    SettingsStore::Shared().SetInt("gold", 5);
    EXPECT_EQ(SettingsStore::Shared().File(),
              std::filesystem::path(Application::PersistentDataPath()) / "settings.tvs");
    TempFolder other;
    Application::SetRoot(other.Path());  // the old store is saved before the new one opens
    EXPECT_FALSE(SettingsStore::Shared().HasKey("gold"));
    // Nothing called SaveShared for "gold"; changing the root alone wrote it to the old folder.
    EXPECT_EQ(SettingsStore(file).GetInt("gold"), 5);
    SettingsStore::Shared().SetInt("silver", 6);
    EXPECT_TRUE(SettingsStore::SaveShared());
    EXPECT_EQ(SettingsStore(other.Path() / "persistent" / "settings.tvs").GetInt("silver"), 6);
}

}  // namespace
}  // namespace tarvix::engine::test
