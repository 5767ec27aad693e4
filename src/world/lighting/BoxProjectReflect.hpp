// Box-projected reflection: the box a cubemap stands for, and the meshes that take its values.
#pragma once

#include "platform/core/Vector3.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::world {

// An axis-aligned box of full size `scale` centred on its object; every frame it turns itself to the
// world forward axis and, on the first frame, makes a hidden disabled camera below itself.
class BoxProjectReflectMaker final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(BoxProjectReflectMaker)

public:
    BoxProjectReflectMaker() = default;

    void Save() {}
    // Writes "cubemapCenter", "boxMin" and "boxMax" into the material.
    void WriteBox(engine::Material& material) const;

    core::Vector3 scale{10, 10, 10};
    core::Ref<engine::Camera> cam;

protected:
    void Update() override;
};

// Switches "BOX_PROJECT_SKY_BOX" on its shared material on while it has a maker (writing the box
// values every frame) and off without one or when destroyed.
class BoxProjectReflect final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(BoxProjectReflect)

public:
    BoxProjectReflect() = default;

    core::Ref<BoxProjectReflectMaker> maker;
    core::Ref<engine::Renderer> mr;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Material* SharedMaterial();
};

// Gives its shared material the fixed cubemap "_Cube" at start and the maker's box every frame
// (nothing without a maker); the keyword stays as the material has it.
class SetBoxProjectReflectData final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SetBoxProjectReflectData)

public:
    SetBoxProjectReflectData() = default;

    core::Ref<engine::Texture> cube;
    core::Ref<BoxProjectReflectMaker> maker;
    core::Ref<engine::Renderer> mr;

protected:
    void Start() override;
    void Update() override;
};

// Captures a live 128-pixel cubemap from its object's camera every frame, with its own mesh hidden
// during the capture, and gives it to its shared material as "_Cube".
class RenderCubeMap final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(RenderCubeMap)

public:
    RenderCubeMap() = default;

    core::Ref<engine::Camera> mCamera;
    core::Ref<engine::RenderTexture> cube;
    core::Ref<engine::Renderer> r;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace tarvix::world
