// TarvixState: one script VM with its boot chunks, error handler, owner thread and release queue.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/ScriptFunctions.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

class LuaFunction;
class LuaTable;
class ObjectCache;
class TarvixSvrComponent;

// Seams that later parts of the bridge fill at start-up. Each empty function is skipped.
struct TarvixStateHooks {
    // Advances the script timer wheel by the frame time in seconds (run by tick on the owner).
    std::function<void(float seconds)> advanceTimer;
    // Deletes every script timer added from a native state (run by Close).
    std::function<void(lua_State*)> deleteTimers;
    // Bridge libraries opened by openBridgeLib, in this order around the array metatable and the
    // "__LuaDelegate" table.
    std::function<void(lua_State*)> openReflection;
    std::function<void(lua_State*)> openTimer;
    std::function<void(lua_State*)> openThreads;
    std::function<void(lua_State*)> openByteArray;
    std::function<void(lua_State*)> openBridgeLibrary;
};

class TarvixState : public core::Object {
    TARVIX_OBJECT(TarvixState)

public:
    // Release of one registry reference on the owner thread.
    using UnRefAction = void (*)(lua_State* L, int reference);
    // Fast pusher of one exact framework type (see regPushVar).
    using PushVarDelegate = void (*)(lua_State* L, const core::Var& value);
    using OutputDelegate = std::function<void(const std::string& text)>;
    // Reads a script file by name (may set the absolute name); nothing when it is missing.
    using LoaderDelegate = std::function<std::optional<std::vector<uint8_t>>(const std::string& fileName,
                                                                             std::string& absoluteName)>;

    // Creates the VM on the calling thread, which becomes its owner, and runs the boot chunks.
    TarvixState();
    ~TarvixState() override;

    // The state owning a native handle (script threads included), or null.
    static TarvixState* get(lua_State* L);

    // The native handle; throws "Can't access lua in bg thread" off the owner thread and
    // "TarvixState had been destroyed, can't used yet" after Close (both logged).
    lua_State* L() const {
        if (m_l != nullptr && isMainThread()) [[likely]]
            return m_l;
        failUnusable();
    }
    lua_State* handle() const { return L(); }
    int Top() const;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread.load(); }
    void UpdateMainThreadId();
    std::thread::id GetMainThreadId() const;

    // Protected calls: pushes the error handler and returns its absolute index.
    int pushTry();
    // pushTry for callers on the owner thread that already hold `L` from L().
    int pushErrorHandler(lua_State* L) {
        if (m_errorRef == 0) return pushFirstErrorHandler(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_errorRef);
        return lua_gettop(L);
    }
    // Runs `f` as a plain C function under the error handler, no arguments, no results.
    void pcall(LuaCSFunction f);
    // Pushes `f` wrapped in the check closure (a false first result raises the second).
    void pushCSFunction(lua_State* L, LuaCSFunction f);
    // Replaces the function on top of the stack by its check-closure wrapper.
    void wrapChecked(lua_State* L);
    // Registry references of the member-read and member-write functions used by type tables.
    int indexFuncRef() const { return m_indexFuncRef; }
    int newIndexFuncRef() const { return m_newIndexFuncRef; }

    // Running chunks. doBuffer throws core::Exception when the chunk does not compile; a chunk
    // that fails while running is reported by the error handler and gives false / null.
    core::Var doString(const std::string& text, const std::string& chunkName = "temp buffer");
    core::Var doFile(const std::string& fileName);
    bool doBuffer(std::span<const uint8_t> bytes, const std::string& chunkName, core::Var& result);
    std::optional<std::vector<uint8_t>> loadFile(const std::string& fileName, std::string& absoluteName);
    // The bytes without a leading byte-order mark, when they are longer than the mark.
    static std::span<const uint8_t> CleanUTF8Bom(std::span<const uint8_t> bytes);
    // Calls the function at a global path with no arguments.
    core::Var run(const std::string& entry);
    // Values above `from`: null, the one value, or an object array; the stack is set back to `from`.
    core::Var topObjects(int from);

    // Dotted-path access from the globals, or from the table held by a registry reference.
    core::Var getValue(std::string_view path, bool wholekey = false, bool rawget = false);
    void setValue(std::string_view path, const core::Var& value, bool wholekey = false, bool rawset = false);
    core::Var getValue(int tableRef, std::string_view path, bool wholekey = false, bool rawget = false);
    void setValue(int tableRef, std::string_view path, const core::Var& value, bool wholekey = false,
                  bool rawset = false);
    core::Var getValue(int tableRef, int64_t index, bool rawget = false);
    void setValue(int tableRef, int64_t index, const core::Var& value, bool rawset = false);
    core::Var getValue(int tableRef, core::Object* key, bool rawget = false);
    void setValue(int tableRef, core::Object* key, const core::Var& value);
    // The value at a path as a handle; null when nothing is there; another kind is a cast failure.
    core::Ref<LuaFunction> getFunction(std::string_view path);
    core::Ref<LuaTable> getTable(std::string_view path);

    // Queues a registry reference for release by the owner's next tick. Any thread.
    void gcRef(UnRefAction act, int reference);
    void gcRef(int reference);
    // Releases what was queued before the call (owner thread).
    void checkRef();
    // Per-frame work on the owner thread: releases, then one timer advance.
    virtual void tick();
    // From now on the proxy component runs tick every frame.
    void startTick();
    TarvixSvrComponent* proxyComponent() const { return m_proxy.get(); }

    // Opens the bridge's own libraries once (array metatable, "__LuaDelegate", and the hooks).
    void openBridgeLib();
    bool openedBridgeLib() const { return m_openedBridgeLib; }

    // Fast pushers by exact run-time type, consulted first by the generic push (TarvixObject::pushVar);
    // the constructor fills those of numbers, text, booleans, handles and the five value tables.
    void regPushVar(const core::Type& type, PushVarDelegate pusher);
    bool tryGetTypePusher(const core::Type& type, PushVarDelegate& pusher) const;

    // Made by the constructor as std::make_unique<ObjectCache>(L) and kept until the VM is closed
    // (the userdata finalizers that run while closing still find it).
    ObjectCache* objectCache() const { return m_cache.get(); }

    // Closes the VM; a second Close throws the destroyed-state error.
    void Close();

    // A failure that must end every walk of script callbacks, not only the failing call: a stack
    // overflow or an exhausted allocator. Noted by the error handler and the protected call, taken
    // (and cleared) by whoever decides whether to go on; empty when there is none.
    void noteFatalFailure(std::string text) { m_fatalFailure = std::move(text); }
    std::string takeFatalFailure() { return std::exchange(m_fatalFailure, {}); }
    bool hasFatalFailure() const { return !m_fatalFailure.empty(); }
    void clearFatalFailure() { m_fatalFailure.clear(); }
    // Whether a script error text is one of those failures.
    static bool isFatalFailure(std::string_view text);

    // The metatable that value tables of each engine value kind were last seen with (see the
    // value-table reads of NativeEntries), so that a read compares metatables by identity before it
    // compares type names.
    struct SeenMetatable {
        int reference = LUA_NOREF;    // registry reference that keeps the table alive
        const void* table = nullptr;  // its address (lua_topointer); null until the first read
    };
    static constexpr size_t kValueTableKinds = 5;
    SeenMetatable& valueMetatable(size_t kind) { return m_valueMetatables[kind]; }
    // Registry reference of the interned global name under which each engine value kind's instance
    // metatable is published (see the value-table pushes of NativeEntries), so that a push hashes no
    // name; LUA_NOREF until the first push.
    int& valueInstanceKey(size_t kind) { return m_valueInstanceKeys[kind].reference; }

    // Output hooks of this state (none by default).
    OutputDelegate logDelegate;
    OutputDelegate errorDelegate;
    OutputDelegate warnDelegate;

    // Process-wide: the error handler fixed by states on their first protected call, the file
    // loader installed by the script host, the traceback switch of print, and the seams.
    static LuaCSFunction errorFunc;
    static LoaderDelegate loaderDelegate;
    static bool printTrace;
    static TarvixStateHooks& hooks();

    // Open and on the owner thread: L() answers without failing.
    bool accessible() const { return m_l != nullptr && isMainThread(); }

