// TarvixState: creation and boot, owner-thread rule, protected calls, release queue and tick.
#include "bridge/state/TarvixState.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixArray.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/BootChunks.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/ProtectedCall.hpp"
#include "bridge/state/ScriptFunctions.hpp"
#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::bridge {

namespace {

constexpr const char* bg_thread_text = "Can't access lua in bg thread";
constexpr const char* destroyed_text = "TarvixState had been destroyed, can't used yet";

// Native handle → state, for every open state of the process.
struct StateMap {
    // Guards states and is held only for the map operation itself, never while a VM is being
    // called.
    std::mutex lock;
    std::unordered_map<lua_State*, TarvixState*> states;
};

StateMap& stateMap() {
    static StateMap map;
    return map;
}

// One-entry memo of the last lookup; per thread, so states owned by different threads never race.
// Closing any state bumps the generation, so no memo outlives the handle it names.
std::atomic<uint64_t> g_generation{0};
// The memo starts out null and is set back to null after a close; get turns a null handle away
// before comparing, so an empty memo cannot match.
thread_local lua_State* t_oldPtr = nullptr;
thread_local TarvixState* t_oldState = nullptr;
thread_local uint64_t t_oldGeneration = 0;

// Finds main handles only, because those are what registerState stores. A coroutine has a
// lua_State of its own and gives null here, which get resolves through "__main_state".
TarvixState* findRegistered(lua_State* L) {
    StateMap& map = stateMap();
    std::lock_guard guard(map.lock);
    auto found = map.states.find(L);
    return found == map.states.end() ? nullptr : found->second;
}

void remember(lua_State* L, TarvixState* state) {
    t_oldPtr = L;
    t_oldState = state;
    t_oldGeneration = g_generation.load(std::memory_order_acquire);
}

void registerState(lua_State* L, TarvixState* state) {
    StateMap& map = stateMap();
    std::lock_guard guard(map.lock);
    map.states[L] = state;
}

// The entry goes before the generation is bumped, so a thread that sees the new generation
// searches a map that no longer holds the handle. Memos of other threads cannot be reached from
// here, hence the counter: a memo taken at generation 4 stops matching once a close makes it 5.
void unregister(lua_State* L) {
    {
        StateMap& map = stateMap();
        std::lock_guard guard(map.lock);
        map.states.erase(L);
    }
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    remember(nullptr, nullptr);
}

// An error outside every protected call. Nothing can catch it: throwing from here would unwind
// through the VM's frames, whose unwinder calls this function again, so it reports and aborts.
[[noreturn]] int panicCallback(lua_State* L) {
    const std::string report = "unprotected error in call to Lua API (" + LuaDLL::lua_totext(L, -1) + ")";
    // A logger that throws must not get in the way of the stderr line and the abort below.
    try {
        Logger::LogError(report);
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", report.c_str());
    std::abort();
}

// Runs a boot chunk under the state's error handler and keeps its `count` results in the registry
// (references in result order; 0 for a result that is no function). A chunk that does not compile
// throws; one that fails while running gives no references.
std::vector<int> runChunkForFunctions(TarvixState& state, const char* chunk, const char* chunkName,
                                      int count) {
    lua_State* L = state.L();
    // Taken before the handler is pushed, so that restoring this height drops the handler along
    // with leftover results or an error message.
    int top = lua_gettop(L);
    int handler = state.pushTry();
    if (luaL_loadbuffer(L, chunk, std::char_traits<char>::length(chunk), chunkName) != 0) {
        std::string message = LuaDLL::lua_totext(L, -1);
        lua_settop(L, top);
        throw core::Exception("LuaException", message);
    }
    std::vector<int> references(static_cast<size_t>(count), 0);
    if (lua_pcall(L, 0, count, handler) == 0) {
        // The last result lies on top, so the references are filled backwards: with count 2, index
        // 1 is taken first, then index 0. Both branches pop one value, which exposes the result
        // before it. Results the chunk did not return arrive as nil and keep their 0, a number
        // luaL_ref does not give to a function.
        for (int i = count - 1; i >= 0; --i) {
            if (lua_isfunction(L, -1))
                references[static_cast<size_t>(i)] = luaL_ref(L, LUA_REGISTRYINDEX);
            else
                lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return references;
}

}  // namespace

const core::Type& TarvixState::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "Tarvix.TarvixState", .base = &core::Object::StaticType()});
    return type;
}

// Read when the first handler of a state is pushed, which is also when the reference to it is
// made.
LuaCSFunction TarvixState::errorFunc = &ScriptFunctions::errorReport;
TarvixState::LoaderDelegate TarvixState::loaderDelegate;
// Shared by all states of the process; when true, the script output functions append a traceback
// to their text.
bool TarvixState::printTrace = false;

// One set of hooks serves all states. Each may be left empty, so callers test a hook before
// calling it.
TarvixStateHooks& TarvixState::hooks() {
    static TarvixStateHooks seams;
    return seams;
}

