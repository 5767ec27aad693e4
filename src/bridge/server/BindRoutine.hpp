// BindRoutine: the frame-stepped run of every binder list's registration functions, with progress.
#pragma once

#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <span>
#include <string>
#include <vector>

#include "bridge/binding/BindingAttributes.hpp"
#include "platform/core/Enumerable.hpp"

namespace tarvix::bridge {

// Reports 0, collects the lists' functions and reports 2, then runs function n for n = 0 .. count - 1.
// With a progress callback each p = (float n / float count) × 98 + 2 that is a multiple of 5 and new
// is reported and one frame passes before the next function; without one, no frame ever passes, so
// the whole run happens in the routine's first step. At the end it reports 100 and runs the
// completion. A failing function (or a failing list) is logged as "binder N (name) failed: " and the
// failure, and ends the run there: later functions and the completion do not run.
class BindRoutine final : public core::IEnumerator {
    TARVIX_OBJECT(BindRoutine)

public:
    using Progress = std::function<void(int32_t percent)>;
    using Completion = std::function<void()>;

    BindRoutine(lua_State* L, std::span<const BinderList> lists, Progress progress, Completion complete);

    bool MoveNext() override;
    core::Var Current() const override { return {}; }

    bool finished() const { return m_finished; }
    // The logged failure text; empty while none happened.
    const std::string& failure() const { return m_failure; }

private:
    void report(int32_t percent) const;
    // Runs `step`; a failure is logged under `what` and ends the run.
    template <class Step>
    bool attempt(const std::string& what, Step&& step);

    lua_State* m_l;                             // the state the lists register into
    std::span<const BinderList> m_lists;        // the binder lists, in any order
    Progress m_progress;                        // may be empty
    Completion m_complete;                      // runs after the last function
    std::vector<RegisterFunction> m_functions;  // collected at the first step
    size_t m_next = 0;                          // index of the next function to run
    int32_t m_last = 2;                         // last progress reported
    bool m_started = false;                     // the first step has run
    bool m_finished = false;                    // ended, by completing or failing
    std::string m_failure;                      // what failed, as logged
};

}  // namespace tarvix::bridge
