// TarvixSvr: the main state's binding, library opening and main-file start.
#include "bridge/server/TarvixSvr.hpp"

#include "bridge/binding/TarvixVarObject.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/Helper.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/server/BinderLists.hpp"
#include "bridge/server/ByteArrayScript.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/ProtectedCall.hpp"
#include "bridge/state/TarvixSvrComponent.hpp"
#include "bridge/threads/LuaCoroutine.hpp"
#include "bridge/threads/LuaTimer.hpp"
#include "bridge/threads/LuaTimerScript.hpp"
#include "bridge/valuetypes/TarvixValueType.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Owns the process's single main script state and takes it from creation through binding to
// running the main file. The constructor publishes the state here and fills the TarvixState hooks;
// init then starts a coroutine that runs the binder lists and finishes with doinit; start loads
// the main file and calls its global function main. The destructor undoes this in reverse, so the
// hooks outlast the state that uses them. Extension modules sit in a process-wide list and must be
// added before doinit runs to reach the state.
core::Ref<MainState>& processMainState() {
    static core::Ref<MainState> state;
    return state;
}

std::vector<std::pair<std::string, LuaCSFunction>>& extensionModules() {
    static std::vector<std::pair<std::string, LuaCSFunction>> modules;
    return modules;
}

// The seams as they were before the first live server filled them, restored when it goes.
TarvixStateHooks& savedHooks() {
    static TarvixStateHooks saved;
    return saved;
}

void installBridgeLibraries() {
    TarvixStateHooks& seams = TarvixState::hooks();
    // The copy must be taken before the assignments below, or the destructor would put the
    // bridge's own hooks back.
    savedHooks() = seams;
    // Each state tick advances the wheel by the scaled frame time, and MainState::tick advances it a
    // second time in the same frame: the scripts' delays are tuned to a timer clock that runs at twice
    // the frame clock, so a delay of 1000 ms passes after about 500 ms of frames.
    seams.advanceTimer = [](float seconds) { LuaTimer::Instance().tick(seconds); };
    seams.deleteTimers = [](lua_State* L) { LuaTimer::Instance().DeleteAll(L); };
    seams.openReflection = &TarvixVarObject::init;
    seams.openTimer = &LuaTimerScript::reg;
    seams.openThreads = [](lua_State* L) { LuaCoroutine::reg(L, TarvixState::get(L)->proxyComponent()); };
    seams.openByteArray = &ByteArrayScript::reg;
    seams.openBridgeLibrary = &Helper::reg;
}

}  // namespace

TarvixSvr::TarvixSvr(bool /*profiler*/) {
    // Throwing before anything is changed keeps the live server's state and saved hooks intact;
    // the destructor does not run for an object whose constructor threw.
    if (processMainState())
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "a bridge server already holds the main state");
    m_state = core::MakeRef<MainState>();
    m_state->setName("main");
    processMainState() = m_state;
    installBridgeLibraries();
}

TarvixSvr::~TarvixSvr() {
    processMainState() = nullptr;
    m_binding = nullptr;
    m_state = nullptr;  // closes the state, which deletes its timers through the seams
    // Comes last because closing the state still calls the deleteTimers hook.
    TarvixState::hooks() = savedHooks();
}

MainState* TarvixSvr::luaState() { return processMainState().get(); }

// True means only that no failure has been recorded by the time of return; initFinished tells
// whether binding is complete.
bool TarvixSvr::init(ProgressCallback progress, CompleteCallback complete, int32_t flag) {
    if (m_binding)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "the bridge server is initialised once");
    lua_State* L = m_state->L();
    runProtected(L, [L] { TypeTables::init(L); });
    MainState* state = m_state.get();
    // Runs after the lists are bound: the libraries are opened first, then the caller is told,
    // then the stack is checked for leftovers.
    auto completion = [state, flag, complete = std::move(complete)] {
        doinit(*state, flag);
        if (complete) complete();
        state->checkTop();
    };
    m_binding = core::MakeRef<BindRoutine>(L, binderLists(), std::move(progress), std::move(completion));
    m_state->proxyComponent()->StartCoroutine(m_binding);
    return m_binding->failure().empty();
}

bool TarvixSvr::initFinished() const { return m_binding && m_binding->finished(); }

const std::string& TarvixSvr::failure() const {
    static const std::string none;
    return m_binding ? m_binding->failure() : none;
}

void TarvixSvr::doinit(MainState& state, int32_t flag) {
    // A state whose bridge library is already open is not opened a second time.
    if (!state.openedBridgeLib()) state.openBridgeLib();
    TarvixValueType::reg(state.L());
    if (flag & LSF_EXTLIB) openExtLib(state.L());
}

std::vector<RegisterFunction> TarvixSvr::collectBindInfo() { return collectBindLists(binderLists()); }

void TarvixSvr::addExtensionModule(std::string name, LuaCSFunction loader) {
    // Adding a name twice keeps both entries, and the later loader wins when openExtLib writes
    // them.
    extensionModules().emplace_back(std::move(name), loader);
}

void TarvixSvr::openExtLib(lua_State* L) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    for (const auto& [name, loader] : extensionModules()) {
        lua_pushcfunction(L, loader);
        // The loader is on top, so preload is at -2. Lua runs a preload entry when a script first
        // requires that name.
        lua_setfield(L, -2, name.c_str());
    }
    lua_settop(L, top);
}

// The outcome starts as Done and changes only on failure, so a null name or a file without a main
// function also ends as Done with a null result.
core::Var TarvixSvr::start(const std::optional<std::string>& main, StartStatus* status) {
    StartStatus ignored = StartStatus::Done;
    StartStatus& outcome = status ? *status : ignored;
    outcome = StartStatus::Done;
    if (!main) return nullptr;
    std::string absoluteName = *main;
    std::optional<std::vector<uint8_t>> bytes = m_state->loadFile(*main, absoluteName);
    if (!bytes) {
        Logger::LogError("Can't find " + *main);
        outcome = StartStatus::Missing;
        return nullptr;
    }
    core::Var chunkResult;
    try {
        // A false return and an exception are told apart as ChunkFailed and CompileFailed. The @
        // prefix makes Lua treat the chunk name as a file name in messages.
        if (!m_state->doBuffer(*bytes, "@" + *main, chunkResult)) {
            outcome = StartStatus::ChunkFailed;
            return nullptr;
        }
    } catch (const core::Exception& failure) {
        Logger::LogError(failure.Message());
        outcome = StartStatus::CompileFailed;
        return nullptr;
    }
    core::Ref<LuaFunction> entry;
    try {
        entry = m_state->getFunction("main");
    } catch (const core::Exception& failure) {
        Logger::LogError("main: " + failure.FullText());
        outcome = StartStatus::MainFailed;
        return nullptr;
    }
    if (!entry) return nullptr;
    lua_State* L = m_state->L();
    const int errfunc = m_state->pushTry();
    if (!entry->pcall(0, errfunc)) {
        lua_settop(L, errfunc - 1);
        outcome = StartStatus::MainFailed;
        return nullptr;
    }
    // The results lie above the handler at errfunc. With the handler at 1 and two results at 2 and
    // 3, both are collected before the stack is cut back to 0.
    core::Var result = m_state->topObjects(errfunc);
    lua_settop(L, errfunc - 1);
    return result;
}

}  // namespace tarvix::bridge
