// LuaTimer: slots, cascades and the per-tick run of due timers.
#include "bridge/threads/LuaTimer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {
constexpr size_t due_list_room = 16;
}

void LuaTimer::TimerList::append(Timer* timer) {
    timer->prev = last;
    timer->next = nullptr;
    (last ? last->next : first) = timer;
    last = timer;
    timer->container = this;
}

void LuaTimer::TimerList::remove(Timer* timer) {
    (timer->prev ? timer->prev->next : first) = timer->next;
    (timer->next ? timer->next->prev : last) = timer->prev;
    timer->prev = timer->next = nullptr;
    timer->container = nullptr;
}

template <class Visit>
void LuaTimer::TimerList::drain(Visit&& visit) {
    Timer* timer = first;
    first = last = nullptr;
    while (timer) {
        Timer* next = timer->next;
        timer->prev = timer->next = nullptr;
        timer->container = nullptr;
        visit(timer);
        timer = next;
    }
}

LuaTimer::LuaTimer() {
    int64_t dialSize = jiffies_msec;
    for (int i = 0; i < wheel_count; ++i) {
        wheels[i].dialSize = dialSize;
        wheels[i].timeRange = dialSize * dial_scale;
        wheels[i].nextWheel = i + 1 < wheel_count ? &wheels[i + 1] : nullptr;
        dialSize *= dial_scale;
    }
    executeTimers.reserve(due_list_room);
}

LuaTimer::~LuaTimer() = default;

LuaTimer& LuaTimer::Instance() {
    static LuaTimer timers;
    return timers;
}

void LuaTimer::init() { inited = true; }

int32_t LuaTimer::add(lua_State* L, int32_t delay, OneShot fn) {
    if (!fn) throw core::Exception(core::ExceptionKind::Argument, "LuaTimer.add: no callback");
    return add(L, delay, 0, [fn = std::move(fn)](int32_t sn) {
        fn(sn);
        return false;
    });
}

int32_t LuaTimer::add(lua_State* L, int32_t delay, int32_t cycle, Handler fn) {
    if (!fn) throw core::Exception(core::ExceptionKind::Argument, "LuaTimer.add: no callback");
    auto timer = std::make_shared<Timer>();
    timer->sn = ++nextSn;
    timer->cycle = cycle;
    timer->handler = std::move(fn);
    timer->L = L;
    mapSnTimer.emplace(timer->sn, timer);
    insert(timer.get(), nowMs + delay);
    return timer->sn;
}

void LuaTimer::insert(Timer* timer, int64_t deadline) {
    timer->deadline = deadline;
    int64_t delay = std::max<int64_t>(0, deadline - nowMs);
    Wheel* wheel = &wheels.front();
    while (wheel->nextWheel && wheel->timeRange <= delay) wheel = wheel->nextWheel;
    int64_t offset = (delay - wheel->dialSize + jiffies_msec) / wheel->dialSize;
    wheel->vecDial[(wheel->head + offset) % dial_scale].append(timer);
    ++slotted;
}

void LuaTimer::remove(Timer* timer) {
    timer->deleted = true;
    if (!timer->container) return;
    timer->container->remove(timer);
    --slotted;
}

void LuaTimer::del(int32_t sn) {
    auto found = mapSnTimer.find(sn);
    if (found == mapSnTimer.end()) return;
    remove(found->second.get());
    mapSnTimer.erase(found);
}

void LuaTimer::DeleteAll(lua_State* L) {
    std::erase_if(mapSnTimer, [&](const auto& entry) {
        if (entry.second->L != L) return false;
        remove(entry.second.get());
        return true;
    });
}

void LuaTimer::tick(double seconds) {
    // A frame time that is not a finite positive number leaves the clock where it is.
    if (!inited || !std::isfinite(seconds) || seconds <= 0) return;
    // No timer waits longer than the largest delay, so a longer advance (a hostile time scale) is cut
    // to it: the clock stays in range and the steps stay bounded.
    seconds = std::min(seconds, max_advance_sec);
    nowTime += seconds;
    pileSecs += seconds;
    nowMs = static_cast<int64_t>(std::floor(nowTime * 1000));
    while (pileSecs >= jiffies_sec) {
        pileSecs -= jiffies_sec;
        // With no timer in a slot the remaining steps change nothing.
        if (slotted == 0) pileSecs = std::fmod(pileSecs, jiffies_sec);
        step();
    }
    runDue();
}

void LuaTimer::step() {
    Wheel& finest = wheels.front();
    finest.vecDial[finest.head++].drain([&](Timer* timer) {
        --slotted;
        executeTimers.push_back(timer->shared_from_this());
    });
    for (Wheel* wheel = &finest; wheel && wheel->head >= dial_scale; wheel = wheel->nextWheel) {
        wheel->head = 0;
        if (wheel->nextWheel) cascade(*wheel->nextWheel);
    }
}

// Moves the timers of the coarser wheel's next slot to where their deadlines now belong. Deleted
// timers have already left their slots.
void LuaTimer::cascade(Wheel& wheel) {
    wheel.vecDial[wheel.head++].drain([&](Timer* timer) {
        --slotted;
        insert(timer, timer->deadline);
    });
}

void LuaTimer::runDue() {
    for (size_t i = 0; i < executeTimers.size(); ++i) {
        std::shared_ptr<Timer> timer = executeTimers[i];
        if (timer->deleted) {
            forget(timer->sn);
            continue;
        }
        bool keep = timer->handler(timer->sn);
        // A timer deleted by its own callback stays deleted whatever the callback answers.
        if (keep && timer->cycle > 0 && !timer->deleted)
            insert(timer.get(), nowMs + timer->cycle);
        else
            forget(timer->sn);
    }
    executeTimers.clear();
}

}  // namespace tarvix::bridge
