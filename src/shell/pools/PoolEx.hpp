// PoolEx: a pool with a minimum reserve whose surplus is trimmed over time.
#pragma once

#include <cstdint>
#include <list>

#include "platform/core/Object.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::shell {

class IPoolExObject {
public:
    virtual ~IPoolExObject() = default;
    virtual void OnCreateFromPool() = 0;   // after the pool made the object
    virtual void OnDestroyFromPool() = 0;  // when the pool lets it go
};

// T: an Object with a default constructor that implements IPoolExObject. Main thread only.
template <class T>
class PoolEx {
public:
    // A caller's preference among the pooled objects.
    class IPoolExBestCachedFilter {
    public:
        virtual ~IPoolExBestCachedFilter() = default;
        virtual bool matchBest(T& obj) = 0;
    };

    explicit PoolEx(bool autoAlloc) : allocWhenEmpty(autoAlloc) {}

    // The oldest object the filter accepts, else the newest; when empty a new object (allocation
    // on) or null.
    core::Ref<T> Get(IPoolExBestCachedFilter* bestFilter = nullptr) {
        if (!objectQueue.empty()) {
            auto chosen = std::prev(objectQueue.end());
            if (bestFilter)
                for (auto it = objectQueue.begin(); it != objectQueue.end(); ++it)
                    if (bestFilter->matchBest(*it->obj)) {
                        chosen = it;
                        break;
                    }
            core::Ref<T> obj = std::move(chosen->obj);
            objectQueue.erase(chosen);
            return obj;
        }
        return allocWhenEmpty ? create() : nullptr;
    }

    // Pools `obj` at the current game time; it may be trimmed `latten` seconds later.
    void Put(core::Ref<T> obj) {
        checkTime = engine::Time::ScaledTime();
        objectQueue.push_back({std::move(obj), checkTime + static_cast<float>(latten)});
    }

    // One trimming step at game time `time`: at most the oldest object leaves, once its time has come.
    void Update(float time) {
        const int32_t count = Count();
        if (checkTime == 0 || time <= checkTime || count <= _minReserveCount) return;
        checkTime = time + 10.0f / static_cast<float>(count - _minReserveCount);
        if (time >= objectQueue.front().freeTime) {
            core::Ref<T> obj = std::move(objectQueue.front().obj);
            objectQueue.pop_front();
            obj->OnDestroyFromPool();
        }
    }

    int32_t Count() const { return static_cast<int32_t>(objectQueue.size()); }
    int32_t minReserveCount() const { return _minReserveCount; }
    // Raising fills the pool up to `value` with new objects; lowering lets the newest go.
    void setMinReserveCount(int32_t value) {
        if (value > _minReserveCount)
            while (Count() < value) objectQueue.push_back({create(), 0});
        else if (value < _minReserveCount)
            while (Count() > value && !objectQueue.empty()) {
                core::Ref<T> obj = std::move(objectQueue.back().obj);
                objectQueue.pop_back();
                obj->OnDestroyFromPool();
            }
        _minReserveCount = value;
    }
    void Destroy() { setMinReserveCount(0); }

    bool allocWhenEmpty;  // Get makes a new object when empty

private:
    struct Node {
        core::Ref<T> obj;  // the pooled object
        float freeTime;    // game time from which it may be trimmed, seconds
    };
    static core::Ref<T> create() {
        core::Ref<T> obj = core::MakeRef<T>();
        obj->OnCreateFromPool();
        return obj;
    }

    std::list<Node> objectQueue;   // oldest put first
    int32_t _minReserveCount = 0;  // objects the pool keeps
    float checkTime = 0;           // time of the next trimming step; 0 until a Put
    int32_t latten = 30;           // seconds an object stays pooled before it may go
};

}  // namespace tarvix::shell
