// The shell test fixtures.
#include "shell_fixture.hpp"

#include <unistd.h>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Convert.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::shell::testing {

TARVIX_DEFINE_TYPE(TestLuaManager, "TestLuaManager", Manager)

core::Var TestLuaManager::CallFunction(const std::string& name, std::span<const core::Var> args) {
    core::Ref<bridge::LuaFunction> function = bridge::TarvixSvr::luaState()->getFunction(name);
    if (!function) return nullptr;
    core::Var result = function->call(args);
    function->Dispose();
    return result;
}

void TestLuaManager::LuaGC() {
    ++collections;
    lua_gc(bridge::TarvixSvr::luaState()->L(), LUA_GCCOLLECT, 0);
}

void ShellFixture::SetUp() {
    clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    engine::EngineLog::Reset();
    engine::Input::Reset();
    // One folder per test and process: ctest may run a test and its "threads." copy at once.
    root = std::filesystem::temp_directory_path() /
           ("tarvix-shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    engine::Application::SetRoot(root);
    subscription =
        engine::EngineLog::Subscribe([this](const engine::LogMessage& message) { logs.push_back(message); });
    shell::ResetForTests();
    ShellBindings::Register();
    TestLuaManager::loadComplete = false;
    TestLuaManager::collections = 0;
    TestLuaManager::initStarts = 0;
    TestLuaManager::mainStarts = 0;
    auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
    engine::EngineObject::DontDestroyOnLoad(gameManager.get());
}

void ShellFixture::TearDown() {
    AppFacade::ResetForTests();
    engine::EngineLog::Reset();
    engine::FrameLoop::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ShellFixture::frames(int count) {
    for (int i = 0; i < count; ++i) {
        clock->Advance(kFrame);
        engine::FrameLoop::Step();
    }
}

std::vector<std::string> ShellFixture::logged(engine::LogType type) const {
    std::vector<std::string> texts;
    for (const engine::LogMessage& message : logs)
        if (message.type == type) texts.push_back(message.text);
    return texts;
}

std::filesystem::path ShellFixture::folder(const std::string& name) const {
    std::filesystem::path path = root / name;
    std::filesystem::create_directories(path);
    return path;
}

void ScriptFixture::SetUp() {
    ShellFixture::SetUp();
    StartUpRegistry::RegisterManager<TestLuaManager>(ManagerName::Lua);
    server = std::make_unique<bridge::TarvixSvr>();
    ASSERT_TRUE(server->init(nullptr, nullptr, bridge::LSF_EXTLIB)) << server->failure();
    state = bridge::TarvixSvr::luaState();
    state->startTick();
    logs.clear();
}

void ScriptFixture::TearDown() {
    AppFacade::ResetForTests();
    server.reset();
    ShellFixture::TearDown();
}

bool ScriptFixture::script(const std::string& chunk) {
    core::Var ignored;
    return state->doBuffer({reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, "=test", ignored);
}

std::string ScriptFixture::global(const std::string& path) {
    core::Var value = state->getValue(path);
    return value.IsNull() ? "nil" : core::Convert::ToText(value);
}

}  // namespace tarvix::shell::testing
