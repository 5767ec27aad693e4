/*
 * Calls script methods by name once their due time comes, either once or at an interval.
 * Cancelling only marks an entry; RunDue removes marked entries after its calls, because it works
 * with indices into the list. Each call goes through GuardedCall, so one that throws doesn't stop
 * the others.
 */
#include "platform/engine/detail/InvokeScheduler.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/SecondsWait.hpp"

namespace tarvix::engine::detail {

InvokeScheduler& InvokeScheduler::Instance() {
    static auto* scheduler = new InvokeScheduler();  // immortal: holds engine objects past static teardown
    return *scheduler;
}

void InvokeScheduler::Add(ScriptBehaviour& owner, std::string_view methodName, double dueTime,
                          double repeatSeconds) {
    m_entries.push_back(
        {core::Ref<ScriptBehaviour>(&owner), std::string(methodName), dueTime, repeatSeconds, m_nextOrder++});
}

bool InvokeScheduler::Matches(const Entry& entry, const ScriptBehaviour& owner,
                              std::optional<std::string_view> methodName) {
    // Without a method name, every live entry of the owner matches.
    return !entry.cancelled && entry.owner.get() == &owner &&
           (!methodName || entry.methodName == *methodName);
}

void InvokeScheduler::Cancel(const ScriptBehaviour& owner, std::optional<std::string_view> methodName) {
    for (Entry& entry : m_entries) {
        if (Matches(entry, owner, methodName)) entry.cancelled = true;
    }
}

bool InvokeScheduler::Has(const ScriptBehaviour& owner, std::optional<std::string_view> methodName) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return Matches(entry, owner, methodName); });
}

void InvokeScheduler::RunDue(double now) {
    std::vector<size_t> due;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].cancelled && IsDue(now, m_entries[i].dueTime)) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const Entry& x = m_entries[a];
        const Entry& y = m_entries[b];
        // Earliest due time first; equal times run in the order they were added.
        return x.dueTime != y.dueTime ? x.dueTime < y.dueTime : x.order < y.order;
    });
    // Entries are only appended while calls run, so the indices stay valid.
    for (size_t index : due) {
        // Checked again, since a call earlier in this run may have cancelled this entry.
        if (!m_entries[index].cancelled) Call(index, now);
    }
    std::erase_if(m_entries, [](const Entry& entry) { return entry.cancelled; });
}

void InvokeScheduler::Call(size_t index, double now) {
    // Copied because the invoked method may add entries and so move the list's storage.
    core::Ref<ScriptBehaviour> owner = m_entries[index].owner;
    std::string methodName = m_entries[index].methodName;
    if (double interval = m_entries[index].repeatSeconds; interval > 0) {
        // One call a frame; due times missed in a long frame are dropped, keeping the phase: the next
        // call falls on the first interval step after now.
        double& dueTime = m_entries[index].dueTime;
        dueTime += interval;
        // With an interval of 1, a due time of 2 and now at 5.3, the step above gives 3, and
        // floor(2.3 + 1) = 3 more steps give 6.
        if (IsDue(now, dueTime))
            dueTime += interval * std::floor((now + kDueTolerance - dueTime) / interval + 1);
    } else {
        // Marked before the call, so the method can schedule itself again and Has no longer counts
        // this entry.
        m_entries[index].cancelled = true;
    }
    // Stays true when the method throws, so a failure is reported once and a repeating entry goes
    // on.
    bool found = true;
    GuardedCall(owner.get(), methodName, [&] { found = owner->InvokeMethod(methodName); });
    if (!found) {
        ReportCallbackFailure(owner.get(), methodName, "no method of that name can be invoked");
        Cancel(*owner, methodName);
    }
}

}  // namespace tarvix::engine::detail
