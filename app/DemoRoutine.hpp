// DemoRoutine: the demo's frame-stepped routine: waits on game time, then the frame's end, then quits.
#pragma once

#include <cstdint>

#include "platform/core/Enumerable.hpp"

namespace tarvix::app {

class DemoRoutine final : public core::IEnumerator {
    TARVIX_OBJECT(DemoRoutine)

public:
    bool MoveNext() override;
    core::Var Current() const override { return m_current; }

private:
    int32_t m_step = 0;   // steps taken so far
    core::Var m_current;  // what the routine waits for next
};

}  // namespace tarvix::app
