// Image: a graphic that shows a sprite, whole or sliced.
#pragma once

#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/LayoutSizes.hpp"
#include "platform/uikit/MaskableGraphic.hpp"

namespace tarvix::uikit {

// Simple: the sprite stretched over the rectangle. Sliced: the sprite's border stays unstretched at
// the rectangle's edges (scaled down together when the rectangle is smaller than the border) and the
// middle stretches; without a border it draws as simple.
enum class ImageType : int32_t { Simple = 0, Sliced = 1 };
TARVIX_DECLARE_TYPE(ImageType);

// Without a sprite it is a plain rectangle in its colour on the white texture. Sprite pixels are
// canvas units. Its preferred size is the sprite's size.
class Image : public MaskableGraphic, public LayoutSizes {
    TARVIX_OBJECT(Image)

public:
    Image() = default;

    engine::Sprite* GetSprite() const { return m_sprite.get(); }
    void SetSprite(core::Ref<engine::Sprite> sprite);
    ImageType Type() const { return m_type; }
    void SetType(ImageType type);
    // Sliced: the middle part is drawn.
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    engine::Texture* MainTexture() const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void PopulateMesh(MeshBuilder& mesh) override;

private:
    void PopulateSliced(MeshBuilder& mesh, const engine::Sprite& sprite) const;

    core::Ref<engine::Sprite> m_sprite;  // may be null: a plain coloured rectangle
    ImageType m_type = ImageType::Simple;
    bool m_fillCenter = true;
};

}  // namespace tarvix::uikit
