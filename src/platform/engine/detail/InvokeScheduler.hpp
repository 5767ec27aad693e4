// InvokeScheduler: named method calls of behaviours due at a scaled time, once or repeating.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::engine {
class ScriptBehaviour;
}

namespace tarvix::engine::detail {

class InvokeScheduler {
public:
    static InvokeScheduler& Instance();

    // `repeatSeconds` of 0 calls once.
    void Add(ScriptBehaviour& owner, std::string_view methodName, double dueTime, double repeatSeconds);
    // Every invoke of `owner`, or only those of one method.
    void Cancel(const ScriptBehaviour& owner, std::optional<std::string_view> methodName);
    bool Has(const ScriptBehaviour& owner, std::optional<std::string_view> methodName) const;
    // Calls, in order of due time, every invoke due at `now` that was scheduled before this call.
    void RunDue(double now);
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        core::Ref<ScriptBehaviour> owner;  // whose InvokeMethod is called
        std::string methodName;            // name handed to InvokeMethod
        double dueTime;                    // scaled seconds of the next call
        double repeatSeconds;              // interval of a repeating invoke; 0 for a one-shot
        uint64_t order;                    // scheduling order, breaks ties in due time
        bool cancelled = false;            // cancelled or done; removed after the next run
    };
    static bool Matches(const Entry& entry, const ScriptBehaviour& owner,
                        std::optional<std::string_view> methodName);
    void Call(size_t index, double now);

    std::vector<Entry> m_entries;  // in scheduling order
    uint64_t m_nextOrder = 0;      // order of the next added entry
};

}  // namespace tarvix::engine::detail
