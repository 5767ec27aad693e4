// CoroutineExtension: the frame-stepped routine that resumes a script thread at every step.
#include "bridge/threads/CoroutineExtension.hpp"

#include <vector>

#include "bridge/threads/LuaThreadWrapper.hpp"
#include "bridge/threads/YieldBreak.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

class ScriptThreadRoutine final : public core::IEnumerator {
public:
    explicit ScriptThreadRoutine(core::Ref<LuaFunction> function) : m_function(std::move(function)) {}

    bool MoveNext() override {
        if (!m_thread) {
            if (!m_function) return false;
            m_thread = core::MakeRef<LuaThreadWrapper>(*m_function);
        }
        if (m_inner && driveInner()) return true;
        for (;;) {
            core::Var yielded;
            const std::vector<core::Var> pending = std::move(m_pending);
            m_pending.clear();
            if (!m_thread->Resume(yielded, pending)) {
                m_current = nullptr;
                return false;
            }
            m_inner = dynamic_cast<core::IEnumerator*>(yielded.AsObject());
            if (!m_inner) {
                m_current = yielded;
                return true;
            }
            if (driveInner()) return true;
        }
    }

    core::Var Current() const override { return m_current; }

    void Dispose() override {
        if (m_thread) m_thread->Dispose();
        m_inner = nullptr;
    }

private:
    // Moves the inner routine one step. True when its current value is this step's wait; false when
    // it ended or broke off (its values then pending), so the thread is resumed at once.
    bool driveInner() {
        core::Ref<core::IEnumerator> inner = m_inner;
        if (!inner->MoveNext()) {
            m_inner = nullptr;
            return false;
        }
        core::Var current = inner->Current();
        if (auto* stop = dynamic_cast<YieldBreak*>(current.AsObject())) {
            m_pending = stop->values;
            m_inner = nullptr;
            return false;
        }
        m_current = current;
        return true;
    }

    core::Ref<LuaFunction> m_function;     // the function the thread runs
    core::Ref<LuaThreadWrapper> m_thread;  // made at the first step
    core::Ref<core::IEnumerator> m_inner;  // a yielded framework routine being driven, or null
    std::vector<core::Var> m_pending;      // values for the next resume
    core::Var m_current;                   // this step's wait
};

}  // namespace

core::Ref<engine::Coroutine> CoroutineExtension::StartScriptRoutine(engine::ScriptBehaviour& component,
                                                                    core::Ref<LuaFunction> function) {
    return component.StartCoroutine(ScriptRoutine(std::move(function)));
}

core::Ref<core::IEnumerator> CoroutineExtension::ScriptRoutine(core::Ref<LuaFunction> function) {
    if (!function) throw core::Exception(core::ExceptionKind::Argument, "a script routine needs a function");
    return core::MakeRef<ScriptThreadRoutine>(std::move(function));
}

}  // namespace tarvix::bridge