TarvixState::TarvixState() : m_mainThread(std::this_thread::get_id()) {
    m_l = luaL_newstate();
    if (m_l == nullptr) throw core::Exception("LuaException", "can't create a Lua state");
    // Comes before boot because the boot functions look the state up by its handle, and
    // "__main_state" is not set until ScriptFunctions::init runs.
    registerState(m_l, this);
    try {
        lua_atpanic(m_l, &panicCallback);
        // Opening the libraries and booting can raise script errors; without the protected call
        // these would end in panicCallback and abort the process instead of reaching the catch
        // below.
        runProtected(m_l, [this] {
            luaL_openlibs(m_l);
            boot();
        });
        createProxyObject();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the VM is closed here. The
        // cache and the map entry outlast lua_close because finalizers run during it and may look
        // up the state.
        lua_close(m_l);
        m_cache.reset();
        unregister(m_l);
        m_l = nullptr;
        throw;
    }
}

TarvixState::~TarvixState() {
    if (m_l == nullptr) return;
    m_mainThread = std::this_thread::get_id();  // nothing else can reach a state being destroyed
    Close();
}

// The order matters: pushCSFunction needs the check closure reference, so that is made first, and
// ScriptFunctions::init, which wraps several functions with it, comes last. Failures in the
// earlier steps throw, whereas a script error in init is dropped by pcall after the handler has
// seen it, and construction goes on.
void TarvixState::boot() {
    if (LuaDLL::lua_dostring(m_l, BootChunks::checkClosure) != 0 || !lua_isfunction(m_l, -1))
        throw core::Exception("LuaException", "check closure chunk failed: " + LuaDLL::lua_totext(m_l, -1));
    m_checkClosureRef = luaL_ref(m_l, LUA_REGISTRYINDEX);
    lua_settop(m_l, 0);
    m_cache = std::make_unique<ObjectCache>(m_l);
    std::vector<int> members = runChunkForFunctions(*this, BootChunks::members, "members", 2);
    // The chunk returns the new-index function first and the index function second.
    m_newIndexFuncRef = members[0];
    m_indexFuncRef = members[1];
    fillFastPushers();
    pcall(&ScriptFunctions::init);
}

// Tries the memo, then the map, then the "__main_state" global, through which a coroutine reaches
// its main handle. The memo then holds the main handle, not the coroutine's. Returns null when no
// state is found.
TarvixState* TarvixState::get(lua_State* L) {
    if (L == nullptr) return nullptr;
    if (L == t_oldPtr && t_oldGeneration == g_generation.load(std::memory_order_acquire)) return t_oldState;
    if (TarvixState* state = findRegistered(L)) {
        remember(L, state);
        return state;
    }
    lua_pushliteral(L, "__main_state");
    // A raw read, so that a metatable on the globals cannot run script code or raise an error
    // during a lookup.
    lua_rawget(L, LUA_GLOBALSINDEX);
    void* mainHandle = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    // The map has already missed L, so a main handle equal to L means no open state; going on
    // would recurse without end.
    if (mainHandle == nullptr || mainHandle == L) return nullptr;
    return get(static_cast<lua_State*>(mainHandle));
}

void TarvixState::failAccess(const char* failure) {
    Logger::LogError(failure);
    throw core::Exception("LuaException", failure);
}

// Chooses the text by the handle: null means the state was closed, otherwise the calling thread is
// taken to be the wrong one.
void TarvixState::failUnusable() const { failAccess(m_l == nullptr ? destroyed_text : bg_thread_text); }

int TarvixState::Top() const { return lua_gettop(L()); }

void TarvixState::UpdateMainThreadId() { m_mainThread = std::this_thread::get_id(); }

std::thread::id TarvixState::GetMainThreadId() const { return m_mainThread; }

int TarvixState::pushTry() { return pushErrorHandler(L()); }

// luaL_ref pops the value it stores, so the handler is duplicated first; the remaining copy is the
// one whose index is returned.
int TarvixState::pushFirstErrorHandler(lua_State* L) {
    lua_pushcfunction(L, errorFunc);
    lua_pushvalue(L, -1);
    m_errorRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return lua_gettop(L);
}

// Does not tell the caller about a failure. On error one message lies above the handler and is
// popped, so both outcomes leave the handler on top for removal and the stack at its former
// height.
void TarvixState::pcall(LuaCSFunction f) {
    lua_State* L = this->L();
    int handler = pushTry();
    lua_pushcfunction(L, f);
    if (lua_pcall(L, 0, 0, handler) != 0) lua_pop(L, 1);
    lua_remove(L, handler);
}

void TarvixState::pushCSFunction(lua_State* L, LuaCSFunction f) {
    lua_pushcfunction(L, f);
    wrapChecked(L);
}

