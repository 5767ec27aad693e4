// CameraTransform: places its camera between two cameras by a blend factor.
#pragma once

#include "platform/engine/Camera.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Main thread only.
class CameraTransform final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(CameraTransform)

public:
    CameraTransform() = default;

    // Clamps `angle` to [0, 1] into t, then blends position, rotation (normalised linear) and field
    // of view from src to desc. Fails with a null reference while src or desc is unset.
    void ChangeAngle(float angle);

    core::Ref<engine::Camera> src;   // the blend at 0
    core::Ref<engine::Camera> desc;  // the blend at 1
    float t = 0;                     // last blend factor
    core::Ref<engine::Camera> cam;   // the own camera, taken on the first frame

    void Start() override;
};

}  // namespace tarvix::world
