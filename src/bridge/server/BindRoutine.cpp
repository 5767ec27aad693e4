// BindRoutine: progress arithmetic, failure logging and the per-step run of registration functions.
#include "bridge/server/BindRoutine.hpp"

#include <exception>

#include "bridge/server/BinderLists.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/ProtectedCall.hpp"

namespace tarvix::bridge {

// Runs registration functions one after another in resumable steps and stops at the first failure.
// MoveNext keeps its place in m_next between calls, while attempt wraps the collecting, each
// function and the completion, and sets m_finished on failure so that later calls return false at
// once. Progress callbacks run outside attempt, so an exception from one leaves MoveNext instead
// of being logged.
TARVIX_DEFINE_TYPE(BindRoutine, "Tarvix.BindRoutine", core::IEnumerator)

namespace {

int32_t progressAt(size_t n, size_t count) {
    const float ratio = static_cast<float>(n) / static_cast<float>(count);
    // The cast cuts the fraction off: with 4 functions, n = 1, 2 and 3 give 26, 51 and 75, and
    // only 75 passes the multiple-of-5 test in MoveNext.
    return static_cast<int32_t>(static_cast<double>(ratio) * 98) + 2;
}

}  // namespace

BindRoutine::BindRoutine(lua_State* L, std::span<const BinderList> lists, Progress progress,
                         Completion complete)
    : m_l(L), m_lists(lists), m_progress(std::move(progress)), m_complete(std::move(complete)) {}

void BindRoutine::report(int32_t percent) const {
    if (m_progress) m_progress(percent);
}

template <class Step>
bool BindRoutine::attempt(const std::string& what, Step&& step) {
    const int top = lua_gettop(m_l);
    try {
        runProtected(m_l, step);
        return true;
    } catch (const std::exception& failure) {
        m_failure = what + failure.what();
    } catch (...) {
        m_failure = what + "unknown failure";
    }
    // Drops whatever the failed step left on the stack.
    lua_settop(m_l, top);
    Logger::LogError(m_failure);
    m_finished = true;
    return false;
}

bool BindRoutine::MoveNext() {
    if (m_finished) return false;
    if (!m_started) {
        m_started = true;
        report(0);
        if (!attempt("binder lists failed: ", [this] { m_functions = collectBindLists(m_lists); }))
            return false;
        report(2);
    }
    while (m_next < m_functions.size()) {
        const size_t n = m_next++;
        const RegisterFunction function = m_functions[n];
        const std::string what =
            "binder " + std::to_string(n) + " (" + std::string(binderName(function)) + ") failed: ";
        if (!attempt(what, [this, function] { function(m_l); })) return false;
        if (!m_progress) continue;
        const int32_t percent = progressAt(n, m_functions.size());
        // With many functions, neighbouring values of n give the same percentage; m_last lets only
        // the first of them report and yield.
        if (percent % 5 == 0 && percent != m_last) {
            m_last = percent;
            report(percent);
            return true;
        }
    }
    report(100);
    attempt("bridge start-up failed: ", [this] {
        if (m_complete) m_complete();
    });
    m_finished = true;
    return false;
}

}  // namespace tarvix::bridge
