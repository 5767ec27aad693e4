// Graphic: base of the UI components that show something and can be hit by the pointer.
#pragma once

#include <vector>

#include "platform/core/Color.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/uikit/MeshBuilder.hpp"

namespace tarvix::uikit {

class Canvas;

// A graphic is a script behaviour, so kinds built on it get the frame callbacks. It adds a
// RectTransform to its object when it has a plain one. It is a ray cast target when
// raycastTarget is set, it is enabled on an active object, and its nearest canvas is enabled.
//
// Change flags: a change of what the mesh shows marks the vertices, a change of the material marks
// the material; the canvas rebuild of the frame (CanvasRebuild) rebuilds what is marked: the mesh from
// PopulateMesh, then every enabled mesh effect on the object in component order. Enabling marks both.
class Graphic : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Graphic)

public:
    const core::Color& Color() const { return m_color; }
    void SetColor(const core::Color& color);
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    // The material set here, else the default UI material.
    engine::Material* GetMaterial() const;
    void SetMaterial(core::Ref<engine::Material> material);
    // What the graphic draws with: its material, changed by the material modifiers of its kind.
    virtual engine::Material* MaterialForRendering() { return GetMaterial(); }
    // The texture the mesh's main coordinates sample: the white texture unless a kind shows another.
    virtual engine::Texture* MainTexture() const { return WhiteTexture(); }

    engine::RectTransform* Rect() const { return dynamic_cast<engine::RectTransform*>(GetTransform()); }
    // The rectangle in local space that the mesh covers. Canvases do not snap to pixels, so it is
    // the rectangle itself (empty without a RectTransform).
    core::Rect GetPixelAdjustedRect() const;
    // The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;
    // Its place in the drawing order of its canvas: later in the hierarchy (depth first) is on top.
    int32_t Depth() const;

    // A kind that never draws may refuse the marks.
    virtual void SetVerticesDirty() { m_verticesDirty = true; }
    virtual void SetMaterialDirty() { m_materialDirty = true; }
    void SetAllDirty();
    bool VerticesDirty() const { return m_verticesDirty; }
    bool MaterialDirty() const { return m_materialDirty; }
    // Rebuilds what is marked. The canvas rebuild calls it; tests and tools may too.
    void Rebuild();
    // The mesh of the last rebuild.
    const MeshBuilder& Mesh() const { return m_mesh; }

    // Whether the screen point hits this graphic: inside its rectangle and accepted by every raycast
    // filter from its object up to its canvas. `camera` is the canvas's event camera.
    virtual bool Raycast(const core::Vector2& screen, const engine::Camera* camera) const;

    // Called by the canvas rebuild when the rectangle's size changed since the last rebuild.
    virtual void OnRectSizeChanged() { SetVerticesDirty(); }

    // A 4 x 4 texture of opaque white, shared.
    static engine::Texture2D* WhiteTexture();
    // The material of graphics without one, shared.
    static engine::Material* DefaultMaterial();

    // Every enabled graphic on an active object, in order of enabling.
    static const std::vector<Graphic*>& AllEnabled();

protected:
    Graphic() = default;

    // Fills the mesh: by default one quad over the rectangle in the graphic's colour.
    virtual void PopulateMesh(MeshBuilder& mesh);
    // Called after the material was marked changed and before the next draw.
    virtual void UpdateMaterial() {}
    // Runs UpdateMaterial when the material is marked, and clears the mark.
    void RefreshMaterial();
    core::Vector2 RectSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasRebuild;

    core::Color m_color{1, 1, 1, 1};         // tint
    bool m_raycastTarget = true;             // takes part in pointer ray casts
    core::Ref<engine::Material> m_material;  // null: the default material
    bool m_verticesDirty = true;             // the mesh must be built again
    bool m_materialDirty = true;             // the material must be updated
    core::Vector2 m_builtSize{-1, -1};       // rectangle size at the last layout pass
    MeshBuilder m_mesh;                      // the built mesh
};

// The colour as the bytes a vertex carries.
core::Color32 VertexColor(const core::Color& color);

}  // namespace tarvix::uikit
