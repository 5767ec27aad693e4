/*
 * Draws a sun flare when asked and keeps the result until the next request. DoRender uses up the
 * request, publishes the sun direction, projects a distant sun point to the screen, refills the
 * flare mesh and renders a small view towards the sun. The helper objects and materials are made
 * on first use and kept, so their creation order matters: the sun material must exist before
 * BuildMesh, and the render targets before the occlusion camera. Both helper objects belong to
 * this component, which shows, hides and destroys them.
 */
#include "world/lighting/LensFare.hpp"

#include <cmath>

#include "platform/core/Quaternion.hpp"
#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(LensFare, "LensFare", engine::ScriptBehaviour)

namespace {
core::Ref<engine::RenderTexture> MakeTarget(int32_t side, const char* name) {
    auto texture = core::MakeRef<engine::RenderTexture>(side, side, 16, engine::RenderTextureFormat::Default);
    texture->SetName(name);
    texture->SetUseMipMap(false);
    return texture;
}
}  // namespace

// Starts with one element: atlas cell 0, exactly on the sun, half height 0.3, full brightness.
LensFare::LensFare() : indexs(core::MakeRef<Elements>(1)) { (*indexs)[0] = {0, 0, 0.3f, 1}; }

void LensFare::Render() {
    startRender = true;
    DoRender();
}

void LensFare::DoRender() {
    if (!startRender) return;
    // Cleared before the work, so a draw that stops early, for instance with the sun behind the
    // camera, also uses up the request and is not retried in the next Update.
    startRender = false;
    // Euler angles turn the forward axis: the default (0, 180, 0) gives (0, 0, -1).
    const core::Vector3 direction = core::Quaternion::Euler(sun) * core::Vector3::Forward();
    if (!mCamera) mCamera = GetComponent<engine::Camera>();
    // Published before the checks below, so the sun direction reaches shaders even without an
    // atlas or camera. The last component is 0.9 for a radius of 0.1.
    engine::ShaderGlobals::SetVector("_SunDirect", {direction.x, direction.y, direction.z, 1 - sun_radius});
    if (!sunTexure || !mCamera) return;

    // Sets how far away the sun point is placed: planes at 0.5 and 1000 give 999.5, which stays
    // inside the far plane.
    length = mCamera->FarClipPlane() - mCamera->NearClipPlane();
    const core::Vector3 from = GetTransform()->Position();
    const core::Vector3 sunPoint = from + direction * length;
    const core::Vector3 projected =
        mCamera->ProjectionMatrix().MultiplyPoint(mCamera->WorldToCameraMatrix().MultiplyPoint(sunPoint));

    // Tests only for the half space in front of the camera. A sun beyond the screen's edge still
    // passes, and its flare elements can reach into the picture.
    const bool visible = core::Vector3::Dot(direction, mCamera->GetTransform()->Forward()) > 0;
    if (sunObj) sunObj->SetActive(visible);
    if (!visible) return;

    // Must come before BuildMesh, which hands this material to the sun object's renderer.
    if (!sunMat) sunMat = core::MakeRef<engine::Material>(shaderSpr);
    sunMat->SetTexture("_MainTex", sunTexure);
    sunMat->SetTexture("_AlphaTex", rt1x1);
    MakeOcclusionView();
    if (std::optional<float> aspect = QuadAspect(engine::Screen::Width(), engine::Screen::Height()))
        BuildMesh({projected.x, projected.y}, *aspect);
    if (sunObj) sunObj->SetLayer(sunLayer);
    // Render can be called while this component is disabled, and the steps above may have just
    // created or activated the objects, so they are hidden again.
    if (!IsActiveAndEnabled()) ShowObjects(false);
    if (!copyMat) copyMat = core::MakeRef<engine::Material>(shaderAvg);
    RenderOcclusion(from, sunPoint);
}

void LensFare::MakeOcclusionView() {
    if (!rt) rt = MakeTarget(32, "LensFareTexturert");
    if (!rt1x1) rt1x1 = MakeTarget(1, "LensFareTexturert1x1");
    if (mOccludieCamera) return;
    auto object = core::MakeRef<engine::GameObject>("OccludieCamera");
    object->SetHideFlags(engine::hide_flags::kDoNotSave);
    mOccludieCamera = object->AddComponent<engine::Camera>();
    mOccludieCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    mOccludieCamera->SetBackgroundColor(core::Color::White());
    // An orthographic size of 0.5 is half the view height, so the square target covers one world
    // unit across. The white background remains wherever nothing is drawn in front of it.
    mOccludieCamera->SetOrthographic(true);
    mOccludieCamera->SetOrthographicSize(0.5f);
    mOccludieCamera->SetTargetTexture(rt);
    mOccludieCamera->SetAllowHDR(false);
    mOccludieCamera->SetAllowMSAA(false);
    mOccludieCamera->SetEnabled(false);
}

