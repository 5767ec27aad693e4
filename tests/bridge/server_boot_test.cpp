// What init leaves in the main state, the per-frame stack check, and start with its outcomes.
#include <filesystem>
#include <fstream>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server/BinderLists.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

namespace fs = std::filesystem;

using ServerBootTest = ServerFixture;

// Checks the state that the server leaves after init, then its per-frame stack check, then start
// with every outcome listed in the table below. The first tests look at the main state through
// snippets and compare the registration lists in C++. The start tests use a fixture of their own
// that writes script files to a temporary folder and points the loader there, so that each case
// controls what start finds. Stack height is checked after start, because a leftover value would
// be carried into later frames.
TEST_F(ServerBootTest, TheMainStateIsNamedMainAndHasEveryLibrary) {
    EXPECT_EQ(state->name(), "main");
    expectCases({
        {"return type(Engine.GameObject)", "table"},
        {"return Engine.Vector3.__typename", "Vector3"},
        {"return type(Engine.Vector3.__raw)", "table"},
        {"return type(LuaTimer.Add)", "function"},
        {"return type(Tarvix.ByteArray)", "table"},
        {"return type(Tarvix.Class)", "function"},
        {"return type(uCoroutine.create)", "function"},
        {"return ListInt().Count", "0"},
        {"return EComponentType.SpriteRenderer", "8192"},
        {"return Tweening.Ease.InOutFlash .. ' ' .. Tweening.LoopType.Incremental", "35 2"},
        {"return type(Tweening.Tween)", "table"},
    });
}

// Registration runs in a fixed order: engine, engine UI, the Dll list, then the custom slots. The
// expected list is built the same way, and a slot whose function is null is skipped.
TEST_F(ServerBootTest, TheListsRunByOrderAndBindCustomKeepsItsSlotOrder) {
    std::vector<RegisterFunction> expected = BindEngine::GetBindList();
    for (RegisterFunction reg : BindEngineUI::GetBindList()) expected.push_back(reg);
    for (RegisterFunction reg : BindDll::GetBindList()) expected.push_back(reg);
    for (const BindCustom::Slot& slot : BindCustom::slots())
        if (slot.reg) expected.push_back(slot.reg);
    EXPECT_EQ(TarvixSvr::collectBindInfo(), expected);

    std::vector<std::string_view> names;
    for (const BindCustom::Slot& slot : BindCustom::slots()) names.push_back(slot.name);
    // The slot count and a few positions spread from first to last are pinned, so inserting,
    // removing or moving a slot shows up here.
    ASSERT_EQ(names.size(), 87u);
    EXPECT_EQ(names[0], "ListInt");
    EXPECT_EQ(names[21], "ListData");
    EXPECT_EQ(names[43], "EComponentType");
    EXPECT_EQ(names[65], "AndroidStatusBar.States");
    EXPECT_EQ(names[79], "SceneObjStateEx");
    EXPECT_EQ(names[86], "GuiUtility");
    // Filling works on existing slots; a name that has none throws instead of adding one.
    EXPECT_THROW(BindCustom::fill("NoSuchClass", nullptr), core::Exception);
}

// The parent is read with rawget, so the value has to sit in the list's own metatable and cannot
// be inherited through a lookup.
TEST_F(ServerBootTest, BindCustomEntriesHaveTheirKindsAndBases) {
    expectCases({
        // Lists are classes with constructors whose instances reach the base object table.
        {"return ListString():GetType() ~= nil", "true"},
        {"local l = ListData() l:Add({}) return l.Count", "1"},
        {"return rawget(getmetatable(ListInt()), '__parent') == debug.getregistry().__luabaseobject", "true"},
        // Enumerations are plain tables of integers.
        {"return getmetatable(EComponentType)", "nil"},
        {"return AndroidStatusBar.States.TranslucentOverContent", "3"},
        {"return SceneObjStateEx.Hurt", "5"},
        // Static engine classes and components cannot be made.
        {"return Engine.Time()", "error: Can't new this object"},
        {"return Engine.Component()", "error: Can't new this object"},
    });
}

// The check compares heights between frames, so the pushed number is reported in the first of two
// frames and the second stays silent. Popping it is again a change and gives the second entry,
// with "no value" because the stack is then empty. The expected texts must match the logged
// messages letter for letter.
TEST_F(ServerBootTest, EveryChangeOfTheStackHeightIsLoggedOnceAFrame) {
    lua_pushnumber(L, 1);
    frames(2);
    lua_pop(L, 1);
    frames(2);
    EXPECT_THAT(
        logged(Logger::Level::Error),
        ::testing::ElementsAre(
            "SomonUpdatee function not remove temp value(number) from lua stack. You should fix it.",
            "SomonUpdatee function not remove temp value(no value) from lua stack. You should fix it."));
}

// Gives each start test an empty folder of its own as the place scripts are loaded from. The
// loader answers with the file's bytes and its full path, or with an empty optional when the file
// cannot be opened, which start reports as Missing.
class ServerStartTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("tarvix_server_start_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        TarvixState::loaderDelegate = [this](const std::string& name, std::string& absolute) {
            std::ifstream in(folder / name, std::ios::binary);
            if (!in) return std::optional<std::vector<uint8_t>>();
            absolute = (folder / name).string();
            return std::optional<std::vector<uint8_t>>(
                std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        };
    }
    void TearDown() override {
        fs::remove_all(folder);
        ServerFixture::TearDown();
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and
    // start can read it at once.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
};

TEST_F(ServerStartTest, StartRunsTheFileThenItsMainAndAnswersWhatMainReturns) {
    write("Main.lua", "ran = 'chunk' function main() ran = ran .. ' main' return 7 end");
    // The status begins with a value the test does not expect, so Done can only come from start
    // itself.
    StartStatus status = StartStatus::MainFailed;
    core::Var result = server->start(std::string("Main.lua"), &status);
    EXPECT_EQ(status, StartStatus::Done);
    EXPECT_EQ(result.Get<double>(), 7);
    // The order in the text proves that the chunk ran before its main.
    EXPECT_EQ(run("return ran"), "chunk main");
    EXPECT_EQ(lua_gettop(L), 0);
}

// A file without a main still counts as Done and gives a null result. An error in the chunk and an
// error in main are told apart, and a main that is not a function counts as a failure of main.
TEST_F(ServerStartTest, StartOutcomes) {
    const struct {
        const char* text;  // the file, or null for none
        StartStatus status;
    } cases[] = {
        {"x = 1", StartStatus::Done},
        {nullptr, StartStatus::Missing},
        {"function main(", StartStatus::CompileFailed},
        {"error('in the chunk')", StartStatus::ChunkFailed},
        {"function main() error('in main') end", StartStatus::MainFailed},
        {"main = 5", StartStatus::MainFailed},
    };
    for (const auto& c : cases) {
        // The previous case's file is removed first, so the case without text really finds no
        // file.
        fs::remove(folder / "Main.lua");
        if (c.text) write("Main.lua", c.text);
        StartStatus status = StartStatus::Done;
        EXPECT_TRUE(server->start(std::string("Main.lua"), &status).IsNull())
            << (c.text ? c.text : "no file");
        EXPECT_EQ(status, c.status) << (c.text ? c.text : "no file");
        EXPECT_EQ(lua_gettop(L), 0);
        // All cases share one state, so a main left behind would be called for a later file that
        // defines none.
        ASSERT_TRUE(script("main = nil"));
    }
    // Start also accepts no file name and no status pointer, and then answers null.
    EXPECT_TRUE(server->start(std::nullopt).IsNull());
}

}  // namespace
}  // namespace tarvix::bridge::testing
