// TimerManager: the manager "TimeManager": per-frame script lists, global frame handlers, the
// repeating script timer and the one-second timer of native targets.
#pragma once

#include <vector>

#include "shell/facade/Manager.hpp"
#include "shell/timers/LuaTimerList.hpp"
#include "shell/timers/TimerInfo.hpp"
#include "shell/util/FrameArgs.hpp"

namespace tarvix::shell {

// Main thread only. Removal marks an entry; it leaves its list at the end of the list's next step
// (and its script handle is disposed then). Entries added during a walk run in the same walk.
class TimerManager final : public Manager {
    TARVIX_OBJECT(TimerManager)

public:
    float Interval() const { return interval; }
    void SetInterval(float value) { interval = value; }

    // Schedules the repeating "Run": due at once, then every `value` seconds; each call adds an
    // independent repetition.
    void StartTimer(float value);
    // Cancels every repetition of "Run".
    void StopTimer();

    // Appends an every-frame entry; `nNextFrame` >= 1 limits it to that many frames, else it loops.
    void AddLuaUpdateEvent(int32_t nUniqueId, core::Ref<bridge::LuaFunction> fTimerUpdate,
                           int32_t nNextFrame);
    // Marks the last entry with the id.
    void RemoveLuaUpdateEvent(int32_t nUniqueId);
    void AddLuaLateUpdateEvent(int32_t nUniqueId, core::Ref<bridge::LuaFunction> fTimerUpdate);
    void RemoveLuaLateUpdateEvent(int32_t nUniqueId);

    void AddTimerEvent(core::Ref<TimerInfo> info);
    void RemoveTimerEvent(TimerInfo* info);
    void StopTimerEvent(TimerInfo* info);
    void ResumeTimerEvent(TimerInfo* info);

    // Schedules the repeating "LuaRun" (due at once, then every `value` seconds) calling `func`; a
    // repetition and function from an earlier call are cancelled and disposed first.
    void StartLuaTimer(float value, core::Ref<bridge::LuaFunction> func);
    // Cancels "LuaRun" and disposes its function.
    void StopLuaTimer();

    // The one-second cycle and the script timer's call (run by the repetitions).
    void Run();
    void LuaRun();

    bool bStartLuaUpdate = false;                          // switches OnLuaUpdateHandle on
    bool bStartLuaLateUpdate = false;                      // switches OnLuaLateUpdateHandle on
    core::Ref<bridge::LuaFunction> OnLuaUpdateHandle;      // global every-frame handler
    core::Ref<bridge::LuaFunction> OnLuaLateUpdateHandle;  // global late-frame handler

    // Entry counts (tests and diagnostics).
    size_t UpdateEntryCount() const { return luaUpdateFuncs.size(); }
    size_t LateUpdateEntryCount() const { return luaLateUpdateFuncs.size(); }
    size_t TimerEventCount() const { return objects.size(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    bool InvokeMethod(std::string_view methodName) override;

private:
    // One step of a per-frame list, its calls made in `calls`; `counted` decrements the frame counts.
    static void step(LuaTimerList& list, bool counted, FrameCalls& calls);
    bool holds(const TimerInfo* info) const;

    float interval = 1;                          // last StartTimer value, seconds
    std::vector<core::Ref<TimerInfo>> objects;   // one-second targets, in registration order
    LuaTimerList luaUpdateFuncs;                 // every-frame entries
    LuaTimerList luaLateUpdateFuncs;             // late-frame entries
    core::Ref<bridge::LuaFunction> luaCallBack;  // the repeating script timer's function
};

}  // namespace tarvix::shell
