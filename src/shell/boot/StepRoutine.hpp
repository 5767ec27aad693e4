// StepRoutine: a frame-stepped routine written as a C++ coroutine. Each `co_yield value` ends a
// step and names the wait before the next one, as an enumerator's Current does for the engine's
// routines (nothing: the next frame; an enumerator: that routine, started and waited for).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Enumerable.hpp"

namespace tarvix::shell {

// What a coroutine returns; wrap it with StepRoutine::Make to start it as a routine.
class Steps {
public:
    struct promise_type {
        core::Var current;           // the wait named by the last co_yield
        std::exception_ptr failure;  // what the body threw

        Steps get_return_object() { return Steps(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(core::Var wait) {
            current = std::move(wait);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Steps(Steps&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Steps& operator=(Steps&&) = delete;
    ~Steps() {
        if (m_handle) m_handle.destroy();
    }

    // Runs the body to its next co_yield; false once it has ended. What the body threw is
    // rethrown here, once.
    bool Resume();
    core::Var Current() const {
        return m_handle && !m_handle.done() ? m_handle.promise().current : core::Var();
    }

private:
    explicit Steps(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

class StepRoutine final : public core::IEnumerator {
    TARVIX_OBJECT(StepRoutine)

public:
    // Told what the body threw, before the failure goes on to the routine runner (which only logs it).
    using FailureHook = std::function<void(const std::string& what)>;

    explicit StepRoutine(Steps steps, FailureHook onFailure = nullptr)
        : m_steps(std::move(steps)), m_onFailure(std::move(onFailure)) {}
    static core::Ref<StepRoutine> Make(Steps steps, FailureHook onFailure = nullptr) {
        return core::MakeRef<StepRoutine>(std::move(steps), std::move(onFailure));
    }

    bool MoveNext() override {
        try {
            return m_steps.Resume();
        } catch (const std::exception& failure) {
            if (m_onFailure) m_onFailure(failure.what());
            throw;
        }
    }
    core::Var Current() const override { return m_steps.Current(); }

private:
    Steps m_steps;
    FailureHook m_onFailure;
};

}  // namespace tarvix::shell
