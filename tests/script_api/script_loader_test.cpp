// Script names in the package, development search paths from "ls.txt", and the lookup on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/native/common/Easy.hpp"
#include "script_api/host/ScriptLoader.hpp"

namespace tarvix::script_api {
namespace {

namespace fs = std::filesystem;

// Builds a temporary package folder and work folders, then checks how a script name becomes a path
// and which bytes the loader returns. In package mode a name is turned into a path under script/
// and looked up by the MD5 of that path; in development mode the search patterns are tried on disk
// in order. The package folder is set for the whole process, so SetUp points it at the current
// test's own folder.
class ScriptLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs out of each other's files.
        root = fs::temp_directory_path() / (std::string("tarvix_loader_") + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "app");
        ASSERT_EQ(native::Easy::SetAPKPath((root / "app").string()), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The marker for a missing script differs from the empty string that an empty script would
    // give.
    static std::string text(const std::optional<std::vector<uint8_t>>& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
    }

    fs::path root;
    ScriptLoader loader;
};

TEST_F(ScriptLoading, PackageNamesKeepTheNameAsWritten) {
    struct Case {
        const char* requested;
        const char* plainPath;
    };
    // Dots are kept and not turned into slashes: ui.login becomes script/ui.login.lua. The ending
    // .lua is added only where it is missing.
    for (const Case& c : std::initializer_list<Case>{
             {"Main.lua", "script/Main.lua"},
             {"ui.login", "script/ui.login.lua"},
             {"logic.battle", "script/logic.battle.lua"},
             {"a/b", "script/a/b.lua"},
         }) {
        EXPECT_EQ(ScriptLoader::PackageName(c.requested), c.plainPath);
        // The file's content is the requested name, so the text read back shows which file was
        // found.
        write(root / "app" / native::Easy::MD5String(c.plainPath), c.requested);
        EXPECT_EQ(text(loader.LoaderDelegate(c.requested)), c.requested);
    }
    EXPECT_EQ(text(loader.LoaderDelegate("missing")), "(none)");
}

TEST_F(ScriptLoading, SearchPathsFromTheDevelopmentFile) {
    struct Case {
        const char* lsText;
        const char* firstPattern;
    };
    // Backslashes become slashes, the folder is lower-cased, and a closing ?.lua or line end is
    // cut off: Lua\?.lua gives lua/, and /w/ + lua/ + Game/?.lua is the first pattern. An empty
    // text leaves the work folder itself.
    for (const Case& c : std::initializer_list<Case>{
             {"Lua\\?.lua", "/w/lua/Game/?.lua"},
             {"Lua\\?.lua\r\n", "/w/lua/Game/?.lua"},
             {"Scripts/", "/w/scripts/Game/?.lua"},
             {"?.lua", "/w/Game/?.lua"},
             {"", "/w/Game/?.lua"},
         }) {
        // A new loader for each case, so the four patterns counted come from this text alone.
        ScriptLoader fresh;
        fresh.setUpDevelopment("/w/", c.lsText);
        ASSERT_EQ(fresh.searchPaths.size(), 4u) << c.lsText;
        EXPECT_EQ(fresh.searchPaths[0], c.firstPattern) << c.lsText;
    }
    loader.setUpDevelopment("/w/", "Lua\\?.lua");
    // The order is part of the check, since the first pattern with a matching file wins.
    EXPECT_EQ(loader.searchPaths,
              (std::vector<std::string>{"/w/lua/Game/?.lua", "/w/lua/Tarvix/?.lua",
                                        "/w/lua/Game/Client/?.lua", "/w/lua/Game/ClientCommon/?.lua"}));
}

TEST_F(ScriptLoading, ToPackagePath) {
    // A slash is added before the pattern only when the folder lacks one, and an empty folder gets
    // none, which would make the path absolute.
    EXPECT_EQ(ScriptLoader::ToPackagePath("a\\b"), "a/b/?.lua");
    EXPECT_EQ(ScriptLoader::ToPackagePath("a/"), "a/?.lua");
    EXPECT_EQ(ScriptLoader::ToPackagePath(""), "?.lua");
}

TEST_F(ScriptLoading, FindFileTriesThePatternsInOrder) {
    write(root / "y" / "a.lua", "from y");
    // The folder x is never created, so the search has to go on to y.
    loader.AddSearchPath((root / "x").string());
    loader.AddSearchPath((root / "y").string());
    EXPECT_EQ(loader.FindFile("a.lua"), (root / "y" / "a.lua").string());
    EXPECT_EQ(loader.FindFile("a"), (root / "y" / "a.lua").string());
    // An empty name gives an empty path, not the null result of a failed search; the loader below
    // still reports no script for it.
    EXPECT_EQ(loader.FindFile(""), "");
    // An absolute name skips the patterns and comes back without a look at the disk; nothing was
    // written under /abs.
    EXPECT_EQ(loader.FindFile("/abs/b"), "/abs/b.lua");
    EXPECT_EQ(loader.FindFile("/abs/b.lua"), "/abs/b.lua");
    EXPECT_EQ(loader.FindFile("none"), std::nullopt);

    // Switches the loader from the package to the search paths.
    loader.fromZip = false;
    EXPECT_EQ(text(loader.LoaderDelegate("a")), "from y");
    EXPECT_EQ(text(loader.LoaderDelegate("none")), "(none)");
    EXPECT_EQ(text(loader.LoaderDelegate("")), "(none)");
}

TEST_F(ScriptLoading, TheDevelopmentFileCountsOnlyInDevelopmentBuilds) {
    write(root / "work" / "ls.txt", "Lua/?.lua");
    // The folder is written in lower case because the "Lua" from ls.txt is lower-cased; on a
    // case-sensitive disk another spelling would not be found.
    write(root / "work" / "lua" / "Game" / "Main.lua", "on disk");
    write(root / "app" / native::Easy::MD5String("script/Main.lua"), "in package");
    // Both places now hold a Main.lua with different text, so the text loaded below shows which
    // mode was chosen.
    const bool fromZip = loader.chooseMode(root / "work");
    EXPECT_EQ(fromZip, !ScriptLoader::kDevelopmentBuild);
    EXPECT_EQ(text(loader.LoaderDelegate("Main.lua")),
              ScriptLoader::kDevelopmentBuild ? "on disk" : "in package");

    ScriptLoader withoutFile;
    // ls.txt lies in the work folder, not in root, so the package is chosen in any build and no
    // patterns are added.
    EXPECT_TRUE(withoutFile.chooseMode(root));
    EXPECT_TRUE(withoutFile.searchPaths.empty());
}

}  // namespace
}  // namespace tarvix::script_api
