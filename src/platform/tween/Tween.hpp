// Tween: one value tween of the tween stand-in: a number moved from its start to an end value over a
// duration, with easing, a delay, loops and callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.hpp"
#include "platform/tween/Ease.hpp"

namespace tarvix::tween {

// How a loop after the first one plays: again from the start, backwards (every second loop), or on
// from where the last one ended (each loop adds the change once more).
enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };
TARVIX_DECLARE_TYPE(LoopType);

// Life: made playing (see SetAutoPlay), the tween takes its first step in the update of the frame
// after the one it was made in; it reads its start value from the getter when it starts (after its
// delay) and writes every step through the setter. It completes after its last loop and, unless
// SetAutoKill(false), is then killed. A killed tween is dead for good: it drops its callbacks and its
// getter and setter, every further call is ignored and every query answers false; tweens are never
// reused. Steps run on scaled frame time, or on unscaled time after SetUnscaledTime(true).
//
// Callbacks (one slot of each kind; setting one replaces the last, null clears it): start once per
// play from the beginning (first start, and after each Restart), update after every step that wrote
// a value, complete once the last loop ended, kill when the tween dies. Callbacks may make, kill and
// change tweens, this one included. The stand-in has value tweens only, which pass no waypoints: the
// waypoint callback is held for the callers that set one but is never called. Main thread only.
class Tween final : public core::Object {
    TARVIX_OBJECT(Tween)

public:
    using Callback = std::function<void()>;
    using WaypointCallback = std::function<void(int32_t)>;

    // A 32-bit integer tween: each value is the exact one rounded to the nearest integer (halves away
    // from zero) and kept inside the 32-bit range; the last one written is the end value exactly.
    static core::Ref<Tween> To(std::function<int32_t()> getter, std::function<void(int32_t)> setter,
                               int32_t endValue, float duration);
    static core::Ref<Tween> To(std::function<float()> getter, std::function<void(float)> setter,
                               float endValue, float duration);
    // A duration of 0 or less, or no number, ends the tween at its first step, endless loops too.

    // Seconds before the start (0 or less: none); Restart waits for it again.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease, EaseShape shape = {});
    // The number of loops (0 counts as 1; a negative count loops without end) and how they follow one
    // another.
    Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    // Whether completion kills the tween (the start value: true).
    Tween& SetAutoKill(bool killOnComplete);
    // Off before the first step: the tween waits, paused, for Play.
    Tween& SetAutoPlay(bool autoPlay);
    Tween& SetUnscaledTime(bool unscaled);

    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);
    Tween& OnWaypointChange(WaypointCallback callback);

    // Kills the tween, completing it first when `complete` is set.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop: writes the end value, then runs the update and complete
    // callbacks (and the start callback first when it had not started). Nothing for endless loops.
    void Complete();
    // Resumes (nothing once complete); Pause holds it where it is.
    void Play();
    void Pause();
    // Writes the start value again when it had started (no update callback runs for that), then plays
    // from the beginning, delay included.
    void Restart();

    bool IsActive() const { return m_alive; }
    bool IsComplete() const { return m_alive && m_complete; }
    bool IsPlaying() const { return m_alive && m_playing && !m_complete; }
    // Loops played to their end so far.
    int32_t CompletedLoops() const { return m_alive ? m_completedLoops : 0; }

    // Plays one frame of `scaledDelta` or `unscaledDelta` seconds (the runner's step).
    void Step(float scaledDelta, float unscaledDelta);
    // The frame (Time::FrameCount) the tween was made in; it takes no step in that frame.
    int64_t CreatedFrame() const { return m_createdFrame; }
    // Kills the tween without running any callback (its runner goes away).
    void Drop();

    class Target;  // the number tweened, behind its getter and setter
    Tween(std::unique_ptr<Target> target, float duration);
    ~Tween() override;

private:
    using CallbackSlot = std::shared_ptr<const Callback>;

    static core::Ref<Tween> Start(std::unique_ptr<Target> target, float duration);
    // Reads the start value and runs the start callback; false when that callback killed the tween.
    bool Begin();
    // Writes the value `elapsed` seconds into the play and runs the update callback.
    void Advance();
    // Writes the last loop's end value, then runs update, complete and (auto-kill) kill.
    void Finish();
    // Marks the tween dead and drops everything it holds.
    void Die();
    static void Run(const CallbackSlot& slot);
    // Puts `callback` in `slot` (null clears it) unless the tween is dead.
    template <class F>
    Tween& Fill(std::shared_ptr<const F>& slot, F callback);

    std::unique_ptr<Target> m_target;
    double m_duration;          // seconds of one loop
    double m_delay = 0;         // seconds before the start
    double m_delayLeft = 0;     // of m_delay, still to wait
    double m_elapsed = 0;       // seconds played since the start
    Ease m_ease = Ease::Unset;  // the curve of each loop
    EaseShape m_shape;          // its shape parameters
    int32_t m_loops = 1;        // loops to play; negative: endless
    LoopType m_loopType = LoopType::Restart;
    int32_t m_completedLoops = 0;  // loops ended so far
    int64_t m_createdFrame = 0;    // frame it was made in
    bool m_alive = true;           // not killed
    bool m_playing = true;         // not paused
    bool m_started = false;        // the start callback ran for this play
    bool m_stepped = false;        // took a step or was played on (SetAutoPlay no longer applies)
    bool m_complete = false;       // the last loop ended
    bool m_autoKill = true;        // completion kills it
    bool m_unscaled = false;       // steps on unscaled time
    CallbackSlot m_onStart, m_onUpdate, m_onComplete, m_onKill;
    std::shared_ptr<const WaypointCallback> m_onWaypoint;
};

}  // namespace tarvix::tween