protected:
    // The condition under which a tick does its work.
    bool canTick() const { return accessible(); }

private:
    friend int ScriptFunctions::init(lua_State* L);
    friend int ScriptFunctions::errorReport(lua_State* L);

    struct UnrefPair {
        UnRefAction act;  // release operation
        int r;            // registry reference
    };

    void boot();
    void fillFastPushers();
    void createProxyObject();
    void destroyProxyObject();
    [[noreturn]] static void failAccess(const char* failure);
    // The failure of L() on a closed state or off the owner thread.
    [[noreturn]] void failUnusable() const;
    // pushErrorHandler's first call: makes the handler's registry reference.
    int pushFirstErrorHandler(lua_State* L);

    lua_State* m_l = nullptr;                   // native state; null after Close
    std::atomic<std::thread::id> m_mainThread;  // owner thread; read from any thread
    std::string m_name;                         // "main" for the main state
    std::mutex m_refQueueLock;                  // guards m_refQueue only
    std::deque<UnrefPair> m_refQueue;           // references waiting for release
    int m_checkClosureRef = 0;                  // registry reference of the check-closure factory
    int m_errorRef = 0;                         // registry reference of the error handler; 0 until needed
    int m_newIndexFuncRef = 0;                  // member-write function
    int m_indexFuncRef = 0;                     // member-read function
    int m_dumpStackRef = 0;                     // stack-dump function; 0 when the chunk gave none
    bool m_openedBridgeLib = false;             // openBridgeLib has run
    std::string m_fatalFailure;                 // see noteFatalFailure; empty when none is pending
    struct InternedKey {
        int reference = LUA_NOREF;
    };
    std::array<SeenMetatable, kValueTableKinds> m_valueMetatables;         // see valueMetatable
    std::array<InternedKey, kValueTableKinds> m_valueInstanceKeys;         // see valueInstanceKey
    std::unordered_map<const core::Type*, PushVarDelegate> m_typePushMap;  // fast pushers
    std::unique_ptr<ObjectCache> m_cache;                                  // objects reachable from scripts
    core::Ref<TarvixSvrComponent> m_proxy;  // component on "LuaSvrProxy" that runs tick
};

}  // namespace tarvix::bridge
