// MainState: the main script state, whose tick also runs the timers a second time and checks the stack.
#pragma once

#include "bridge/state/TarvixState.hpp"

namespace tarvix::bridge {

class MainState final : public TarvixState {
    TARVIX_OBJECT(MainState)

public:
    // The state's own tick, a second timer advance by the frame time, then checkTop.
    void tick() override;
    // Logs every change of the stack height once, naming the type of the value on top.
    void checkTop();

private:
    int errorReported = 0;  // stack height last reported
};

}  // namespace tarvix::bridge
