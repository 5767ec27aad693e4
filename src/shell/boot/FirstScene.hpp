// FirstScene: the client's first scene: the objects the start relies on by name.
#pragma once

namespace tarvix::shell {

class FirstScene {
public:
    FirstScene() = delete;

    // Makes "UICamera" (a camera), the canvases "Canvas" and "TopCanvas", the managers' object
    // "GameManager" and the object "Main" with the entry component, whose start runs the boot.
    // Main thread only.
    static void Build();
};

}  // namespace tarvix::shell
