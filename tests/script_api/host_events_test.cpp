// The started host: frame calls, application events, destruction, calls by name and the members
// scripts reach it through.
#include "host_fixture.hpp"
#include "platform/core/Convert.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::script_api {
namespace {

// Boots a script host from a Main.lua written for each test, then drives it from outside with
// frames, application events, destruction and calls by name, and reads the effects back from
// script globals, files or the log. The boot has a fixed order: the script is stored before the
// load on the task pool can look for it, and the main-thread loading is reported finished before
// frames are stepped. Without that report the boot would stay in its loading state until the frame
// bound ran out.
class HostEvents : public testing::HostFixture {
protected:
    // Boots the package's Main.lua up to the start; the boot must succeed.
    void start(const std::string& main) {
        packageScript("Main.lua", main);
        boot.Setup();
        boot.InitStart();
        boot.MainLoadingFinished();
        ASSERT_TRUE(framesUntilLoaded(boot));
        ASSERT_EQ(boot.state(), testing::HostBoot::State::Started) << boot.failure();
    }

    testing::HostBoot boot;
};

constexpr const char* kRecordingMain = R"(
    calls = ''
    local function note(text) calls = calls .. text .. ';' end
    function Main() note('Main') end
    function Update() note('U') end
    function LateUpdate() note('L') end
    function OnApplicationQuit() note('quit') end
    function OnApplicationPause(paused) note('pause ' .. tostring(paused)) end
    function OnApplicationFocus(focused) note('focus ' .. tostring(focused)) end
    function OnDestroy() note('destroy') end
)";

TEST_F(HostEvents, FrameAndLifecycleCallsReachTheScripts) {
    start(kRecordingMain);
    // Drops the "Main;" entry written during the boot, so that the expected text starts with the
    // first stepped frame.
    ASSERT_TRUE(state().doString("calls = ''").IsNull());
    frames(2);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyFocus(false);
    engine::FrameLoop::SendApplicationQuit();
    // The quit is sent twice on purpose; the expected text holds a single "quit;".
    engine::FrameLoop::SendApplicationQuit();
    EXPECT_EQ(global("calls"), "U;L;U;L;pause true;focus false;quit;");

    // Destroy is deferred: the next frame still calls Update and LateUpdate before OnDestroy,
    // hence "U;L;destroy;".
    engine::EngineObject::Destroy(&lua());
    frames(1);
    EXPECT_EQ(global("calls"), "U;L;U;L;pause true;focus false;quit;U;L;destroy;");
}

TEST_F(HostEvents, QuitClosesTheOpenLocalFiles) {
    std::filesystem::create_directories(root / "persistent");
    start(R"(
        function Main() GlobalExport.OpenLocalFile('journal') end
        function OnApplicationQuit() GlobalExport.SaveDataToLocal('journal', 'last words') end)");
    // The script's own quit function writes first and the files close after it, so "last words" is
    // stored. The write after the quit raises no error and adds nothing to the file.
    engine::FrameLoop::SendApplicationQuit();
    ASSERT_TRUE(state().doString("GlobalExport.SaveDataToLocal('journal', 'after quit')").IsNull());
    std::ifstream in(root / "persistent" / "journal");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "last words\n");
}

TEST_F(HostEvents, OnlyTheDefinedFunctionsAreCalled) {
    start("calls = 0 function Main() end function Update() calls = calls + 1 end");
    frames(3);
    engine::Application::NotifyPause(true);
    engine::FrameLoop::SendApplicationQuit();
    engine::EngineObject::Destroy(&lua());
    frames(1);
    // Three frames and the one in which the host is destroyed make 4; the events without a script
    // function are passed over.
    EXPECT_EQ(global("calls"), "4");
}

TEST_F(HostEvents, AFailingUpdateIsReportedEveryFrame) {
    start("function Main() end function Update() error('update broke') end");
    frames(3);
    const std::vector<std::string> errors = logged(engine::LogType::Error);
    // Three frames give exactly three reports, so a failing Update is neither dropped after its
    // first error nor called twice in a frame.
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(),
                      [](const std::string& text) { return text.find("update broke") != std::string::npos; }),
        3);
}

