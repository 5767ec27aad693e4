// Script state chunks: results, compile and run failures, byte-order marks, files and the loaders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ChunkTest = testing::StateFixture<>;

// Runs script text through the state's entry points, as strings, byte buffers and files, and
// checks what comes back, what is thrown and what is logged. Compile errors and loader failures
// reach the native caller as exceptions, while run failures give a null result and one error
// entry. Many tests also check that the Lua stack is empty afterwards. The file tests replace the
// static loader hook with one that reads a temporary folder, so files must be written before a
// snippet asks for them.
const std::string bom = "\xEF\xBB\xBF";

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(ChunkTest, ResultsComeBackAsNullOneValueOrAnArray) {
    EXPECT_TRUE(state->doString("local x = 1").IsNull());
    EXPECT_EQ(state->doString("return 'one'").Text(), "one");
    // Several results arrive as one array object, and Lua numbers in it are read as double.
    core::Var many = state->doString("return 1, 'two', true");
    auto* array = dynamic_cast<core::ArrayBase*>(many.AsObject());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->Length(), 3);
    EXPECT_EQ(array->GetValue(0).Get<double>(), 1);
    EXPECT_EQ(array->GetValue(1).Text(), "two");
    EXPECT_EQ(array->GetValue(2).Get<bool>(), true);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ChunkTest, CompileFailureThrowsAndRunFailureReportsOnce) {
    EXPECT_THROW(state->doString("return +", "broken"), core::Exception);
    // Checked before the second chunk runs, so the single entry counted below can only come from
    // the run failure.
    EXPECT_TRUE(logged(Logger::Level::Error).empty());

    EXPECT_TRUE(state->doString("local secret = 42 error('run failure')", "failing").IsNull());
    std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("run failure"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
    EXPECT_NE(errors[0].find("- stack"), std::string::npos);
    // The report lists the local variables of the failing chunk with their values, so `secret`
    // shows up as an indented line.
    EXPECT_NE(errors[0].find("    secret=42\n"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ChunkTest, AnErrorValueThatIsNoTextIsReportedByItsTextForm) {
    struct Case {
        const char* chunk;
        const char* reportStart;
    };
    // The table row compares only the start, because an address follows. When `__tostring` itself
    // fails, a fixed text stands in and the report is still written. Level 0 in `error(7, 0)`
    // leaves out the position that Lua 5.1 would otherwise put before the number.
    for (const Case& c : std::initializer_list<Case>{
             {"error({code = 7})", "table: "},
             {"error(nil)", "nil\nstack traceback"},
             {"error(setmetatable({}, {__tostring = function() return 'code seven' end}))",
              "code seven\nstack traceback"},
             {"error(setmetatable({}, {__tostring = function() error('no text') end}))",
              "(error object is a table value)\nstack traceback"},
             {"error(true)", "true\nstack traceback"},
             {"error(7, 0)", "7\nstack traceback"},
         }) {
        logs.clear();
        EXPECT_TRUE(state->doString(c.chunk, "failing").IsNull()) << c.chunk;
        std::vector<std::string> errors = logged(Logger::Level::Error);
        ASSERT_EQ(errors.size(), 1u) << c.chunk;
        EXPECT_THAT(errors[0], ::testing::StartsWith(c.reportStart)) << c.chunk;
        EXPECT_THAT(errors[0], ::testing::HasSubstr("stack traceback")) << c.chunk;
        EXPECT_EQ(lua_gettop(L), 0) << c.chunk;
    }
}

TEST_F(ChunkTest, ErrorDelegateReceivesTheReport) {
    std::string reported;
    // The hook gets the report text in addition to the null result that the caller sees.
    state->errorDelegate = [&](const std::string& text) { reported = text; };
    state->doString("error('to the hook')");
    EXPECT_NE(reported.find("to the hook"), std::string::npos);
}

// The mark goes only when at least one byte follows it: three bytes stay as they are, four lose
// the first three. A cut-off mark, or one with a different last byte, is left alone.
TEST(CleanUTF8Bom, RemovesTheMarkOnlyFromLongerBuffers) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {bom, bom},
        {bom + " ", " "},
        {bom + "return 5", "return 5"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"\xEF\xBB\xBE ", "\xEF\xBB\xBE "},
        {"return 5", "return 5"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The result is a span, which owns no bytes, so the input needs a named variable that
        // outlives it.
        std::vector<uint8_t> input = bytesOf(c.input);
        std::span<const uint8_t> cleaned = TarvixState::CleanUTF8Bom(input);
        EXPECT_EQ(std::string(cleaned.begin(), cleaned.end()), c.expected) << c.input.size() << " bytes";
    }
}

TEST_F(ChunkTest, MarkedBuffersRun) {
    core::Var result;
    // `CleanUTF8Bom` leaves a lone mark in place, yet the buffer must still run as an empty chunk
    // with a null result.
    EXPECT_TRUE(state->doBuffer(bytesOf(bom), "mark only", result));
    EXPECT_TRUE(result.IsNull());
    EXPECT_TRUE(state->doBuffer(bytesOf(bom + "return 5"), "marked", result));
    EXPECT_EQ(result.Get<double>(), 5);
}

TEST_F(ChunkTest, PrintJoinsWithFourSpaces) {
    struct Case {
        const char* snippet;
        Logger::Level level;
        const char* text;
    } cases[] = {
        {"print()", Logger::Level::Debug, ""},
        {"print(1, nil)", Logger::Level::Debug, "1    nil"},
        {"print('a', true, 2.5)", Logger::Level::Debug, "a    true    2.5"},
        {"printerror('bad', 1)", Logger::Level::Error, "bad    1"},
        {"warn('careful')", Logger::Level::Warning, "careful"},
    };
    for (const Case& c : cases) {
        // Entries from the previous snippet would spoil the count of one. `print()` without
        // arguments still logs one entry.
        logs.clear();
        state->doString(c.snippet);
        ASSERT_EQ(logs.size(), 1u) << c.snippet;
        EXPECT_EQ(logs[0].level, c.level) << c.snippet;
        EXPECT_EQ(logs[0].text, c.text) << c.snippet;
    }
    std::string hooked;
    state->logDelegate = [&](const std::string& text) { hooked = text; };
    state->doString("print('hook')");
    EXPECT_EQ(hooked, "hook");
}

TEST_F(ChunkTest, PrintRaisesAFailingTostring) {
    // Unlike the error report, which falls back to a fixed text, `print` passes the failure of
    // `__tostring` on to the calling script.
    EXPECT_NE(scriptError("print(setmetatable({}, {__tostring = function() error('no text') end}))")
                  .find("no text"),
              std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ChunkTest, ImportCopiesATablesPairsIntoTheGlobals) {
    state->doString("lib = { inner = { alpha = 1, beta = 'b' }, leaf = 3 } existing = 0");
    struct Case {
        const char* snippet;
        const char* error;  // "" when import succeeds
    } cases[] = {
        {"import('lib.inner')", ""},
        {"import('lib.absent')", "expect absent is type table"},
        {"import('lib.leaf')", "expect leaf is type table"},
        {"import('nothing.at.all')", "expect nothing is type table"},
        {"import(42)", "arg 1 expect string, got number"},
    };
    for (const Case& c : cases) {
        std::string error = scriptError(c.snippet);
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.snippet;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.snippet << " gave " << error;
    }
    // Both names now resolve as globals, and the number 1 joined with 'b' gives "1b".
    EXPECT_EQ(state->doString("return alpha .. beta").Text(), "1b");
}

TEST_F(ChunkTest, ImportStopsAtAnExistingGlobal) {
    state->doString("clash = { existing = 1 } existing = 0");
    // A global counts as existing even with the value 0, so the import raises an error instead of
    // replacing it.
    EXPECT_NE(scriptError("import('clash')").find("existing had existed, import can't overload it."),
              std::string::npos);
}

// Scripts read from a temporary folder through the loader hook.
class FileTest : public ChunkTest {
protected:
    void SetUp() override {
        ChunkTest::SetUp();
        folder =
            std::filesystem::temp_directory_path() / ("tarvix_state_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The absolute name is filled in before the file is opened, so it is set for a missing
        // file too. An empty optional means not found, and binary mode keeps the bytes, a leading
        // mark included, as they were written.
        TarvixState::loaderDelegate = [this](
                                          const std::string& name,
                                          std::string& absoluteName) -> std::optional<std::vector<uint8_t>> {
            std::filesystem::path path = folder / name;
            absoluteName = path.string();
            std::ifstream in(path, std::ios::binary);
            if (!in) return std::nullopt;
            return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
        };
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ChunkTest::TearDown();
    }
    // Creates the file but no folders, so a name with a path needs its directories made
    // beforehand.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

TEST_F(FileTest, LoadersFindCompileAndRun) {
    write("values", "return 1, 2");
    write("mod", "return { name = 'mod' }");
    write("broken", "return +");
    struct Case {
        const char* snippet;
        const char* expected;  // tostring of the result, or a part of the error
    } cases[] = {
        {"return select('#', dofile('values'))", "2"},
        {"return loadfile('values')()", "1"},
        {"return require('mod').name", "mod"},
        {"return dofile('missing')", "Can't find missing"},
        {"return loadfile('missing')", "Can't find missing"},
        {"return loadfile('broken')", "broken"},
        {"return require('missing')", "module 'missing' not found"},
    };
    for (const Case& c : cases) {
        // Under `pcall`, `r` is either the first result or the error, so successes and failures go
        // through the same text search. For `loadfile('values')()` that keeps the 1 and drops the
        // 2.
        std::string text = state
                               ->doString(std::string("local ok, r = pcall(function() ") + c.snippet +
                                          " end) return tostring(r)")
                               .Text();
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.snippet << " gave " << text;
    }
}

TEST_F(FileTest, MarkedFilesRunThroughEveryPath) {
    write("marked", bom + "return 'ran'");
    // The host call, the script's `dofile` and `require` are tried one by one, as each must get
    // past the mark before compiling.
    EXPECT_EQ(state->doFile("marked").Text(), "ran");
    EXPECT_EQ(state->doString("return dofile('marked') .. require('marked')").Text(), "ranran");
}

TEST_F(FileTest, DoFileOfAMissingFileLogsAndGivesNull) {
    EXPECT_TRUE(state->doFile("absent").IsNull());
    // A missing file is an expected outcome for the host: an error entry and null, with no
    // exception.
    EXPECT_EQ(logged(Logger::Level::Error), std::vector<std::string>{"Can't find absent"});
}

TEST_F(FileTest, LoaderFailureIsRaisedWithItsMessageOnly) {
    TarvixState::loaderDelegate = [](const std::string&,
                                     std::string&) -> std::optional<std::vector<uint8_t>> {
        throw core::Exception(core::ExceptionKind::InvalidOperation, "disk gone");
    };
    try {
        // The exception thrown in the hook must come out of `doFile` with its text unchanged,
        // without a position or traceback added, hence the exact comparison.
        state->doFile("any");
        FAIL() << "no failure";
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Message(), "disk gone");
    }
}

TEST_F(FileTest, WithoutALoaderTheBuiltInTextResourcesServe) {
    // With the hook empty, names go to the application's resources: the dots in 'scripts.mod'
    // become folders and the file ends in `.lua`.
    TarvixState::loaderDelegate = nullptr;
    engine::Application::SetRoot(folder);
    std::filesystem::create_directories(folder / "app" / "Resources" / "scripts");
    write("app/Resources/scripts/mod.lua", "return 'built in'");
    EXPECT_EQ(state->doString("return require('scripts.mod')").Text(), "built in");
    EXPECT_EQ(state->doFile("scripts.mod").Text(), "built in");
    // The root is set through a static call and would outlive this test, still pointing at a
    // folder that `TearDown` removes.
    engine::Application::SetRoot(engine::Application::DefaultRoot());
}

TEST_F(FileTest, RunCallsAGlobalFunction) {
    state->doString("function entry() return 'entered' end");
    EXPECT_EQ(state->run("entry").Text(), "entered");
    // A name without a global function behind it gives null, just like a function that returns
    // nothing.
    EXPECT_TRUE(state->run("noSuchEntry").IsNull());
}

}  // namespace
}  // namespace tarvix::bridge
