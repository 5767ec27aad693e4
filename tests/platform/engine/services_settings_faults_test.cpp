// Settings faults: recovered records written back at once, saves after the destroy callbacks, CR LF
// files, paths that are no regular file, a left-over temporary folder, bounded set-aside names, NaN,
// and the state left at each point where the writer can die.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cmath>

#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {

// Writes a setting when destroyed, as quit code in an OnDestroy does.
class SavesOnDestroy final : public ScriptBehaviour {
    TARVIX_OBJECT(SavesOnDestroy)

    void OnDestroy() override { SettingsStore::Shared().SetInt("closedCleanly", 1); }
};

TARVIX_DEFINE_ENGINE_TYPE(SavesOnDestroy, "Tests.SavesOnDestroy", ScriptBehaviour)

namespace {

using ::testing::HasSubstr;

const std::string kGood = "tarvix-settings 1\ni\ta\t1\ni\tb\t2\nend\t2\n";
const std::string kBad = "tarvix-settings 1\ni\ta\t1\nx\tb\t2\nend\t2\n";  // fault on line 3

class SettingsFaultTest : public ServicesTest {
protected:
    std::filesystem::path file = folder.Path() / "persistent" / "settings.tvs";
    std::filesystem::path temporary = folder.Path() / "persistent" / "settings.tvs.tmp";
};

// Each state the files can be left in when the writer dies, and what the next start must read.
struct KillPoint {
    const char* name;
    const char* settings;   // content of settings.tvs, null for none
    const char* temporary;  // content of settings.tvs.tmp, null for none
    int32_t a;              // value of "a" read at the next start
    bool asideKept;         // settings.tvs.bad holds the bad file
};

class KillPointTest : public SettingsFaultTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KillPointTest, TheNextStartReadsTheLastCompleteState) {
    const KillPoint& point = GetParam();
    std::filesystem::create_directories(file.parent_path());
    if (point.settings) folder.Write("persistent/settings.tvs", point.settings);
    if (point.temporary) folder.Write("persistent/settings.tvs.tmp", point.temporary);
    {
        SettingsStore first(file);  // dies right after opening: no Save
    }
    SettingsStore next(file);
    EXPECT_EQ(next.GetInt("a", -1), point.a);
    EXPECT_EQ(next.LoadError(), "");  // whatever was recovered was written back by the first open
    EXPECT_EQ(std::filesystem::exists(file.string() + ".bad"), point.asideKept);
    if (point.asideKept) {
        EXPECT_EQ(ReadWholeFile(file.string() + ".bad"), kBad);
    }
    next.SetInt("a", 9);
    EXPECT_TRUE(next.Save());
    EXPECT_EQ(SettingsStore(file).GetInt("a"), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Points, KillPointTest,
    ::testing::Values(KillPoint{"partialTemporary", kGood.c_str(), "tarvix-settings 1\ni\ta\t5", 1, false},
                      KillPoint{"afterTheSync", kGood.c_str(), "tarvix-settings 1\ni\ta\t5\nend\t1\n", 1,
                                false},
                      KillPoint{"afterTheRename", "tarvix-settings 1\ni\ta\t5\nend\t1\n", nullptr, 5, false},
                      KillPoint{"rightAfterOpeningABadFile", kBad.c_str(), nullptr, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFaultTest, CrLfFilesLoad) {
    folder.Write("persistent/settings.tvs", "tarvix-settings 1\r\ni\ta\t7\r\ns\tname\tx\\ry\r\nend\t2\r\n");
    SettingsStore store(file);
    EXPECT_EQ(store.LoadError(), "");
    EXPECT_EQ(store.GetInt("a"), 7);
    EXPECT_EQ(store.GetString("name"), "x\ry");
}

TEST_F(SettingsFaultTest, PathsThatAreNoRegularFileAreSetAsideWithoutBlocking) {
    std::filesystem::create_directories(file.parent_path());
    for (bool fifo : {true, false}) {
        if (fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directories(file);
        }
        SettingsStore store(file);  // a FIFO would block an open for reading
        EXPECT_THAT(store.LoadError(), HasSubstr("is not a regular file"));
        store.SetInt("a", 3);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(file).GetInt("a"), 3);
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_TRUE(std::filesystem::is_directory(file.string() + ".bad2"));
}

TEST_F(SettingsFaultTest, ALeftOverTemporaryFolderDoesNotStopSaves) {
    std::filesystem::create_directories(temporary / "inside");
    SettingsStore store(file);
    store.SetInt("a", 4);
    EXPECT_TRUE(store.Save());
    store.SetInt("a", 5);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(file).GetInt("a"), 5);
    EXPECT_TRUE(std::filesystem::is_directory(temporary / "inside"));
}

TEST_F(SettingsFaultTest, SetAsideNameSearchIsBounded) {
    // Too long for the file system: no name can be checked, and the search must end.
    std::filesystem::path longFile = folder.Path() / (std::string(300, 'n') + ".tvs");
    SettingsStore store(longFile);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    folder.Write("persistent/settings.tvs", kBad);
    for (int i = 1; i <= 1000; ++i)
        folder.Write("persistent/settings.tvs.bad" + (i == 1 ? "" : std::to_string(i)), "x");
    SettingsStore crowded(file);
    EXPECT_THAT(crowded.LoadError(), HasSubstr("no free name"));
    crowded.SetInt("c", 1);
    EXPECT_FALSE(crowded.Save());  // the bad file is never overwritten
    EXPECT_EQ(ReadWholeFile(file), kBad);
}

TEST_F(SettingsFaultTest, EveryNaNIsWrittenAsDocumented) {
    SettingsStore store(file);
    store.SetFloat("plain", std::nanf(""));
    store.SetFloat("negative", -std::nanf(""));
    ASSERT_TRUE(store.Save());
    std::string text = ReadWholeFile(file);
    EXPECT_THAT(text, HasSubstr("f\tnegative\tnan\n"));
    EXPECT_THAT(text, HasSubstr("f\tplain\tnan\n"));
    EXPECT_TRUE(std::isnan(SettingsStore(file).GetFloat("negative")));
}

TEST_F(SettingsFaultTest, SettingsWrittenInOnDestroyAreSavedAtShutdown) {
    core::MakeRef<GameObject>("quitter")->AddComponent<SavesOnDestroy>();
    EXPECT_TRUE(FrameLoop::Shutdown());
    Application::SetRoot(folder.Path());
    EXPECT_EQ(SettingsStore(file).GetInt("closedCleanly"), 1);
}

}  // namespace
}  // namespace tarvix::engine::test