TEST_F(HostEvents, CallFunctionByDottedName) {
    start(R"(
        function Main() end
        game = {sum = function(a, b) return a + b end, pair = function() return 1, 2 end, value = 3}
        function none() end)");
    const std::array<core::Var, 2> args{int32_t{2}, int32_t{3}};
    EXPECT_EQ(core::Convert::ToText(lua().CallFunction("game.sum", args)), "5");
    // A function without results, a missing member and a missing table on the path all give null,
    // so a caller cannot tell them apart. Two results come back as one object, and a value that is
    // no function throws.
    EXPECT_TRUE(lua().CallFunction("none", {}).IsNull());
    EXPECT_TRUE(lua().CallFunction("game.missing", {}).IsNull());
    EXPECT_TRUE(lua().CallFunction("nothing.here", {}).IsNull());
    EXPECT_EQ(lua().CallFunction("game.pair", {}).Kind(), core::VarKind::Object);
    EXPECT_THROW(lua().CallFunction("game.value", {}), core::Exception);
    // From scripts, through the class.
    EXPECT_EQ(core::Convert::ToText(state().doString(R"(
        local host = Engine.GameObject.Find('GameManager'):GetComponent('LuaManager')
        return host:CallFunction('game.sum', {4, 5}) .. ' ' .. tostring(host:CallFunction('none', nil)) ..
            ' ' .. tostring(host:FindFile('x')) .. ' ' .. tostring(host:IsLuaLoadComplete()))")),
              "9 nil nil false");
}

TEST_F(HostEvents, ScriptsReachTheHost) {
    start(R"(
        function Main() end
        parser = {register_text = function(text, name) registered = tostring(text) .. '|' .. name end})");
    // The package stores a script file under the MD5 of its path, prefix included. The temporary
    // stream closes at the end of the statement, so the text is on disk before the host reads it.
    std::ofstream(root / "app" / native::Easy::MD5String("script/protobufs/login.proto"), std::ios::binary)
        << "message Login {}";
    lua().LoadPBCProto("login.proto");
    EXPECT_EQ(global("registered"), "message Login {}|login.proto");
    // A missing file still reaches the parser, with nil in place of the text.
    lua().LoadPBCProto("missing.proto");
    EXPECT_EQ(global("registered"), "nil|missing.proto");

    EXPECT_FALSE(lua().IsLuaLoadComplete());
    state().doString("Export2Lua.LuaLoadComplete()");
    EXPECT_TRUE(lua().IsLuaLoadComplete());
    EXPECT_THAT(
        core::Convert::ToText(state().doString("local ok, e = pcall(Export2Lua.SetPackName, 'x') return e")),
        ::testing::HasSubstr("the remote-call codec is not available"));
}

TEST_F(HostEvents, TheBundleMapKeepsTheLastBundleOfAName) {
    start("function Main() end");
    engine::BundleWriter writer;
    writer.Add("readme", engine::AssetKind::Text, std::string_view("hello"));
    core::Ref<engine::AssetBundle> x = engine::AssetBundle::LoadFromMemory(writer.Finish(), "x");
    core::Ref<engine::AssetBundle> y = engine::AssetBundle::LoadFromMemory(writer.Finish(), "y");
    lua().AddBundle("a/b/c", x);
    // The map is keyed by the last part of the path: "a/b/c" was stored as "c", so this entry
    // replaces x with y.
    lua().AddBundle("c", y);
    lua().Close();
    EXPECT_TRUE(y->IsUnloaded());
    EXPECT_FALSE(x->IsUnloaded());  // replaced before, so not the host's to unload
    // A second Close finds nothing left to unload and must not fail; x is then unloaded by the
    // test itself.
    lua().Close();
    x->Unload(true);
}

}  // namespace
}  // namespace tarvix::script_api
