// LensFare: places the sun, tests how much of it is hidden and draws its lens flare in screen space.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Array.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Mesh.hpp"
#include "platform/engine/assets/RenderTexture.hpp"

namespace tarvix::world {

// Draws on request only (at start, from the sky cycle, or from scripts). A draw publishes
// "_SunDirect"; with an atlas, a camera and the sun in front of it, it also lays out one quad per
// flare element (x cell, y place on the sun-to-centre line, z half height, w brightness) and renders
// the occlusion view into a 32 × 32 texture averaged to 1 × 1. A screen of width 0 skips only the
// flare mesh. Main thread only.
class LensFare final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LensFare)

public:
    using Elements = core::Array<core::Vector4>;

    LensFare();

    void StartRender() { startRender = true; }
    void StopRender() { startRender = false; }
    // Requests and draws now.
    void Render();
    // Draws when a request is pending.
    void DoRender();

    bool startRender = false;
    core::Vector3 sun{0, 180, 0};  // Euler angles, degrees
    core::Ref<engine::Texture> sunTexure;
    int32_t sunCount = 5;
    float sunRange = 0.3f;
    core::Ref<Elements> indexs;
    core::Color color = core::Color::White();
    float sun_radius = 0.1f;
    int32_t occludieMark = -1;  // layer mask: all layers
    bool enbaleReplayShader = true;
    int32_t sunLayer = 30;
    bool develop = false;
    float _Alpha = 1;
    core::Ref<engine::Shader> shader, shaderAvg, shaderSpr;
    core::Ref<engine::RenderTexture> rt, rt1x1;
    float length = 500;

    // Half width over half height of a square quad on this screen; none for a screen without width,
    // where the flare mesh is skipped.
    static std::optional<float> QuadAspect(int32_t screenWidth, int32_t screenHeight);

    // The flare geometry of the last draw (tests, diagnostics).
    engine::Mesh* FlareMesh() const { return mesh.get(); }
    engine::GameObject* FlareObject() const { return sunObj.get(); }
    engine::Camera* OcclusionCamera() const { return mOccludieCamera.get(); }

protected:
    void Start() override { Render(); }
    void Update() override { DoRender(); }
    void OnEnable() override { ShowObjects(true); }
    void OnDisable() override { ShowObjects(false); }
    void OnDestroy() override;

private:
    void ShowObjects(bool active);
    void MakeOcclusionView();
    void BuildMesh(const core::Vector2& sunOnScreen, float aspect);
    void RenderOcclusion(const core::Vector3& from, const core::Vector3& toward);

    core::Ref<engine::Camera> mCamera;
    core::Ref<engine::Camera> mOccludieCamera;
    core::Ref<engine::GameObject> sunObj;
    core::Ref<engine::Mesh> mesh;
    std::vector<core::Vector3> vs;
    std::vector<core::Vector2> uvs;
    std::vector<core::Color> cols;
    std::vector<int32_t> tras;
    core::Ref<engine::Material> copyMat, sunMat;
};

}  // namespace tarvix::world
