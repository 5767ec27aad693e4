// Clock: the time source that drives Time, real or stepped by hand.
#pragma once

namespace tarvix::engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
    // Returns once Now() has reached `seconds` (the run loop's frame pacing).
    virtual void WaitUntil(double seconds) = 0;
};

// The process's monotonic clock.
class SteadyClock final : public Clock {
public:
    double Now() const override;
    void WaitUntil(double seconds) override;
};

// A clock that only moves when told to, for deterministic frames in tests and tools.
class ManualClock final : public Clock {
public:
    double Now() const override { return m_now; }
    // Jumps forward instead of waiting.
    void WaitUntil(double seconds) override { Advance(seconds - m_now); }
    // Moves the clock forward; negative steps are ignored.
    void Advance(double seconds) {
        if (seconds > 0) m_now += seconds;
    }

private:
    double m_now = 0.0;  // seconds since the clock was made
};

}  // namespace tarvix::engine
