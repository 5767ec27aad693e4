// TimerManager: the list walks, the repetitions and the script timer's protected call.
#include "shell/timers/TimerManager.hpp"

#include <algorithm>

#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

// Calls script functions and native targets on a schedule. Update and LateUpdate each call their
// global handler first, if it is switched on, then walk their script list through step, sharing
// one FrameCalls. Run and LuaRun are reached by name: StartTimer and StartLuaTimer schedule the
// repetitions, and InvokeMethod turns the name back into a call. Removal during a walk only sets a
// mark and entries leave after the walk, so indices stay valid while callbacks add or remove.
TARVIX_DEFINE_TYPE(TimerManager, "TimerManager", Manager)

namespace {
// Scheduling, cancelling and InvokeMethod must agree on these names; a name that matches neither
// goes to the base class.
constexpr std::string_view kRun = "Run";
constexpr std::string_view kLuaRun = "LuaRun";
}  // namespace

void TimerManager::Start() { StartTimer(1); }

void TimerManager::StartTimer(float value) {
    interval = value;
    InvokeRepeating(kRun, 0, value);
}

void TimerManager::StopTimer() { CancelInvoke(kRun); }

void TimerManager::AddLuaUpdateEvent(int32_t nUniqueId, core::Ref<bridge::LuaFunction> fTimerUpdate,
                                     int32_t nNextFrame) {
    // A count below 1 means no limit: 3 clears bLoop and gives three frames, while 0 sets bLoop
    // and the count is then left untouched by step.
    luaUpdateFuncs.Add({.nUniqueId = nUniqueId,
                        .delete_ = false,
                        .nNextFrame = nNextFrame,
                        .bLoop = nNextFrame < 1,
                        .fTimerUpdate = std::move(fTimerUpdate)});
}

void TimerManager::RemoveLuaUpdateEvent(int32_t nUniqueId) { luaUpdateFuncs.Mark(nUniqueId); }

void TimerManager::AddLuaLateUpdateEvent(int32_t nUniqueId, core::Ref<bridge::LuaFunction> fTimerUpdate) {
    luaLateUpdateFuncs.Add({.nUniqueId = nUniqueId,
                            .delete_ = false,
                            .nNextFrame = 0,
                            .bLoop = true,
                            .fTimerUpdate = std::move(fTimerUpdate)});
}

void TimerManager::RemoveLuaLateUpdateEvent(int32_t nUniqueId) { luaLateUpdateFuncs.Mark(nUniqueId); }

bool TimerManager::holds(const TimerInfo* info) const {
    return info && std::any_of(objects.begin(), objects.end(),
                               [info](const core::Ref<TimerInfo>& entry) { return entry.get() == info; });
}

void TimerManager::AddTimerEvent(core::Ref<TimerInfo> info) {
    // An info marked for removal but not yet erased still counts as held, so adding it again
    // before then changes nothing.
    if (info && !holds(info.get())) objects.push_back(std::move(info));
}

void TimerManager::RemoveTimerEvent(TimerInfo* info) {
    if (holds(info)) info->delete_ = true;
}

void TimerManager::StopTimerEvent(TimerInfo* info) {
    if (holds(info)) info->stop = true;
}

void TimerManager::ResumeTimerEvent(TimerInfo* info) {
    if (holds(info)) info->stop = false;
}

void TimerManager::StartLuaTimer(float value, core::Ref<bridge::LuaFunction> func) {
    CancelInvoke(kLuaRun);
    // When the same function is passed again it must stay undisposed, because the new repetition
    // goes on calling it.
    if (luaCallBack && luaCallBack != func) luaCallBack->Dispose();
    InvokeRepeating(kLuaRun, 0, value);
    luaCallBack = std::move(func);
}

void TimerManager::StopLuaTimer() {
    CancelInvoke(kLuaRun);
    if (luaCallBack) luaCallBack->Dispose();
    luaCallBack = nullptr;
}

void TimerManager::step(LuaTimerList& list, bool counted, FrameCalls& calls) {
    for (size_t i = 0; i < list.size(); ++i) {
        LuaTimerInfo& entry = list[i];
        if (entry.delete_) continue;
        // The count drops before the call, so the last frame still runs: 2 becomes 1 and is
        // called, next frame 1 becomes 0, is marked, called once more and swept. Marked first, the
        // entry leaves in this step's sweep.
        if (counted && !entry.bLoop && --entry.nNextFrame < 1) entry.delete_ = true;
        // Entries leave only in the sweep below, so the handle outlives the call even when the list
        // grows (and moves its entries) during it.
        if (bridge::LuaFunction* function = entry.fTimerUpdate.get()) calls.call(*function);
    }
    list.Sweep();
}

void TimerManager::Update() {
    FrameCalls calls;
    // A local handle: the handler may replace or clear OnLuaUpdateHandle during its own call.
    if (core::Ref<bridge::LuaFunction> handler = OnLuaUpdateHandle; bStartLuaUpdate && handler)
        calls.call(*handler);
    step(luaUpdateFuncs, true, calls);
}

void TimerManager::LateUpdate() {
    FrameCalls calls;
    if (core::Ref<bridge::LuaFunction> handler = OnLuaLateUpdateHandle; bStartLuaLateUpdate && handler)
        calls.call(*handler);
    step(luaLateUpdateFuncs, false, calls);
}

void TimerManager::Run() {
    for (size_t i = 0; i < objects.size(); ++i) {
        // The local handle keeps the info alive and reachable when TimerUpdate registers another
        // target and the vector reallocates.
        core::Ref<TimerInfo> info = objects[i];
        if (info->delete_ || info->stop) continue;
        if (ITimerBehaviour* target = info->Target()) target->TimerUpdate();
        ++info->tick;
    }
    // Erasing waits until the walk is over, as doing it inside would shift later targets under the
    // index and skip one.
    std::erase_if(objects, [](const core::Ref<TimerInfo>& info) { return info->delete_; });
}

void TimerManager::LuaRun() {
    // A local handle: the callback may stop or restart the timer, which disposes and drops luaCallBack.
    const core::Ref<bridge::LuaFunction> callback = luaCallBack;
    if (!callback) return;
    try {
        lua_State* L = callback->L();
        bridge::LuaStackGuard restore(L);
        lua_pushcfunction(L, &bridge::LuaDLL::LuaErrorHandler);
        // The handler was pushed last, so the stack top is its index: on a stack of height 3 it
        // lands at 4, and 4 is passed along with zero arguments.
        callback->pcall(0, lua_gettop(L));
    } catch (const core::Exception& failure) {
        engine::EngineLog::LogError("LuaError : " + failure.FullText());
    }
}

bool TimerManager::InvokeMethod(std::string_view methodName) {
    if (methodName == kRun) {
        Run();
        return true;
    }
    if (methodName == kLuaRun) {
        LuaRun();
        return true;
    }
    return Manager::InvokeMethod(methodName);
}

}  // namespace tarvix::shell
