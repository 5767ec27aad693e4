// EngineWorldWrappers: rect transforms, cameras, rays, colliders, ray casts and renderers for scripts.
#include "bridge/binders/EngineWorldWrappers.hpp"

#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/core/Array.hpp"
#include "platform/engine/BoxCollider.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/SphereCollider.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace tarvix::bridge {

namespace {

using core::RaycastHit;
using core::Vector3;
using engine::Camera;
using engine::Physics;
using engine::Ray;
using engine::RectTransform;

using Corners = core::Array<Vector3>;

// Copies the corners, in their given order, into a newly allocated array that the caller receives.
// The initializer_list type is spelled out because a bare braced list can't be deduced by a
// forwarding template such as MakeRef.
core::Ref<Corners> toArray(const std::array<Vector3, 4>& corners) {
    return core::MakeRef<Corners>(
        std::initializer_list<Vector3>{corners[0], corners[1], corners[2], corners[3]});
}

// The engine's form fills a four-element array the caller passes.
void fillCorners(const std::array<Vector3, 4>& corners, Corners* into) {
    // The check comes before any write, so a null or short array raises an Argument exception and
    // is left unchanged.
    if (!into || into->Length() < 4)
        throw core::Exception(core::ExceptionKind::Argument, "the corner array needs four elements");
    // Writes indices 0 to 3 only; in a longer array, the elements from index 4 on keep their
    // values.
    for (int32_t i = 0; i < 4; ++i) (*into)[i] = corners[static_cast<size_t>(i)];
}
// Writes into the caller's array, so a script that asks repeatedly can reuse one array instead of
// getting a new one each time.
void getLocalCorners(const RectTransform& rect, Corners* into) { fillCorners(rect.GetLocalCorners(), into); }
void getWorldCorners(const RectTransform& rect, Corners* into) { fillCorners(rect.GetWorldCorners(), into); }
// Allocates a fresh array on each call, so the result is the caller's to change without effect on
// the rectangle.
core::Ref<Corners> localCorners(const RectTransform& rect) { return toArray(rect.GetLocalCorners()); }
core::Ref<Corners> worldCorners(const RectTransform& rect) { return toArray(rect.GetWorldCorners()); }

Ray newRay(const Vector3& origin, const Vector3& direction) { return Ray(origin, direction); }
Vector3 rayPoint(const Ray& ray, float distance) { return ray.GetPoint(distance); }

// Does the work for all three Raycast overloads. It turns the optional result into the bool plus
// output parameter that scripts use.
bool raycastMasked(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t mask) {
    std::optional<RaycastHit> found = Physics::Raycast(ray, maxDistance, mask);
    // hit is assigned only when something was found. After a miss it still holds what the caller
    // passed in, so callers must test the return value first.
    if (found) hit = *found;
    return found.has_value();
}
// Supplies the default layer mask and leaves the rest to raycastMasked.
bool raycastWithin(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return raycastMasked(ray, hit, maxDistance, Physics::kDefaultRaycastLayers);
}
// Shortest form. It adds kInfinity as the distance, then raycastWithin adds the default layers, so
// all forms end in the same query and the same handling of hit.
bool raycast(const Ray& ray, RaycastHit& hit) { return raycastWithin(ray, hit, Physics::kInfinity); }
int32_t defaultRaycastLayers() { return Physics::kDefaultRaycastLayers; }
// Unlike Raycast, this has just one form, so the distance and the mask must both be given. With no
// hits the result is an array of length 0, not null.
core::Ref<core::Array<RaycastHit>> raycastAll(const Ray& ray, float maxDistance, int32_t mask) {
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, maxDistance, mask);
    auto array = core::MakeRef<core::Array<RaycastHit>>(static_cast<int32_t>(hits.size()));
    // Keeps the order in which Physics returned the hits; no sorting by distance is done here. The
    // casts are needed because the array is indexed with int32_t and the vector with size_t.
    for (size_t i = 0; i < hits.size(); ++i) (*array)[static_cast<int32_t>(i)] = hits[i];
    return array;
}

