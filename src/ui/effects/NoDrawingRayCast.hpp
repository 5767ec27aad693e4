// NoDrawingRayCast: a graphic that draws nothing but receives pointer events like any graphic.
#pragma once

#include "platform/uikit/Graphic.hpp"

namespace tarvix::ui {

// An empty mesh; requests to rebuild its material or vertices do nothing.
class NoDrawingRayCast final : public uikit::Graphic {
    TARVIX_OBJECT(NoDrawingRayCast)

public:
    NoDrawingRayCast() = default;

    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

protected:
    void PopulateMesh(uikit::MeshBuilder&) override {}
};

}  // namespace tarvix::ui
