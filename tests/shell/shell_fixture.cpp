// The shell test fixtures.
#include "shell_fixture.hpp"

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Convert.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::shell::testing {

// Builds and clears the world that the shell tests run in: a stepped clock, empty logs and input,
// a temporary application root and a "GameManager" object for components to sit on. ScriptFixture
// adds a bridge server on top and keeps a pointer to its main state, through which tests run
// chunks and read globals as text. The script manager counts its calls in statics that outlive a
// test, so the base set-up puts them back to zero.
TARVIX_DEFINE_TYPE(TestLuaManager, "TestLuaManager", Manager)

core::Var TestLuaManager::CallFunction(const std::string& name, std::span<const core::Var> args) {
    core::Ref<bridge::LuaFunction> function = bridge::TarvixSvr::luaState()->getFunction(name);
    // A name that resolves to no function gives a null result, not an error.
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
    stepped.start();
    engine::EngineLog::Reset();
    engine::Input::Reset();
    engine::Application::SetRoot(root);
    capture.start();
    ShellLayers::reset();
    ShellBindings::Register();
    TestLuaManager::loadComplete = false;
    TestLuaManager::collections = 0;
    TestLuaManager::initStarts = 0;
    TestLuaManager::mainStarts = 0;
    auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
    engine::EngineObject::DontDestroyOnLoad(gameManager.get());
}

void ShellFixture::TearDown() {
    ShellLayers::reset();
    engine::EngineLog::Reset();
    engine::FrameLoop::Reset();
}

void ScriptFixture::SetUp() {
    ShellFixture::SetUp();
    // Registered after the base set-up, because that resets the shell layer.
    StartUpRegistry::RegisterManager<TestLuaManager>(ManagerName::Lua);
    server = std::make_unique<bridge::TarvixSvr>();
    ASSERT_TRUE(server->init(nullptr, nullptr, bridge::LSF_EXTLIB)) << server->failure();
    state = bridge::TarvixSvr::luaState();
    state->startTick();
    // Drops what was logged while the server started, so a test finds only its own messages.
    capture.messages.clear();
}

void ScriptFixture::TearDown() {
    ShellLayers::reset();  // the managers and the script handlers go before the server they call into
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