// Asks Camera::Main on each read rather than keeping a pointer, so the property follows whatever
// that call returns at the time.
Camera* mainCamera() { return Camera::Main(); }
engine::RenderTexture* targetTexture(const Camera& camera) { return camera.TargetTexture(); }
// SetTargetTexture takes a core::Ref, so the raw pointer from the script is wrapped here. Null is
// passed on without a check.
void setTargetTexture(Camera& camera, engine::RenderTexture* texture) {
    camera.SetTargetTexture(core::Ref<engine::RenderTexture>(texture));
}
// The shader needs the same wrapping as the target texture, which is why this is an adapter while
// ResetReplacementShader is bound directly.
void setReplacementShader(Camera& camera, engine::Shader* shader, const std::string& tag) {
    camera.SetReplacementShader(core::Ref<engine::Shader>(shader), tag);
}

}  // namespace

// For both corner methods the argument decides the form: with an array the corners are written
// into it, without one a new array is returned. The rect property is read-only; scripts change the
// rectangle through the anchors, pivot, size and offsets.
void regRectTransform(lua_State* L) {
    ClassBinder<RectTransform>(L, "Engine.RectTransform")
        .method<"GetLocalCorners", &getLocalCorners, &localCorners>()
        .method<"GetWorldCorners", &getWorldCorners, &worldCorners>()
        .property<"anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin>()
        .property<"anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax>()
        .property<"pivot", &RectTransform::Pivot, &RectTransform::SetPivot>()
        .property<"sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta>()
        .property<"anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>()
        .property<"anchoredPosition3D", &RectTransform::AnchoredPosition3D,
                  &RectTransform::SetAnchoredPosition3D>()
        .property<"offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin>()
        .property<"offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax>()
        .property<"rect", &RectTransform::GetRect>()
        .end();
}

// origin and direction are bound as plain fields, so a script can change either after construction
// and GetPoint then works on the changed ray.
void regRay(lua_State* L) {
    ClassBinder<Ray>(L, "Engine.Ray")
        .method<"GetPoint", &rayPoint>()
        .field<"origin", &Ray::origin>()
        .field<"direction", &Ray::direction>()
        .constructor<&newRay>()
        .end();
}

// Only fields are bound, with no constructor. Filled hits reach scripts through the output
// parameter of Raycast or the array from RaycastAll.
void regRaycastHit(lua_State* L) {
    ClassBinder<RaycastHit>(L, "Engine.RaycastHit")
        .field<"point", &RaycastHit::point>()
        .field<"normal", &RaycastHit::normal>()
        .field<"distance", &RaycastHit::distance>()
        .field<"collider", &RaycastHit::collider>()
        .end();
}

// Most members bind directly to Camera. Adapters serve only the target texture and replacement
// shader, which need a core::Ref, and main, which is static. pixelRect, aspect, pixelWidth and
// pixelHeight are read-only.
void regCamera(lua_State* L) {
    ClassBinder<Camera>(L, "Engine.Camera")
        .method<"WorldToScreenPoint", &Camera::WorldToScreenPoint>()
        .method<"ScreenToWorldPoint", &Camera::ScreenToWorldPoint>()
        .method<"WorldToViewportPoint", &Camera::WorldToViewportPoint>()
        .method<"ViewportToWorldPoint", &Camera::ViewportToWorldPoint>()
        .method<"ScreenToViewportPoint", &Camera::ScreenToViewportPoint>()
        .method<"ViewportToScreenPoint", &Camera::ViewportToScreenPoint>()
        .method<"ScreenPointToRay", &Camera::ScreenPointToRay>()
        .method<"ViewportPointToRay", &Camera::ViewportPointToRay>()
        .property<"fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView>()
        .property<"nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane>()
        .property<"farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane>()
        .property<"orthographic", &Camera::Orthographic, &Camera::SetOrthographic>()
        .property<"orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize>()
        .property<"rect", &Camera::ViewportRect, &Camera::SetViewportRect>()
        .property<"pixelRect", &Camera::PixelRect>()
        .property<"aspect", &Camera::Aspect>()
        .property<"depth", &Camera::Depth, &Camera::SetDepth>()
        .property<"cullingMask", &Camera::CullingMask, &Camera::SetCullingMask>()
        .property<"clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags>()
        .property<"backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor>()
        .property<"targetTexture", &targetTexture, &setTargetTexture>()
        .property<"depthTextureMode", &Camera::GetDepthTextureMode, &Camera::SetDepthTextureMode>()
        .property<"allowHDR", &Camera::AllowHDR, &Camera::SetAllowHDR>()
        .property<"allowMSAA", &Camera::AllowMSAA, &Camera::SetAllowMSAA>()
        .property<"pixelWidth", &Camera::PixelWidth>()
        .property<"pixelHeight", &Camera::PixelHeight>()
        .method<"Render", &Camera::Render>()
        .method<"RenderWithShader", &Camera::RenderWithShader>()
        .method<"SetReplacementShader", &setReplacementShader>()
        .method<"ResetReplacementShader", &Camera::ResetReplacementShader>()
        .staticProperty<"main", &mainCamera>()
        .end();
}

