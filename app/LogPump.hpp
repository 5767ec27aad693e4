// LogPump: hands messages logged on other threads to the main thread's log subscribers every frame.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::app {

class LogPump final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LogPump)

public:
    void Update() override;
};

}  // namespace tarvix::app
