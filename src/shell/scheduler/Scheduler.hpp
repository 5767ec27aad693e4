// Scheduler: a process-wide queue of callbacks run once per frame on the main thread: posted from
// any thread, for the next frame, after a delay, and a per-frame event.
#pragma once

#include <functional>

#include "platform/core/Delegate.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

class Scheduler final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Scheduler)

public:
    using Task = std::function<void()>;
    using FrameAction = core::Delegate<void()>;

    // The component on the persistent object "Scheduler", made when missing.
    static Scheduler& GetInstance();
    static void InitScheduler();
    static core::Ref<engine::Coroutine> RunCoroutine(core::Ref<core::IEnumerator> routine);

    // Any thread.
    static void PostTask(Task task);
    // Main thread: the next frame step, or the first one at or after `time` seconds of real time.
    static void Delay(Task task);
    static void Delay(Task task, float time);
    static void AddFrameEvent(core::Ref<FrameAction> action);
    static void RemoveFrameEvent(core::Ref<FrameAction> action);

    // The frame step: the per-frame event, then posted, next-frame and due delayed callbacks in that
    // order; a failing callback is logged and the next one still runs.
    void Update() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tarvix::shell
