// UIBlock: an invisible panel that swallows the pointer events over its rectangle.
#pragma once

#include "platform/uikit/Graphic.hpp"

namespace tarvix::ui {

// No texture, no material for rendering and an empty mesh; every point inside its rectangle hits it.
class UIBlock final : public uikit::Graphic {
    TARVIX_OBJECT(UIBlock)

public:
    UIBlock() = default;

    engine::Material* MaterialForRendering() override { return nullptr; }
    engine::Texture* MainTexture() const override { return nullptr; }

protected:
    void PopulateMesh(uikit::MeshBuilder&) override {}
};

}  // namespace tarvix::ui