void TarvixState::wrapChecked(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_checkClosureRef);
    // Puts the check closure below the function, as lua_pcall expects; the call then replaces both
    // with the wrapped function, leaving the stack height unchanged.
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        std::string message = LuaDLL::lua_totext(L, -1);
        lua_pop(L, 1);
        throw core::Exception("LuaException", message);
    }
}

// Touches only the queue, not the VM, so threads other than the owner can hand in references;
// checkRef releases them later.
void TarvixState::gcRef(UnRefAction act, int reference) {
    std::lock_guard guard(m_refQueueLock);
    m_refQueue.push_back({act, reference});
}

void TarvixState::gcRef(int reference) { gcRef(&LuaDLL::lua_unref, reference); }

// Handles just the entries present at the start. With three queued and an action that adds a
// fourth, three run now and the fourth waits for the next call, so actions that keep queueing
// cannot hold up the tick.
void TarvixState::checkRef() {
    lua_State* L = this->L();
    size_t count = 0;
    {
        std::lock_guard guard(m_refQueueLock);
        count = m_refQueue.size();
    }
    for (size_t i = 0; i < count; ++i) {
        UnrefPair pair{};
        {
            std::lock_guard guard(m_refQueueLock);
            pair = m_refQueue.front();
            m_refQueue.pop_front();
        }
        // Runs with the lock released, so the action can itself call gcRef, and after the entry is
        // popped, so an action that throws is not repeated.
        pair.act(L, pair.r);
    }
}

void TarvixState::tick() {
    if (!canTick()) return;
    checkRef();
    if (hooks().advanceTimer) hooks().advanceTimer(engine::Time::DeltaTime());
}

void TarvixState::startTick() {
    // The callback captures this; destroyProxyObject clears it before the state goes away.
    if (m_proxy) m_proxy->onUpdate = [this] { tick(); };
}

void TarvixState::openBridgeLib() {
    lua_State* L = this->L();
    TarvixStateHooks& seams = hooks();
    TarvixArray::init(L);
    if (seams.openReflection) seams.openReflection(L);
    lua_newtable(L);
    lua_setglobal(L, "__LuaDelegate");
    // Openers run in the order listed, after the arrays, reflection and the "__LuaDelegate" table
    // are in place. The flag below is set last, so an opener that throws leaves it untouched.
    for (auto* opener :
         {&seams.openTimer, &seams.openThreads, &seams.openByteArray, &seams.openBridgeLibrary})
        if (*opener) (*opener)(L);
    m_openedBridgeLib = true;
}

// Keyed by the address of the type; registering a type again replaces its pusher.
void TarvixState::regPushVar(const core::Type& type, PushVarDelegate pusher) {
    m_typePushMap[&type] = pusher;
}

// Matches the exact type without trying its bases, and leaves pusher unchanged on a miss.
bool TarvixState::tryGetTypePusher(const core::Type& type, PushVarDelegate& pusher) const {
    auto found = m_typePushMap.find(&type);
    if (found == m_typePushMap.end()) return false;
    pusher = found->second;
    return true;
}

void TarvixState::createProxyObject() {
    if (m_proxy) return;
    core::Ref<engine::GameObject> proxyObject = core::MakeRef<engine::GameObject>("LuaSvrProxy");
    m_proxy = proxyObject->AddComponent<TarvixSvrComponent>();
    engine::EngineObject::DontDestroyOnLoad(proxyObject.get());
    m_proxy->state = this;
}

void TarvixState::destroyProxyObject() {
    if (!m_proxy) return;
    // Both links are cut before the object is destroyed, so nothing its destruction triggers can
    // tick or reach this state through the component.
    m_proxy->state = nullptr;
    m_proxy->onUpdate = nullptr;
    if (engine::GameObject* proxyObject = m_proxy->GetGameObject())
        engine::EngineObject::DestroyImmediate(proxyObject);
    m_proxy = nullptr;
}

// Searches within the text because the VM puts a position in front, as in "main.lua:3: stack
// overflow". A script's own message containing either phrase counts as well.
bool TarvixState::isFatalFailure(std::string_view text) {
    return text.find("stack overflow") != std::string_view::npos ||
           text.find("not enough memory") != std::string_view::npos;
}

// The proxy goes first so that no tick can enter a closing VM. The cache and map entry stay until
// lua_close returns, since finalizers may still need them. After that L is only an address serving
// as a key, and must not be passed to the Lua API. The null handle set at the end makes the
// destructor return at once.
void TarvixState::Close() {
    lua_State* L = this->L();
    destroyProxyObject();
    if (hooks().deleteTimers) hooks().deleteTimers(L);
    Logger::Log("Finalizing Lua State.");
    lua_close(L);
    // Finalizers that ran during the close may have added timers for the closed state.
    if (hooks().deleteTimers) hooks().deleteTimers(L);
    m_cache.reset();
    unregister(L);
    m_l = nullptr;
}

}  // namespace tarvix::bridge
