// Tween: the play of one value tween, step by step.
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/Time.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace tarvix::tween {

// Plays a number from a start to an end value. To wraps the getter and setter in a ValueTarget and
// registers the tween with the runner, whose Step calls use up the delay, start the play through
// Begin and move it on through Advance until Finish writes the end. Complete reaches Finish
// directly, and Restart resets the play so that Begin runs again. Callbacks run in the middle of
// these methods and may kill the tween, which frees the target, so m_alive is tested again after
// them before work goes on.
TARVIX_DEFINE_TYPE(Tween, "Tweening.Tween", core::Object)
TARVIX_DEFINE_ENUM(LoopType, "Tweening.LoopType", {"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2})

class Tween::Target {
public:
    // The tween owns its target through a pointer to this base, so deleting it needs a virtual
    // destructor.
    virtual ~Target() = default;
    // Reads the start value through the getter the first time only.
    virtual void ReadStart() = 0;
    // Writes the value of `loop` (0-based) at eased position `eased`: the start, plus the change once
    // per earlier loop for incremental loops, plus the change times `eased`.
    virtual void Write(int32_t loop, double eased, LoopType type) = 0;
};

namespace {

template <class T>
class ValueTarget final : public Tween::Target {
public:
    ValueTarget(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(endValue) {}

    void ReadStart() override {
        // Begin calls this again after a Restart. Keeping the first value makes the replay cover
        // the same range, whatever the getter would return by then.
        if (m_read) return;
        m_read = true;
        m_start = m_getter ? m_getter() : T{};
    }

    void Write(int32_t loop, double eased, LoopType type) override {
        // Taken in double because an integer difference can overflow: from -2000000000 to
        // 2000000000 the change is 4000000000.
        const double change = static_cast<double>(m_end) - static_cast<double>(m_start);
        // From 10 to 15, loop 2 at eased 0.5 gives 10 + 10 + 2.5 = 22.5, which an integer tween
        // writes as 23.
        const double base = type == LoopType::Incremental ? static_cast<double>(loop) * change : 0.0;
        const double value = static_cast<double>(m_start) + base + change * eased;
        if (m_setter) m_setter(convert(value));
    }

private:
    static T convert(double value) {
        if constexpr (std::is_integral_v<T>) {
            constexpr double low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
            // NaN passes through clamp unchanged, and converting it to an integer is undefined.
            if (std::isnan(value)) return 0;
            // Clamping comes before the cast because converting an out-of-range double is
            // undefined. Incremental loops and curves that swing past their ends can get there.
            return static_cast<T>(std::round(std::clamp(value, low, high)));
        } else {
            return static_cast<T>(value);
        }
    }

    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_end;      // end value of the first loop
    T m_start{};  // read when the tween starts
    bool m_read = false;
};

}  // namespace

// An infinite or NaN duration becomes 0, which Advance treats as already ended.
Tween::Tween(std::unique_ptr<Target> target, float duration)
    : m_target(std::move(target)),
      m_duration(std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0),
      m_createdFrame(engine::Time::FrameCount()) {}

// Defined here, where Target is a complete type, as destroying the unique_ptr requires.
Tween::~Tween() = default;

core::Ref<Tween> Tween::Start(std::unique_ptr<Target> target, float duration) {
    core::Ref<Tween> tween = core::MakeRef<Tween>(std::move(target), duration);
    TweenRunner::Add(tween);
    return tween;
}

core::Ref<Tween> Tween::To(std::function<int32_t()> getter, std::function<void(int32_t)> setter,
                           int32_t endValue, float duration) {
    return Start(std::make_unique<ValueTarget<int32_t>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

core::Ref<Tween> Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                           float duration) {
    return Start(std::make_unique<ValueTarget<float>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

Tween& Tween::SetDelay(float seconds) {
    if (!m_alive) return *this;
    m_delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0;
    // Before the start the wait begins anew with the full delay, even if part of it has passed.
    // Later the new delay matters only to Restart.
    if (!m_started) m_delayLeft = m_delay;
    return *this;
}

Tween& Tween::SetEase(Ease ease, EaseShape shape) {
    if (!m_alive) return *this;
    m_ease = ease;
    m_shape = shape;
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType type) {
    if (!m_alive) return *this;
    m_loops = loops < 0 ? -1 : std::max(loops, 1);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool killOnComplete) {
    if (m_alive) m_autoKill = killOnComplete;
    return *this;
}

Tween& Tween::SetAutoPlay(bool autoPlay) {
    // m_stepped is also set by Play, Pause, Complete and Restart, so an explicit call wins over a
    // later SetAutoPlay.
    if (m_alive && !m_stepped) m_playing = autoPlay;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (m_alive) m_unscaled = unscaled;
    return *this;
}

template <class F>
Tween& Tween::Fill(std::shared_ptr<const F>& slot, F callback) {
    // An empty function is stored as a null slot, so Run needs to test only the pointer.
    if (m_alive) slot = callback ? std::make_shared<const F>(std::move(callback)) : nullptr;
    return *this;
}

Tween& Tween::OnStart(Callback callback) { return Fill(m_onStart, std::move(callback)); }
Tween& Tween::OnUpdate(Callback callback) { return Fill(m_onUpdate, std::move(callback)); }
Tween& Tween::OnComplete(Callback callback) { return Fill(m_onComplete, std::move(callback)); }
Tween& Tween::OnKill(Callback callback) { return Fill(m_onKill, std::move(callback)); }
Tween& Tween::OnWaypointChange(WaypointCallback callback) { return Fill(m_onWaypoint, std::move(callback)); }

void Tween::Run(const CallbackSlot& slot) {
    // A copy of the slot keeps the callback alive while it replaces or clears itself.
    if (CallbackSlot running = slot) (*running)();
}

void Tween::Kill(bool complete) {
    if (!m_alive) return;
    if (complete) Complete();
    // Complete may already have killed the tween, through auto-kill or a callback.
    if (!m_alive) return;
    // Die clears the slots, so the callback is copied first. It runs last and finds the tween
    // dead, where a further Kill returns at once.
    CallbackSlot onKill = m_onKill;
    Die();
    Run(onKill);
}

void Tween::Drop() {
    if (m_alive) Die();
}

void Tween::Die() {
    m_alive = false;
    m_playing = false;
    m_target.reset();
    m_onStart = m_onUpdate = m_onComplete = m_onKill = nullptr;
    m_onWaypoint = nullptr;
}

void Tween::Complete() {
    if (!m_alive || m_complete || m_loops < 0) return;
    m_stepped = true;
    // Starts at once, whatever delay is left, because Finish needs the start value that Begin
    // reads.
    if (!m_started && !Begin()) return;
    Finish();
}

void Tween::Play() {
    if (!m_alive || m_complete) return;
    m_stepped = true;
    m_playing = true;
}

void Tween::Pause() {
    if (!m_alive) return;
    m_stepped = true;
    m_playing = false;
}

void Tween::Restart() {
    if (!m_alive) return;
    // Only a started tween has read its start value; before that there is nothing to write back.
    if (m_started || m_complete) m_target->Write(0, 0, m_loopType);
    m_stepped = true;
    m_playing = true;
    m_started = false;
    m_complete = false;
    m_completedLoops = 0;
    m_elapsed = 0;
    m_delayLeft = m_delay;
}

bool Tween::Begin() {
    // Set before the start callback, so a Complete call from inside it does not begin a second
    // time.
    m_started = true;
    m_target->ReadStart();
    Run(m_onStart);
    return m_alive;
}

void Tween::Step(float scaledDelta, float unscaledDelta) {
    if (!m_alive || !m_playing || m_complete) return;
    m_stepped = true;
    double seconds = std::max(m_unscaled ? unscaledDelta : scaledDelta, 0.0f);
    if (m_delayLeft > 0) {
        m_delayLeft -= seconds;
        if (m_delayLeft > 0) return;
        // Time beyond the delay counts as play: with 0.1 s left, a 0.25 s step plays 0.15 s in the
        // same frame.
        seconds = -m_delayLeft;
        m_delayLeft = 0;
    }
    if (!m_started && !Begin()) return;
    m_elapsed += seconds;
    Advance();
}

namespace {
// Frame times do not add up exactly: a loop this close to its end has ended.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void Tween::Advance() {
    // A zero duration must end here, before the divisions below. For 3 loops of 0.5 s the play
    // ends at 1.5 s, less the tolerance.
    const bool ended = m_duration <= 0 || (m_loops > 0 && m_elapsed >= m_duration * m_loops - kEndTolerance);
    if (ended) {
        Finish();
        return;
    }
    // With a duration of 2 s, 3.5 s elapsed is loop 1 at position 0.75. Yoyo plays odd loops
    // backwards, so the curve is evaluated at 0.25.
    const double loops = std::floor(m_elapsed / m_duration);
    // Endless play can outgrow the 32-bit loop number, so it is capped before the cast.
    const auto loop = static_cast<int32_t>(std::min(loops, double(std::numeric_limits<int32_t>::max())));
    const double position = m_elapsed / m_duration - loops;
    const bool backwards = m_loopType == LoopType::Yoyo && loop % 2 == 1;
    m_completedLoops = loop;
    m_target->Write(loop, Evaluate(m_ease, static_cast<float>(backwards ? 1 - position : position), m_shape),
                    m_loopType);
    Run(m_onUpdate);
}

void Tween::Finish() {
    // An endless tween gets here only with a zero duration and counts as one loop.
    const int32_t last = std::max(m_loops, 1) - 1;
    const bool backwards = m_loopType == LoopType::Yoyo && last % 2 == 1;
    // Passes exact ends instead of evaluating the curve. Two Yoyo loops finish on the start value;
    // three Incremental loops from 10 to 15 finish on 10 + 10 + 5 = 25.
    m_target->Write(last, backwards ? 0 : 1, m_loopType);
    m_completedLoops = last + 1;
    m_complete = true;
    m_playing = false;
    Run(m_onUpdate);
    if (!m_alive) return;
    Run(m_onComplete);
    // m_complete is tested again because a Restart from the complete callback clears it, and the
    // tween must then live on.
    if (m_alive && m_autoKill && m_complete) Kill();
}

}  // namespace tarvix::tween
