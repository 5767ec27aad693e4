// Spinner: turns its object about the up axis; the demo's template component with a public field.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::app {

class Spinner final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Spinner)

public:
    // Declares the factory and the member table that templates set fields through.
    static void Register();

    float degreesPerSecond = 0;  // turn rate about the up axis, in scaled time

    void Start() override;
    void Update() override;
};

}  // namespace tarvix::app
