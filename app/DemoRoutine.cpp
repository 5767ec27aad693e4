/*
 * A coroutine written as a state machine: each MoveNext performs one step and leaves in m_current
 * what to wait for, until the third call requests the quit and returns false.
 */
#include "DemoRoutine.hpp"

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/WaitForEndOfFrame.hpp"
#include "platform/engine/WaitForSeconds.hpp"

namespace tarvix::app {

TARVIX_DEFINE_TYPE(DemoRoutine, "Tarvix.DemoRoutine", core::IEnumerator)

bool DemoRoutine::MoveNext() {
    // The counter advances before the step runs, so calls after the third reach default and cannot
    // request a second quit.
    switch (m_step++) {
        case 0:
            engine::EngineLog::Log("demo: routine waits for 1 second of game time");
            m_current = core::MakeRef<engine::WaitForSeconds>(1.0f);
            return true;
        case 1:
            engine::EngineLog::Log("demo: routine resumed; it waits for the end of the frame");
            m_current = core::MakeRef<engine::WaitForEndOfFrame>();
            return true;
        case 2:
            engine::EngineLog::Log("demo: routine at the end of the frame asks the application to quit");
            engine::Application::Quit();
            break;
        default:
            break;
    }
    m_current = nullptr;
    return false;
}

}  // namespace tarvix::app