// Registers the class without members. Scripts can meet it as the collider field of a RaycastHit,
// while the shape settings are bound on the box and sphere classes below.
void regCollider(lua_State* L) { ClassBinder<engine::Collider>(L, "Engine.Collider").end(); }

// Describes the shape by center and size, both writable, where the sphere uses a center and a
// single radius.
void regBoxCollider(lua_State* L) {
    using engine::BoxCollider;
    ClassBinder<BoxCollider>(L, "Engine.BoxCollider")
        .property<"center", &BoxCollider::Center, &BoxCollider::SetCenter>()
        .property<"size", &BoxCollider::Size, &BoxCollider::SetSize>()
        .end();
}

void regSphereCollider(lua_State* L) {
    using engine::SphereCollider;
    ClassBinder<SphereCollider>(L, "Engine.SphereCollider")
        .property<"center", &SphereCollider::Center, &SphereCollider::SetCenter>()
        .property<"radius", &SphereCollider::Radius, &SphereCollider::SetRadius>()
        .end();
}

// The Raycast overloads differ by argument count and are listed from shortest to longest.
// DefaultRaycastLayers exposes the mask that the shorter forms use, so a script can start from it
// when it passes its own mask.
void regPhysics(lua_State* L) {
    ClassBinder<StaticClass<"Engine.Physics">>(L, "Engine.Physics")
        .staticMethod<"Raycast", &raycast, &raycastWithin, &raycastMasked>()
        .staticMethod<"RaycastAll", &raycastAll>()
        .staticProperty<"DefaultRaycastLayers", &defaultRaycastLayers>()
        .end();
}

namespace {
engine::Material* sharedMaterial(const engine::Renderer& renderer) { return renderer.SharedMaterial(); }
// Wraps the raw pointer for SetSharedMaterial, which takes a core::Ref.
void setSharedMaterial(engine::Renderer& renderer, engine::Material* material) {
    renderer.SetSharedMaterial(core::Ref<engine::Material>(material));
}
// Needs a non-const renderer, unlike sharedMaterial, so reading this property may change the
// renderer. Use sharedMaterial for a plain look at the material.
engine::Material* ownMaterial(engine::Renderer& renderer) { return renderer.OwnMaterial(); }
}  // namespace

// Only sharedMaterial can be assigned; material has a getter alone. The two call different
// Renderer functions, so they shouldn't be swapped for each other.
void regRenderer(lua_State* L) {
    using engine::Renderer;
    ClassBinder<Renderer>(L, "Engine.Renderer")
        .property<"sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder>()
        .property<"sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName>()
        .property<"sharedMaterial", &sharedMaterial, &setSharedMaterial>()
        .property<"material", &ownMaterial>()
        .end();
}

namespace {
engine::Sprite* rendererSprite(const engine::SpriteRenderer& renderer) { return renderer.GetSprite(); }
// Wraps the pointer in the core::Ref that SetSprite takes, as setSharedMaterial does for
// materials.
void setRendererSprite(engine::SpriteRenderer& renderer, engine::Sprite* sprite) {
    renderer.SetSprite(core::Ref<engine::Sprite>(sprite));
}
}  // namespace

// Adds just the sprite; sorting and materials are registered on Renderer in regRenderer.
void regSpriteRenderer(lua_State* L) {
    ClassBinder<engine::SpriteRenderer>(L, "Engine.SpriteRenderer")
        .property<"sprite", &rendererSprite, &setRendererSprite>()
        .end();
}

}  // namespace tarvix::bridge
