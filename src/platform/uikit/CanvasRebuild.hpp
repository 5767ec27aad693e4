// CanvasRebuild: the step of every frame that brings the UI's meshes up to date.
#pragma once

#include "platform/uikit/MeshBuilder.hpp"

namespace tarvix::uikit {

class Graphic;

// Runs after every update of the frame and before the deferred destroys (a late frame step of the
// frame loop). First the layout pass: every enabled graphic whose rectangle changed size since its
// mesh was last built gets OnRectSizeChanged (once for each new size). Then every enabled graphic under an
// enabled canvas rebuilds what its change flags mark, in order of enabling; a graphic whose rebuild fails is
// logged and the others go on. Main thread only.
class CanvasRebuild {
public:
    CanvasRebuild() = delete;

    static void Run();
    // Every enabled mesh effect on the graphic's object, in component order, on `mesh`.
    static void RunMeshEffects(Graphic& graphic, MeshBuilder& mesh);
};

}  // namespace tarvix::uikit
