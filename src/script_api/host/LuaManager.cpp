// LuaManager: creation, the two-thread start, the frame and application events, calls by name.
#include "script_api/host/LuaManager.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bridge/state/LuaDebugger.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Time.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/globals/LocalFiles.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/tasks/TaskMgr.hpp"

namespace tarvix::script_api {

namespace {

// Hosts the script state, starts it across two threads and then forwards frame and application
// events to script functions. InitStart runs the binding, whose end raises a flag through
// StartMain; the next Update queues the load task, loadOnWorker runs "Main.lua" on a pool worker,
// and finishLoad takes the state back on the main thread and reports the result. OnMainStart then
// calls "Main" and binds the optional functions. Until then their handles are null and the events
// pass without a call. CloseServer releases the handles before the server that owns the state
// goes.
LuaManager::CodecFactory& codecFactory() {
    static LuaManager::CodecFactory factory;
    return factory;
}

// Throws instead of returning null, so callers use the result without a test. After CloseServer,
// calls that need the state end in this exception.
bridge::MainState& mainState() {
    bridge::MainState* state = bridge::TarvixSvr::luaState();
    if (!state)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "the script host has no main state");
    return *state;
}

// Takes the caller's handle by reference and nulls it, so a second release of the same handle does
// nothing. OnDestroy and CloseServer rely on this, as they release some of the same handles.
void release(core::Ref<bridge::LuaFunction>& handle) {
    if (!handle) return;
    handle->Dispose();
    handle = nullptr;
}

// Disposes the handle when it leaves scope, also when the call throws.
struct DisposeOnExit {
    core::Ref<bridge::LuaFunction>& handle;
    ~DisposeOnExit() { release(handle); }
};

// Binary mode keeps the bytes as they are, without newline conversion. An empty file gives an
// empty text, while one that cannot be opened throws.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::Exception("IOException", "cannot read the protocol file " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TARVIX_DEFINE_TYPE(LuaManager, "LuaManager", shell::Manager)

// The script load: OnStart on a pool worker, OnFinish on the main thread.
class LuaManager::LoadLuaTask final : public shell::TaskBase {
public:
    explicit LoadLuaTask(LuaManager* manager) : mgr(manager) {}

