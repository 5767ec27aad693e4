// TarvixSvrComponent: the proxy component that carries a script state's tick into the engine's frame.
#pragma once

#include <functional>

#include "platform/engine/EngineObject.hpp"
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

    // The proxy's scene object and its parts are the bridge's own: a script that would destroy,
    // deactivate, disable or re-parent them (and so stop every timer and script thread in silence)
    // fails with InvalidOperation instead. Does nothing for any other object.
    static void refuseOnProxy(const engine::EngineObject* object);

    TarvixState* state = nullptr;    // the state that made this component; null once it closed
    std::function<void()> onUpdate;  // the state's tick once startTick ran; null before
};

}  // namespace tarvix::bridge
