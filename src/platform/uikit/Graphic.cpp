/*
 * Keeps the change marks, the mesh and the pointer hit test that UI graphics share. A new colour
 * or material only sets a mark; Rebuild later refreshes the material, then fills the mesh through
 * PopulateMesh and hands it to the mesh effects. OnEnable and OnDisable keep one shared list of
 * enabled graphics, and enabling marks everything so that the next rebuild starts afresh. Raycast
 * tests the rectangle first, then asks the filters on the way up the hierarchy.
 */
#include "platform/uikit/Graphic.hpp"

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasRebuild.hpp"
#include "platform/uikit/RaycastFilter.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Graphic, "Engine.UI.Graphic", engine::ScriptBehaviour)

namespace {
std::vector<Graphic*>& EnabledGraphics() {
    static auto* graphics = new std::vector<Graphic*>();  // main thread only
    return *graphics;
}

// Initialised only for its side effects: while statics are set up, it declares the properties and
// hooks the canvas rebuild into the late part of the frame.
[[maybe_unused]] const bool g_declared = [] {
    engine::detail::MemberDecl<Graphic>()
        .Property("color", &Graphic::Color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial);
    engine::FrameLoop::AddLateFrameStep(&CanvasRebuild::Run);
    return true;
}();

// Counts the objects before `target` in a depth-first walk from `from`.
bool CountBefore(const engine::Transform& from, const engine::Transform& target, int32_t& count) {
    if (&from == &target) return true;
    // A root with children A (holding A1) and B gives root 0, A 1, A1 2 and B 3. The true result
    // ends every level of the recursion, so nothing after the target is counted.
    ++count;
    for (int32_t i = 0; i < from.ChildCount(); ++i) {
        if (CountBefore(*from.GetChild(i), target, count)) return true;
    }
    return false;
}

// Whether every asked filter on `object` accepts the point.
bool FiltersAccept(const engine::GameObject& object, const core::Vector2& screen,
                   const engine::Camera* camera) {
    for (const core::Ref<engine::Component>& component : object.Components()) {
        // RaycastFilter is a separate base beside the component class, so only a dynamic cast
        // across the bases finds it.
        auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
        if (!filter) continue;
        auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get());
        // A filter that is switched off has no say; one that is no behaviour is asked regardless.
        if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
        if (!filter->IsRaycastLocationValid(screen, camera)) return false;
    }
    return true;
}

// The walk of filters ends at a canvas that sorts on its own.
bool EndsFilterWalk(const engine::GameObject& object) {
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && (canvas->IsRootCanvas() || canvas->OverrideSorting());
}
}  // namespace

core::Color32 VertexColor(const core::Color& color) { return core::Color32(color); }

// This is the live list, not a copy: enabling or disabling a graphic while looping over it
// invalidates the iterators.
const std::vector<Graphic*>& Graphic::AllEnabled() { return EnabledGraphics(); }

void Graphic::Awake() {
    if (!Rect()) GetGameObject()->AddComponent<engine::RectTransform>();
}

void Graphic::OnEnable() {
    EnabledGraphics().push_back(this);
    SetAllDirty();
}

void Graphic::OnDisable() { std::erase(EnabledGraphics(), this); }

void Graphic::SetColor(const core::Color& color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
}

engine::Material* Graphic::GetMaterial() const {
    // A destroyed material counts as none, so a stale reference falls back to the default.
    return engine::EngineObject::IsAlive(m_material.get()) ? m_material.get() : DefaultMaterial();
}

void Graphic::SetMaterial(core::Ref<engine::Material> material) {
    if (material == m_material) return;
    m_material = std::move(material);
    SetMaterialDirty();
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
}

core::Vector2 Graphic::RectSize() const {
    core::Rect rect = Rect() ? Rect()->GetRect() : core::Rect();
    return {rect.width, rect.height};
}

core::Rect Graphic::GetPixelAdjustedRect() const { return Rect() ? Rect()->GetRect() : core::Rect(); }

Canvas* Graphic::GetCanvas() const {
    return GetGameObject() ? static_cast<Canvas*>(GetGameObject()->GetComponentInParent(Canvas::StaticType()))
                           : nullptr;
}

int32_t Graphic::Depth() const {
    int32_t count = 0;
    // The count starts at the root of the whole hierarchy, so depths under one canvas give an
    // order but need not start at 0 or be consecutive.
    CountBefore(*GetTransform()->Root(), *GetTransform(), count);
    return count;
}

void Graphic::RefreshMaterial() {
    if (!m_materialDirty) return;
    // Cleared before the call, so a mark set during UpdateMaterial survives for the next refresh.
    m_materialDirty = false;
    UpdateMaterial();
}

void Graphic::Rebuild() {
    RefreshMaterial();
    if (!m_verticesDirty) return;
    // As with the material, clearing first keeps a mark that PopulateMesh or a mesh effect sets.
    m_verticesDirty = false;
    m_builtSize = RectSize();
    m_mesh.Clear();
    PopulateMesh(m_mesh);
    CanvasRebuild::RunMeshEffects(*this, m_mesh);
}

void Graphic::PopulateMesh(MeshBuilder& mesh) {
    mesh.AddRect(GetPixelAdjustedRect(), {0, 0, 1, 1}, VertexColor(m_color));
}

bool Graphic::Raycast(const core::Vector2& screen, const engine::Camera* camera) const {
    if (!Rect() || !RectTransformUtility::RectangleContainsScreenPoint(*Rect(), screen, camera)) return false;
    for (engine::Transform* level = GetTransform(); level; level = level->Parent()) {
        const engine::GameObject& object = *level->GetGameObject();
        // The filters of the object that ends the walk are still asked, since the break comes
        // after this test.
        if (!FiltersAccept(object, screen, camera)) return false;
        if (EndsFilterWalk(object)) break;
    }
    return true;
}

// Both are remade after the engine unloaded every asset (a reset).
engine::Texture2D* Graphic::WhiteTexture() {
    static auto* white = new core::Ref<engine::Texture2D>();  // main thread only
    if (!engine::EngineObject::IsAlive(white->get())) {
        *white = core::MakeRef<engine::Texture2D>(4, 4, "White");
        (*white)->Resize(4, 4, std::vector<core::Color32>(16, core::Color32(255, 255, 255, 255)));
    }
    return white->get();
}

engine::Material* Graphic::DefaultMaterial() {
    static auto* material = new core::Ref<engine::Material>();  // main thread only
    // The shader is looked up on first use and again only once the held material is no longer
    // alive.
    if (!engine::EngineObject::IsAlive(material->get()))
        *material = core::MakeRef<engine::Material>(engine::Shader::Find("UI/Default"));
    return material->get();
}

}  // namespace tarvix::uikit
