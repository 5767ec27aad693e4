// ShellStart: brings the shell's persistent objects into a scene: "GameManager" with its managers
// and "UpdateObject" with the per-frame hook.
#pragma once

#include "shell/facade/UpdateComponent.hpp"

namespace tarvix::shell {

class ShellStart {
public:
    ShellStart() = delete;

    // Makes the persistent "GameManager" when the scene has none, runs the start command (once per
    // process), then makes the persistent "UpdateObject" with its UpdateComponent when missing and
    // returns that component. Main thread.
    static UpdateComponent& Run();
};

}  // namespace tarvix::shell