    void OnStart() override { mgr->loadOnWorker(); }
    void OnFinish() override {
        // The reference in mgr keeps the C++ object in memory, but the engine object may have been
        // destroyed while the load ran, and then the result is dropped.
        if (engine::EngineObject::IsAlive(mgr.get())) mgr->finishLoad();
    }

private:
    core::Ref<LuaManager> mgr;  // the manager that queued the task
};

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

// The slot is static and Awake reads it once, so a factory set after the manager was created has
// no effect on that manager.
void LuaManager::SetCodecFactory(CodecFactory factory) { codecFactory() = std::move(factory); }
bool LuaManager::HasCodecFactory() { return static_cast<bool>(codecFactory()); }

void LuaManager::Awake() {
    // The server comes first because the codec factory needs the main state, which mainState gets
    // from the server.
    svr = std::make_unique<bridge::TarvixSvr>(false);
    if (codecFactory()) codec = codecFactory()(mainState().L());
}

bool LuaManager::InitStart() {
    if (!svr) return false;  // the server was closed with the host
    // The completion only raises startLoad. The task is queued from Update, on the main thread and
    // outside the binding's own call.
    return svr->init(
        nullptr, [this] { StartMain(); }, bridge::LSF_EXTLIB);
}

void LuaManager::StartMain() { startLoad = true; }

void LuaManager::SetLoadFinished(LoadFinished handler) { loadFinished = std::move(handler); }

void LuaManager::Update() {
    if (startLoad) {
        // Lowered before the pool is looked up, so the load is tried once; without a pool the
        // error is logged once and not in every frame.
        startLoad = false;
        auto* tasks = shell::AppFacade::Instance().GetManager<shell::TaskMgr>(shell::ManagerName::Task);
        if (tasks)
            tasks->AddTask(core::MakeRef<LoadLuaTask>(this));
        else
            engine::EngineLog::LogError("LuaManager: no \"TaskManager\" to load the scripts on");
    }
    // Null until OnMainStart has bound it, so frames during the load do not touch the state while
    // the worker owns it.
    if (updateFunc) callWithFrameTimes(*updateFunc);
}

void LuaManager::LateUpdate() {
    if (lateUpdateFunc) callWithFrameTimes(*lateUpdateFunc);
}

// Calls through the raw Lua interface. On an empty stack the error handler sits at 1, the function
// at 2 and the two times at 3 and 4. The protected call consumes 2 to 4, and the guard then
// removes the handler and, after a failure, the error value as well.
void LuaManager::callWithFrameTimes(bridge::LuaFunction& function) {
    bridge::MainState& state = mainState();
    lua_State* L = state.L();
    bridge::LuaStackGuard restore(L);
    // Pushed before the function, because lua_pcall needs the handler's index below the function
    // and its arguments.
    const int errfunc = state.pushErrorHandler(L);
    function.push(L);
    lua_pushnumber(L, engine::Time::UnscaledTime());
    lua_pushnumber(L, engine::Time::UnscaledDeltaTime());
    const int status = lua_pcall(L, 2, 0, errfunc);
    // The handler does not run for these, or failed itself for want of stack.
    if (status == LUA_ERRMEM || status == LUA_ERRERR)
        state.noteFatalFailure(status == LUA_ERRMEM ? "not enough memory" : "stack overflow");
}

void LuaManager::loadOnWorker() {
    engine::EngineLog::Log("lua OnStart");
    // An empty text means success from here to the boot's hand-over, so the result of an earlier
    // load must not remain.
    loadFailure.clear();
    try {
        bridge::MainState& state = mainState();
        // Makes this worker the state's main thread for the length of the load; finishLoad hands
        // the role back. The main thread must leave the state alone in between.
        state.UpdateMainThreadId();
        // Installed before start, so that "Main.lua" and the scripts it requires are found through
        // this manager's loader. The slot is static and the lambda holds a bare this, which is why
        // CloseServer empties it.
        bridge::TarvixState::loaderDelegate = [this](const std::string& fileName, std::string&) {
            return loader.LoaderDelegate(fileName);
        };
        bridge::LuaDebugger_Init(state.L());
        engine::EngineLog::Log("lua OnStart 2");
        // The loader settles its mode from the working directory before the first script is asked
        // for.
        loader.chooseMode(std::filesystem::current_path());
        engine::EngineLog::Log("lua OnStart 4");
        Export2Lua::Export(state.L());
        engine::EngineLog::Log("lua OnStart 5");
        bridge::StartStatus status = bridge::StartStatus::Done;
        // Thrown inside the try block, so a closed host ends up as a load failure like the others
        // and the task still finishes normally.
        if (!svr) throw core::Exception(core::ExceptionKind::InvalidOperation, "the script host was closed");
        svr->start("Main.lua", &status);
        // The three failure codes become texts for the log and the boot; with another status the
        // reason stays empty and the load counts as successful.
        if (status == bridge::StartStatus::CompileFailed) loadFailure = "Main.lua does not compile";
        if (status == bridge::StartStatus::ChunkFailed) loadFailure = "Main.lua failed while running";
        if (status == bridge::StartStatus::MainFailed) loadFailure = "the script global main failed";
        engine::EngineLog::Log("lua OnStart 6");
    } catch (const std::exception& failure) {
        loadFailure = failure.what();
    }
    if (!loadFailure.empty()) engine::EngineLog::LogError("Loading the scripts failed: " + loadFailure);
    // Stored last and after a caught failure too, so true means that the load has ended, not that
    // it succeeded. As the store is atomic, a thread that sees true also sees the loadFailure
    // written before it.
    loadRan = true;
}

void LuaManager::finishLoad() {
    bridge::MainState& state = mainState();
    // Must come before other use of the state on this thread, since the worker registered itself
    // as the state's main thread.
    state.UpdateMainThreadId();
    state.startTick();
    // A handler set through SetLoadFinished replaces the report to the boot manager; the two are
    // not told together.
    if (loadFinished)
        loadFinished(loadFailure);
    else if (shell::GameManager* boot = shell::GameManager::Instance())
        boot->ScriptLoadFinished(loadFailure);
}

// A function the scripts do not define gives a null handle, which the event methods test before
// they call.
core::Ref<bridge::LuaFunction> LuaManager::bindOptional(const char* name) {
    return mainState().getFunction(name);
}

bool LuaManager::OnMainStart() {
    if (auto* tasks = shell::AppFacade::Instance().GetManager<shell::TaskMgr>(shell::ManagerName::Task))
        tasks->ReleasePool();
    try {
        core::Ref<bridge::LuaFunction> main = mainState().getFunction("Main");
        if (!main)
            throw core::Exception(core::ExceptionKind::InvalidOperation, "the script global Main is missing");
        {
            // The inner scope disposes the handle of "Main" as soon as the call ends, before the
            // look-ups below. It runs once, so nothing needs to keep it.
            DisposeOnExit done{main};
            main->call();
        }
        // Looked up after "Main" has run, so functions that "Main" itself defines are found as
        // well.
        updateFunc = bindOptional("Update");
        lateUpdateFunc = bindOptional("LateUpdate");
        onDestroyFunc = bindOptional("OnDestroy");
        onApplicationQuitFunc = bindOptional("OnApplicationQuit");
        onApplicationPauseFunc = bindOptional("OnApplicationPause");
        onApplicationFocusFunc = bindOptional("OnApplicationFocus");
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("Starting the scripts failed: ") + failure.what());
        return false;
    }
    // Reached only when the start succeeded. It ends the package-read cache that BootDriver::Setup
    // turned on for loading.
    native::Easy::SetCacheState(false);
    return true;
}

