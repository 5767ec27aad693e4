// FrameLoop: the driver that runs engine frames in their fixed phase order.
#pragma once

#include <cstdint>
#include <memory>

namespace tarvix::engine {

class Clock;

// One frame (Step) runs, in order:
//   1. Time takes the frame values; pending asynchronous scene loads and asset unloads advance;
//      messages sent from other threads are delivered;
//   2. Start for every live behaviour that has not started;
//   3. every Update;
//   4. resumed frame-stepped routines, then due invokes (one-shot and repeating);
//   5. every LateUpdate;
//   6. routines waiting for the end of the frame;
//   7. the late frame steps (the UI's canvas rebuild among them), in order of adding;
//   8. pending destroys that are due (destroying a scene object destroys its children).
// Behaviours within one phase run in the order they were added. A scene load asked for inside a phase
// takes effect when that phase ends. Main thread only: the engine is
// single-threaded and takes no locks; other threads hand work over through their own queues.
class FrameLoop {
public:
    FrameLoop() = delete;

    static void Step();

    // Adds a step to phase 7 of every frame; a step added twice runs once. Steps are set up at
    // start-up and stay through Reset.
    static void AddLateFrameStep(void (*step)());

    // Runs frames paced to Time::TargetFrameRate() on Time's clock until quit is requested or
    // `maxFrames` frames have run (a negative count means no limit); a late frame is not made up for.
    // Either way it ends by sending OnApplicationQuit. Returns the number of frames run.
    static int64_t Run(int64_t maxFrames = -1);

    // Application::Quit forwards here: the run loop ends after the current frame. Safe to call from a
    // signal handler.
    static void RequestQuit();
    // Run paces frames `seconds` apart instead of by the target frame rate (0 goes back to it); on a
    // manual clock every frame then advances time by exactly that.
    static void SetFrameTime(double seconds);
    static bool QuitRequested();

    // Application events, delivered at once to every behaviour that is not destroyed.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Ends a run: destroys every scene object (their OnDestroy runs), then saves the shared settings,
    // so that values written by destroy callbacks are kept, then resets. False when the save failed.
    static bool Shutdown();

    // Destroys every object at once, drops all routines, invokes and pending destroys, clears the
    // quit request and restarts Time on `clock` (a steady clock when null). For tests and shutdown.
    static void Reset(std::shared_ptr<Clock> clock = nullptr);
};

}  // namespace tarvix::engine
