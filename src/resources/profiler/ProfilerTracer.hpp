// ProfilerTracer: the allocation profiler's binding, inert: this system has no profiler library
// and creates no tracer, so MainTracer() is always null and callers take their plain paths.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Object.hpp"

namespace tarvix::resources {

class ProfilerTracer {
public:
    // Name of the native profiler library the binding would load.
    static constexpr std::string_view LibraryName = "LuaProfileTracer";

    ProfilerTracer(const ProfilerTracer&) = delete;
    ProfilerTracer& operator=(const ProfilerTracer&) = delete;

    // The shared tracer; null for the whole run.
    static ProfilerTracer* MainTracer() noexcept { return g_MainTracer; }

    // Without a native tracer these record nothing.
    void ResetCall() {}
    void RecordCustomAlloc(const core::Object*, std::string_view, int32_t) {}
    void RecordCustomFree(const core::Object*) {}

private:
    ProfilerTracer() = default;

    static inline ProfilerTracer* g_MainTracer = nullptr;  // never set
};

}  // namespace tarvix::resources
