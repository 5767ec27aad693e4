// CameraScripting: the camera rig and the camera movers for scripts.
#pragma once

namespace tarvix::world {

// Registers the camera component types and fills the slots "AttachCamera", "CameraTransform",
// "MoveCamera" and "MoveObject2Object" of the custom binder list. Running it again changes nothing.
void RegisterCameraScripting();

}  // namespace tarvix::world
