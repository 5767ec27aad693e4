/*
 * Brings graphics up to date in two passes over one snapshot: size notices first, then meshes, so
 * whatever a notice marks dirty is rebuilt in the same run. The references in the snapshot keep
 * each graphic's memory valid while callbacks run.
 */
#include "platform/uikit/CanvasRebuild.hpp"

#include <exception>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/MeshEffect.hpp"

namespace tarvix::uikit {

namespace {

bool Drawn(const Graphic& graphic) {
    Canvas* canvas = graphic.GetCanvas();
    return graphic.IsActiveAndEnabled() && canvas && canvas->IsActiveAndEnabled();
}

// A standard exception is logged with the step and the graphic's name, so one failing graphic does
// not stop the rest.
template <class F>
void Guarded(Graphic& graphic, const char* step, F&& run) {
    try {
        run();
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("Canvas rebuild: ") + step + " of " + graphic.Name() +
                                    " failed: " + failure.what());
    }
}

}  // namespace

void CanvasRebuild::Run() {
    // Callbacks may enable or disable graphics: walk a snapshot and skip those gone meanwhile.
    std::vector<core::Ref<Graphic>> graphics(Graphic::AllEnabled().begin(), Graphic::AllEnabled().end());
    for (const core::Ref<Graphic>& graphic : graphics) {
        if (!graphic->IsActiveAndEnabled() || !graphic->Rect()) continue;
        core::Vector2 size = graphic->RectSize();
        // A negative built size skips the notice. The new size is stored before the call, so a
        // notice that throws is not repeated for the same size.
        if (graphic->m_builtSize.x < 0 || size == graphic->m_builtSize) continue;
        graphic->m_builtSize = size;
        Guarded(*graphic, "the size notice", [&] { graphic->OnRectSizeChanged(); });
    }
    for (const core::Ref<Graphic>& graphic : graphics) {
        // The state is tested here because the first pass or an earlier rebuild may have changed
        // it.
        if (!Drawn(*graphic) || (!graphic->VerticesDirty() && !graphic->MaterialDirty())) continue;
        Guarded(*graphic, "the mesh", [&] { graphic->Rebuild(); });
    }
}

void CanvasRebuild::RunMeshEffects(Graphic& graphic, MeshBuilder& mesh) {
    for (const core::Ref<engine::Component>& component : graphic.GetGameObject()->Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(component.get());
        // Effects run in component order, each on the mesh the previous one left.
        if (effect && effect->IsActiveAndEnabled()) effect->ModifyMesh(mesh);
    }
}

}  // namespace tarvix::uikit