void LuaManager::OnApplicationQuit() {
    if (onApplicationQuitFunc) {
        onApplicationQuitFunc->call();
        // Released after its call, so a second quit event finds no handle and the script function
        // is not called again.
        release(onApplicationQuitFunc);
    }
    // Comes after the script's quit function, which can therefore still use its open files, and
    // runs also when no such function is bound.
    LocalFiles::CloseAll();
}

void LuaManager::OnApplicationPause(bool paused) {
    if (!onApplicationPauseFunc) return;
    const std::array<core::Var, 1> args{paused};
    onApplicationPauseFunc->call(args);
}

void LuaManager::OnApplicationFocus(bool focused) {
    if (!onApplicationFocusFunc) return;
    const std::array<core::Var, 1> args{focused};
    onApplicationFocusFunc->call(args);
}

void LuaManager::OnDestroy() {
    if (!onDestroyFunc) return;
    onDestroyFunc->call();
    // The script's own function has run by now. The nulled handles stop later frames and events
    // from reaching the scripts, while onApplicationQuitFunc stays bound for a quit that follows.
    release(updateFunc);
    release(onDestroyFunc);
    release(lateUpdateFunc);
    release(onApplicationPauseFunc);
    release(onApplicationFocusFunc);
}

// Looks the function up by name for the one call and disposes the handle afterwards. The name may
// be a path through tables, such as "parser.register_text"; an unknown one gives an empty result
// and no error.
core::Var LuaManager::CallFunction(const std::string& funcName, std::span<const core::Var> args) {
    core::Ref<bridge::LuaFunction> function = mainState().getFunction(funcName);
    if (!function) return {};
    DisposeOnExit done{function};
    return function->call(args);
}

core::Var LuaManager::CallFunctionWith(const std::string& funcName, const core::Ref<bridge::LuaTable>& args) {
    std::vector<core::Var> values;
    const int64_t count = args ? args->length() : 0;
    // Script arrays count from 1: a table with length 2 is read at 1 and 2, and a missing table
    // has length 0 and gives a call without arguments.
    for (int64_t i = 1; i <= count; ++i) values.push_back(args->get(i));
    return CallFunction(funcName, values);
}

void LuaManager::AddBundle(const std::string& name, core::Ref<engine::AssetBundle> bundle) {
    const size_t slash = name.rfind('/');
    // For "ui/common/icons" the last slash is at 9, so the key is "icons"; a name without a slash
    // is the key as it stands. Bundles from different folders with the same last part share a key,
    // and the later one takes the slot.
    AddSearchBundle(slash == std::string::npos ? name : name.substr(slash + 1), std::move(bundle));
}

void LuaManager::AddSearchBundle(const std::string& name, core::Ref<engine::AssetBundle> bundle) {
    zipMap[name] = std::move(bundle);
}

void LuaManager::Close() {
    // Entries may hold null, as AddSearchBundle stores what it is given.
    for (auto& [name, bundle] : zipMap)
        if (bundle) bundle->Unload(true);
    zipMap.clear();
}

// The order matters: the function handles belong to the state, the loader delegate points to this
// manager and the codec was made over the state, so all of them go before the server that closes
// it.
void LuaManager::CloseServer() {
    release(updateFunc);
    release(lateUpdateFunc);
    release(onApplicationQuitFunc);
    release(onDestroyFunc);
    release(onApplicationPauseFunc);
    release(onApplicationFocusFunc);
    bridge::TarvixState::loaderDelegate = nullptr;
    codec = nullptr;
    svr = nullptr;
}

// Runs a full collection cycle, which blocks the calling thread until it is done.
void LuaManager::LuaGC() { lua_gc(mainState().L(), LUA_GCCOLLECT, 0); }

void LuaManager::LoadPBCProto(const std::string& name) {
    core::Var text;
    // A set protoPath wins over the package. The name is appended as it is, so the path needs its
    // closing separator: "proto/" and "a.txt" read "proto/a.txt". A file that cannot be opened
    // there throws.
    if (shell::SystemDefine::protoPath) {
        text = readText(*shell::SystemDefine::protoPath + name);
    } else if (std::optional<std::string> packaged =
                   native::Easy::GetPkgFileDataAsString("script/protobufs/" + name, true)) {
        text = *packaged;
    }
    const std::array<core::Var, 2> args{text, name};
    // Without a script function of that name the call does nothing, so the scripts must have
    // defined it before descriptions are loaded.
    CallFunction("parser.register_text", args);
}

}  // namespace tarvix::script_api
