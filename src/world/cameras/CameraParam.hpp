// CameraParam: the field of view and rotation the camera rigs' reset queries read, and one queued turn.
#pragma once

#include <cstdint>

#include "platform/core/Vector3.hpp"

namespace tarvix::world {

struct CameraParam {
    float fieldOfView = 40;           // degrees
    core::Vector3 rotation{0, 0, 1};  // Euler degrees
};

// One queued pitch or yaw step of a camera rig.
struct CameraRotateInfo {
    enum class Axis : int32_t { eX = 1, eY = 2 };  // pitch, yaw

    Axis axis = Axis::eX;
    float changeAngle = 0;  // degrees
    int32_t space = 0;      // the engine's space; stored, not read
};

// The field rig's names for the same shapes.
using OskimCameraParam = CameraParam;
using OskimCameraRotateInfo = CameraRotateInfo;

}  // namespace tarvix::world
