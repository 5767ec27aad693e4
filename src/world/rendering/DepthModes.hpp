// DepthModes: the depth-texture flag helpers and the two components that make a camera render depth.
#pragma once

#include "platform/engine/Camera.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Adds or removes one flag of the camera's depth-texture mode, keeping the others.
void AddDepthFlag(engine::Camera& camera, engine::DepthTextureMode flag);
void RemoveDepthFlag(engine::Camera& camera, engine::DepthTextureMode flag);

// Sets its camera's depth-texture mode to `mode` every frame (the camera found at start).
class DepthTextureType final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(DepthTextureType)

public:
    DepthTextureType() = default;

    engine::DepthTextureMode mode = engine::DepthTextureMode::Depth;  // wanted mode
    core::Ref<engine::Camera> mCamera;                                // the camera on this object

protected:
    void Start() override;
    void Update() override;
};

// Adds the depth flag to its camera's mode at start and whenever it is enabled; other flags stay.
class CameraDepth final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(CameraDepth)

public:
    CameraDepth() = default;

protected:
    void Start() override { AddDepth(); }
    void OnEnable() override { AddDepth(); }

private:
    void AddDepth();
};

}  // namespace tarvix::world
