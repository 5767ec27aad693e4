// LuaTimer: the scripts' one-shot and repeating timers on a four-level hierarchical timing wheel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace tarvix::bridge {

class LuaTimer {
public:
    // Runs with the timer's serial; true keeps a repeating timer armed. Must not throw: script
    // handlers report their failures through the state's error handler.
    using Handler = std::function<bool(int32_t sn)>;
    using OneShot = std::function<void(int32_t sn)>;

    static constexpr int32_t jiffies_msec = 20;  // milliseconds per step of the finest wheel
    static constexpr double jiffies_sec = jiffies_msec * 0.001;
    static constexpr int32_t dial_scale = 256;  // slots per wheel
    static constexpr int wheel_count = 4;
    static constexpr double max_advance_sec = 2147483.647;  // the largest delay, in seconds

    LuaTimer();
    ~LuaTimer();
    LuaTimer(const LuaTimer&) = delete;
    LuaTimer& operator=(const LuaTimer&) = delete;

    // The process-wide timers of the scripts.
    static LuaTimer& Instance();

    // Starts the clock; later calls do nothing. `tick` before it does nothing.
    void init();
    // Advances the timer clock by `seconds` and runs every timer that fell due.
    void tick(double seconds);

    // A one-shot timer: `fn` runs once, `delay` ms from now. Returns its serial.
    int32_t add(lua_State* L, int32_t delay, OneShot fn);
    // A repeating timer: first after `delay` ms, then every `cycle` ms while `fn` returns true.
    int32_t add(lua_State* L, int32_t delay, int32_t cycle, Handler fn);
    // Removes the timer of that serial; a serial of no live timer does nothing.
    void del(int32_t sn);
    // Removes every timer added from the native state handle `L`.
    void DeleteAll(lua_State* L);

    // Milliseconds of timer clock: floor(seconds advanced × 1000).
    int64_t now() const { return nowMs; }
    // Number of live timers.
    size_t size() const { return mapSnTimer.size(); }

private:
    struct Timer;

    // Timers of one slot, in insertion order; linked through the timers themselves.
    struct TimerList {
        Timer* first = nullptr;
        Timer* last = nullptr;

        void append(Timer* timer);
        void remove(Timer* timer);
        // Empties the list, then hands each former timer, unlinked, to `visit` in order.
        template <class Visit>
        void drain(Visit&& visit);
    };

    struct Timer : std::enable_shared_from_this<Timer> {
        int32_t sn = 0;                  // serial number
        int32_t cycle = 0;               // repeat period in ms; 0 for a one-shot timer
        int64_t deadline = 0;            // ms on the timer clock
        Handler handler;                 // true keeps it armed
        bool deleted = false;            // set once deleted; a due deleted timer is skipped
        lua_State* L = nullptr;          // native state handle it was added from
        TimerList* container = nullptr;  // slot that holds it, or null
        Timer* prev = nullptr;           // neighbours in `container`
        Timer* next = nullptr;
    };

    struct Wheel {
        int32_t head = 0;                           // next slot to be taken
        std::array<TimerList, dial_scale> vecDial;  // the slots
        int64_t dialSize = 0;                       // ms per slot
        int64_t timeRange = 0;                      // ms covered: dial_scale × dialSize
        Wheel* nextWheel = nullptr;                 // next coarser wheel, or null
    };

    void insert(Timer* timer, int64_t deadline);
    void remove(Timer* timer);
    void forget(int32_t sn) { mapSnTimer.erase(sn); }
    void step();
    void cascade(Wheel& wheel);
    void runDue();

    int32_t nextSn = 0;                                              // last serial given
    std::array<Wheel, wheel_count> wheels;                           // finest first
    double pileSecs = 0;                                             // seconds not yet turned into steps
    double nowTime = 0;                                              // seconds of timer clock
    int64_t nowMs = 0;                                               // nowTime in whole ms, floored
    std::unordered_map<int32_t, std::shared_ptr<Timer>> mapSnTimer;  // live timers by serial
    std::vector<std::shared_ptr<Timer>> executeTimers;               // due in the current tick
    size_t slotted = 0;                                              // timers held by some slot
    bool inited = false;
};

}  // namespace tarvix::bridge