std::optional<float> LensFare::QuadAspect(int32_t screenWidth, int32_t screenHeight) {
    if (screenWidth <= 0) return std::nullopt;
    // Cast before dividing, since integer division would give 0 on a wide screen; 1920 by 1080
    // gives 0.5625.
    return static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
}

// Rebuilds one quad per element in the same mesh; the buffers change size only when the element
// count does. A missing or empty element list leaves an empty mesh.
void LensFare::BuildMesh(const core::Vector2& sunOnScreen, float aspect) {
    const size_t n = indexs ? static_cast<size_t>(indexs->Length()) : 0;
    if (vs.size() != 4 * n) {
        vs.resize(4 * n);
        uvs.resize(4 * n);
        cols.resize(4 * n);
        tras.resize(6 * n);
    }
    if (!mesh) {
        mesh = core::MakeRef<engine::Mesh>("LensFare");
        mesh->MarkDynamic();
    }
    // Cleared first so that triangles left from a longer element list cannot point past the new
    // vertices.
    mesh->Clear();
    const float du = 1.0f / static_cast<float>(sunCount);
    for (size_t i = 0; i < n; ++i) {
        const core::Vector4 e = (*indexs)[static_cast<int32_t>(i)];
        // Slides the element along the line through the screen centre: y = 0 stays on the sun, 1
        // is the centre and 2 the mirrored point. A sun at (0.6, 0.4) with y = 2 gives (-0.6,
        // -0.4).
        const core::Vector2 c = sunOnScreen * (1 - e.y);
        const float k = e.z * aspect;
        vs[4 * i] = {c.x - k, c.y - e.z, 0.1f};
        vs[4 * i + 1] = {c.x + k, c.y - e.z, 0.1f};
        vs[4 * i + 2] = {c.x - k, c.y + e.z, 0.1f};
        vs[4 * i + 3] = {c.x + k, c.y + e.z, 0.1f};
        const float bright = e.w * _Alpha;
        const core::Color tint = core::Color::Scale({bright, bright, bright, 1}, color);
        // The atlas is one row of sunCount cells. With five cells, x = 2.7 is cut to 2 and the
        // quad spans u from 0.4 to 0.6.
        const float u0 = std::trunc(e.x) / static_cast<float>(sunCount);
        const core::Vector2 corners[4] = {{u0, 0}, {u0 + du, 0}, {u0, 1}, {u0 + du, 1}};
        for (size_t v = 0; v < 4; ++v) {
            cols[4 * i + v] = tint;
            uvs[4 * i + v] = corners[v];
        }
        const auto first = static_cast<int32_t>(4 * i);
        // Corners run bottom left, bottom right, top left, top right, and both triangles wind the
        // same way. The second quad gives 4, 6, 5 and 5, 6, 7.
        const int32_t quad[6] = {first, first + 2, first + 1, first + 1, first + 2, first + 3};
        for (size_t t = 0; t < 6; ++t) tras[6 * i + t] = quad[t];
    }
    mesh->SetVertices(vs);
    mesh->SetUv(uvs);
    mesh->SetColors(cols);
    mesh->SetTriangles(tras);
    // An existing sun object already holds this mesh, so refilling it is enough.
    if (sunObj) return;
    sunObj = core::MakeRef<engine::GameObject>("Sun sprite");
    sunObj->SetHideFlags(engine::hide_flags::kDoNotSave);
    sunObj->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    sunObj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(sunMat);
}

// Looks from this object towards the sun point, drawing only the layers in occludieMark, then
// reduces the picture to a single texel through copyMat.
void LensFare::RenderOcclusion(const core::Vector3& from, const core::Vector3& toward) {
    mOccludieCamera->SetCullingMask(occludieMark);
    engine::Transform* eye = mOccludieCamera->GetTransform();
    eye->SetPosition(from);
    eye->SetForward(toward - from);
    mOccludieCamera->ResetReplacementShader();
    if (enbaleReplayShader)
        mOccludieCamera->RenderWithShader(shader.get(), "");
    else
        mOccludieCamera->Render();
    engine::RenderCalls::Blit(rt.get(), rt1x1.get(), copyMat.get());
    mOccludieCamera->SetFarClipPlane(mCamera->FarClipPlane());
    mOccludieCamera->SetNearClipPlane(mCamera->NearClipPlane());
}

// Both objects are missing until a draw has made them, hence the checks.
void LensFare::ShowObjects(bool active) {
    if (sunObj) sunObj->SetActive(active);
    if (mOccludieCamera) mOccludieCamera->GetGameObject()->SetActive(active);
}

// Neither helper is parented to this object, so they would not go away with it and are destroyed
// by hand.
void LensFare::OnDestroy() {
    if (sunObj) engine::EngineObject::DestroyImmediate(sunObj.get());
    if (mOccludieCamera) engine::EngineObject::DestroyImmediate(mOccludieCamera->GetGameObject());
    sunObj = nullptr;
    mOccludieCamera = nullptr;
}

}  // namespace tarvix::world
