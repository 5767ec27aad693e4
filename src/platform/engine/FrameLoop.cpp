/*
 * Runs engine frames and ends a run. Step advances time, loads and messages, then walks the
 * behaviour list and the schedulers phase by phase, letting deferred scene work happen only
 * between phases. Run repeats Step and paces it on Time's clock until the shared quit flag is set
 * or the frame limit is reached. Shutdown and Reset then empty the shared state, in an order that
 * lets destroy callbacks finish before the queues they may fill are dropped.
 */
#include "platform/engine/FrameLoop.hpp"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/ImageEffects.hpp"
#include "platform/engine/ImmediateGui.hpp"
#include "platform/engine/LayerNames.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/WalkableRegion.hpp"
#include "platform/engine/assets/Asset.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/engine/detail/BehaviourList.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/DestroyQueue.hpp"
#include "platform/engine/detail/InvokeScheduler.hpp"
#include "platform/engine/detail/MainThread.hpp"
#include "platform/engine/detail/MessageQueue.hpp"
#include "platform/engine/detail/RoutineScheduler.hpp"

namespace tarvix::engine {
namespace {

constexpr int32_t kDefaultFrameRate = 30;

// Atomic and lock-free, so that a signal handler may request the quit.
std::atomic<bool> g_quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
double g_frameTime = 0;  // fixed seconds a frame for Run; 0 paces by the target frame rate

// The list is built on first use, so a step can be added during static initialization whatever the
// order of the source files, and it is never destroyed at exit.
std::vector<void (*)()>& LateFrameSteps() {
    static auto* steps = new std::vector<void (*)()>();  // main thread only
    return *steps;
}

}  // namespace

void FrameLoop::Step() {
    TARVIX_ASSERT_MAIN_THREAD("FrameLoop.Step");
    Time::BeginFrame();
    SceneManager::StepLoads();
    Asset::StepUnloads();
    detail::MessageQueue::Instance().DeliverQueued();
    detail::BehaviourList& behaviours = detail::BehaviourList::Instance();
    // Scene loads asked for inside a phase take effect once it has ended. A phase that fails still
    // ends, so that later loads outside a frame are not held back.
    struct InFrameMark {
        InFrameMark() { SceneManager::SetInFrame(true); }
        ~InFrameMark() { SceneManager::SetInFrame(false); }
    };
    // The inner braces end the mark before RunDeferred, so deferred loads run with the in-frame
    // state off. If the phase throws, the mark is still cleared but RunDeferred is skipped and the
    // exception leaves Step.
    auto phase = [](auto&& run) {
        {
            InFrameMark inFrame;
            run();
        }
        SceneManager::RunDeferred();
    };
    phase([&] { behaviours.RunStarts(); });
    phase([&] { behaviours.RunUpdates(); });
    // Routines and invokes share one phase, so a scene load asked for by a routine waits until the
    // due invokes have run too.
    phase([] {
        detail::RoutineScheduler::Instance().RunFramePhase(Time::FrameCount());
        detail::InvokeScheduler::Instance().RunDue(Time::ScaledTimeExact());
    });
    phase([&] { behaviours.RunLateUpdates(); });
    phase([] { detail::RoutineScheduler::Instance().RunEndOfFramePhase(); });
    phase([] {
        for (void (*step)() : LateFrameSteps()) step();
    });
    phase([] { detail::DestroyQueue::Instance().DestroyDue(Time::ScaledTimeExact()); });
    // Compact waits until the phases are over, when none of this frame's walks over the behaviour
    // list is still in progress.
    behaviours.Compact();
}

// Steps are told apart by function pointer. Add them outside phase 7, since push_back may
// reallocate the vector that Step is iterating.
void FrameLoop::AddLateFrameStep(void (*step)()) {
    std::vector<void (*)()>& steps = LateFrameSteps();
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

int64_t FrameLoop::Run(int64_t maxFrames) {
    Clock& clock = Time::GetClock();
    double nextFrame = clock.Now();
    int64_t frames = 0;
    while (!g_quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        Step();
        ++frames;
        // Tested again here so that a quit requested during the frame does not first wait out the
        // frame interval.
        if (g_quitRequested) break;
        int32_t rate = Time::TargetFrameRate();
        // The deadline moves on from the previous deadline, not from now, so the time Step takes
        // does not add up as drift. At 30 frames a second with a deadline of 10.000, the next is
        // 10.033; a frame done at 10.020 waits, while one done at 10.050 restarts the schedule
        // from 10.050.
        nextFrame += g_frameTime > 0 ? g_frameTime : 1.0 / (rate > 0 ? rate : kDefaultFrameRate);
        double now = clock.Now();
        if (nextFrame > now) {
            clock.WaitUntil(nextFrame);
        } else {
            nextFrame = now;  // late: no burst of frames to catch up
        }
    }
    SendApplicationQuit();
    return frames;
}

void FrameLoop::RequestQuit() { g_quitRequested = true; }

// Negative values and NaN fail the comparison and are stored as 0.
void FrameLoop::SetFrameTime(double seconds) { g_frameTime = seconds > 0 ? seconds : 0; }

bool FrameLoop::QuitRequested() { return g_quitRequested; }

void FrameLoop::SendApplicationPause(bool paused) {
    detail::BehaviourList::Instance().ForEachAlive([paused](ScriptBehaviour& behaviour) {
        detail::GuardedCall(&behaviour, "OnApplicationPause", [&] { behaviour.OnApplicationPause(paused); });
    });
}

void FrameLoop::SendApplicationFocus(bool focused) {
    detail::BehaviourList::Instance().ForEachAlive([focused](ScriptBehaviour& behaviour) {
        detail::GuardedCall(&behaviour, "OnApplicationFocus", [&] { behaviour.OnApplicationFocus(focused); });
    });
}

void FrameLoop::SendApplicationQuit() {
    detail::BehaviourList::Instance().ForEachAlive([](ScriptBehaviour& behaviour) {
        detail::GuardedCall(&behaviour, "OnApplicationQuit", [&] { behaviour.OnApplicationQuit(); });
    });
}

bool FrameLoop::Shutdown() {
    SceneManager::Reset();
    bool saved = SettingsStore::SaveShared();
    EngineLog::DispatchPending();
    Reset();
    return saved;
}

void FrameLoop::Reset(std::shared_ptr<Clock> clock) {
    // Scenes go first because destroying their objects runs callbacks that may still queue
    // invokes, messages or destroys; the clears below drop those as well. The late frame steps and
    // the fixed frame time are left as they are.
    SceneManager::Reset();
    LayerNames::Reset();
    WalkableRegion::Clear();
    detail::RoutineScheduler::Instance().Clear();
    detail::InvokeScheduler::Instance().Clear();
    detail::DestroyQueue::Instance().Clear();
    detail::MessageQueue::Instance().Clear();
    Asset::UnloadAll();
    RenderTexture::ResetTemporaries();
    Shader::ResetWarmups();
    ShaderGlobals::ResetForTests();
    RenderCalls::ResetForTests();
    RenderSettings::ResetForTests();
    ImageEffects::ResetForTests();
    ImmediateGui::ResetForTests();
    detail::BehaviourList::Instance().Clear();
    g_quitRequested = false;
    Time::Reset(clock ? std::move(clock) : std::make_shared<SteadyClock>());
}

}  // namespace tarvix::engine
