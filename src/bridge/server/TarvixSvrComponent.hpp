// TarvixSvrComponent: the proxy component that carries a script state's tick into the engine's frame.
#pragma once

#include <functional>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::bridge {

class TarvixState;

// Lives on the persistent scene object "LuaSvrProxy" made by its state.
class TarvixSvrComponent final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TarvixSvrComponent)

public:
    TarvixSvrComponent();
    ~TarvixSvrComponent() override;

    void Update() override;

    TarvixState* state = nullptr;    // the state that made this component; null once it closed
    std::function<void()> onUpdate;  // the state's tick once startTick ran; null before
};

}  // namespace tarvix::bridge
