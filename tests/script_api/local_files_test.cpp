// The scripts' local files and folders: CR LF storage, reopen, the refused names.
#include "api_fixture.hpp"

namespace tarvix::script_api {
namespace {

using LocalFileFunctions = testing::ApiFixture;

// Drives the local file functions from script and checks the results both through the script's own
// reads and directly in the persistent folder. A name has to be opened before saves to it have an
// effect, and closing it ends that. The tests then turn to names that are missing, are folders or
// lead outside the persistent folder, and to creating and listing folders.
TEST_F(LocalFileFunctions, CrLfPairsAreStoredInsideOneLine) {
    ASSERT_TRUE(script(R"(
        GlobalExport.OpenLocalFile('log.txt')
        GlobalExport.SaveDataToLocal('log.txt', 'a\r\nb\r\nc')
        GlobalExport.SaveDataToLocal('log.txt', 'two\nlines')
        GlobalExport.SaveDataToLocal('log.txt', '')
        GlobalExport.SaveDataToLocal('other.txt', 'never opened'))"));
    // A CR LF pair is stored as %0d%0a, so the first text stays one line, while a lone LF is
    // written as it is and splits the second text in two. The empty text adds no line. The file is
    // still open here, so saves must reach the disk without a close.
    EXPECT_EQ(readFile(persistent() / "log.txt"), "a%0d%0ab%0d%0ac\ntwo\nlines\n");
    EXPECT_FALSE(std::filesystem::exists(persistent() / "other.txt"));
    // Three lines come back from two non-empty saves, and the stored pairs are turned back into CR
    // LF.
    expectCases({
        {"local t = GlobalExport.LoadDataFromLocal('log.txt') return #t", "3"},
        {"return GlobalExport.LoadDataFromLocal('log.txt')[1] == 'a\\r\\nb\\r\\nc'", "true"},
        {"return GlobalExport.LoadDataFromLocal('log.txt')[3]", "lines"},
        {"return select('#', GlobalExport.LoadDataFromLocal('missing.txt'))", "0"},
    });
}

TEST_F(LocalFileFunctions, ReopeningKeepsTheFirstWriterAndCloseEndsIt) {
    // The second open must not empty the file, or 'one' would be lost. The save after the close is
    // dropped without an error.
    ASSERT_TRUE(script(R"(
        GlobalExport.OpenLocalFile('f')
        GlobalExport.SaveDataToLocal('f', 'one')
        GlobalExport.OpenLocalFile('f')
        GlobalExport.SaveDataToLocal('f', 'two')
        GlobalExport.CloseLocalFile('f')
        GlobalExport.SaveDataToLocal('f', 'after close'))"));
    EXPECT_EQ(readFile(persistent() / "f"), "one\ntwo\n");
    // Opening again starts a new file.
    ASSERT_TRUE(script("GlobalExport.OpenLocalFile('f') GlobalExport.SaveDataToLocal('f', 'new')"));
    EXPECT_EQ(readFile(persistent() / "f"), "new\n");
    // Closes the writer that is still open from the script above, so the next save has no open
    // file to go to.
    LocalFiles::CloseAll();
    ASSERT_TRUE(
        script("GlobalExport.SaveDataToLocal('f', 'closed at quit') GlobalExport.DeleteLocalFile('f')"));
    EXPECT_FALSE(std::filesystem::exists(persistent() / "f"));
}

TEST_F(LocalFileFunctions, MissingEmptyAndFolderNames) {
    std::ofstream(persistent() / "empty.txt").close();
    std::filesystem::create_directories(persistent() / "folder");
    std::filesystem::create_directories(persistent() / "full" / "inner");
    // An empty file loads as an empty table, a missing one as no value at all. A folder's name
    // makes opening fail with an error, whereas loading and deleting it quietly do nothing.
    expectCases({
        {"return select('#', GlobalExport.DeleteLocalFile('missing.txt'))", "0"},
        {"local t = GlobalExport.LoadDataFromLocal('empty.txt') return type(t) .. #t", "table0"},
        {"return GlobalExport.OpenLocalFile('folder')",
         "error: IOException: the local file 'folder' cannot be created"},
        {"return GlobalExport.OpenLocalFile('full')",
         "error: IOException: the local file 'full' cannot be created"},
        {"return select('#', GlobalExport.LoadDataFromLocal('folder'))", "0"},
        {"return select('#', GlobalExport.DeleteLocalFile('folder'))", "0"},
    });
    // Neither the failed open nor the delete may remove a folder, even an empty one.
    EXPECT_TRUE(std::filesystem::is_directory(persistent() / "folder"));
    EXPECT_TRUE(std::filesystem::is_directory(persistent() / "full" / "inner"));
}

TEST_F(LocalFileFunctions, NamesThatLeaveTheFolderAreRefused) {
    std::filesystem::create_directories(root / "outside");
    // The link lies inside the folder but leads out of it, so checking a name for ".." alone would
    // let link/secret through.
    std::filesystem::create_symlink(root / "outside", persistent() / "link");
    std::ofstream(root / "outside" / "secret") << "kept";
    // The names pass through two levels of escapes: four backslashes here are two in the Lua
    // source and one in the name itself.
    const std::vector<std::string> names{"../escape", "a/../../escape", "..\\\\escape", "/tmp/escape",
                                         "C:escape",  "link/secret",    "link"};
    for (const char* call : {"GlobalExport.OpenLocalFile", "GlobalExport.LoadDataFromLocal",
                             "GlobalExport.DeleteLocalFile", "Export2Lua.CreateDir", "Export2Lua.GetDirFile"})
        for (const std::string& name : names) {
            // Each of the five functions must refuse each name, including those that only read or
            // list.
            const std::string snippet = std::string("return ") + call + "('" + name + "')";
            EXPECT_THAT(run(snippet), ::testing::HasSubstr("is refused")) << snippet;
        }
    // The global functions see every byte of a name; the bridge gives members the text up to a NUL.
    EXPECT_THAT(run("return GlobalExport.OpenLocalFile('nul\\0byte')"),
                ::testing::HasSubstr("NUL character"));
    // Opening empties an existing file and deleting removes it, so unchanged content shows that
    // neither reached the file behind the link.
    EXPECT_EQ(readFile(root / "outside" / "secret"), "kept");
    EXPECT_FALSE(std::filesystem::exists(root / "escape"));
    // Dots inside a name are no parent part.
    expectCases(
        {{"GlobalExport.OpenLocalFile('..a..') GlobalExport.SaveDataToLocal('..a..', 'x') "
          "return GlobalExport.LoadDataFromLocal('..a..')[1]",
          "x"}});
}

TEST_F(LocalFileFunctions, FoldersAndTheirFiles) {
    // A missing folder lists as empty, and creating a folder twice is no error. The folder d holds
    // just the folder e at first, which is not counted as a file. A listed file appears by its
    // bare name, without d/.
    expectCases({
        {"return Export2Lua.GetDirFile('none').Count", "0"},
        {"Export2Lua.CreateDir('d/e') Export2Lua.CreateDir('d/e') return Export2Lua.GetDirFile('d').Count",
         "0"},
        {"GlobalExport.OpenLocalFile('d/x.txt') return Export2Lua.GetDirFile('d'):getItem(0)", "x.txt"},
    });
    // A plain file stands where the parent folder would have to be, so the folder below it cannot
    // be made.
    std::ofstream(persistent() / "blocker") << "a file";
    EXPECT_THAT(run("Export2Lua.CreateDir('blocker/sub')"), ::testing::HasSubstr("IOException: CreateDir"));
}

}  // namespace
}  // namespace tarvix::script_api
