/*
 * Turns a sprite into the mesh and texture of a graphic. PopulateMesh picks one of three shapes: a
 * plain rectangle without a usable sprite, one textured rectangle, or up to nine for a sliced
 * sprite with a border. The setters mark only what they change, and the work happens at the next
 * rebuild. MainTexture and PopulateMesh use the same test for a usable sprite, so texture
 * coordinates and texture stay in step.
 */
#include "platform/uikit/Image.hpp"

#include <array>

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_ENUM(ImageType, "Engine.UI.Image.Type", {"Simple", 0}, {"Sliced", 1})
TARVIX_DEFINE_ENGINE_TYPE(Image, "Engine.UI.Image", MaskableGraphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Image>();
    engine::detail::MemberDecl<Image>()
        .Property("sprite", &Image::GetSprite, &Image::SetSprite)
        .Property("type", &Image::Type, &Image::SetType)
        .Property("fillCenter", &Image::FillCenter, &Image::SetFillCenter);
    return true;
}();

// The sprite's rectangle as fractions of its texture.
core::Rect SpriteUv(const engine::Sprite& sprite) {
    // A sprite at (32, 0) of 64 x 64 in a 128 x 128 texture gives (0.25, 0, 0.5, 0.5).
    const core::Rect& rect = sprite.GetRect();
    auto width = static_cast<float>(sprite.GetTexture()->Width());
    auto height = static_cast<float>(sprite.GetTexture()->Height());
    return {rect.x / width, rect.y / height, rect.width / width, rect.height / height};
}

// The four cuts of one axis between `low` and `high` with unstretched ends `first` and `last`.
std::array<float, 4> Cuts(float low, float high, float first, float last) {
    // Low 0, high 100, first 10 and last 20 give 0, 10, 80, 100: three spans, of which only the
    // middle one depends on the full length.
    return {low, low + first, high - last, high};
}
}  // namespace

void Image::SetSprite(core::Ref<engine::Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    // A new sprite changes the texture as well as the mesh, while the type and the centre below
    // change the mesh alone.
    SetAllDirty();
}

void Image::SetType(ImageType type) {
    if (type == m_type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
    if (fill == m_fillCenter) return;
    m_fillCenter = fill;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (m_sprite && Rect()) Rect()->SetSizeDelta({m_sprite->GetRect().width, m_sprite->GetRect().height});
}

engine::Texture* Image::MainTexture() const {
    bool shown = engine::EngineObject::IsAlive(m_sprite.get()) && m_sprite->GetTexture();
    return shown ? m_sprite->GetTexture() : WhiteTexture();
}

float Image::PreferredWidth() const { return m_sprite ? m_sprite->GetRect().width : 0; }

float Image::PreferredHeight() const { return m_sprite ? m_sprite->GetRect().height : 0; }

void Image::PopulateMesh(MeshBuilder& mesh) {
    if (!engine::EngineObject::IsAlive(m_sprite.get()) || !m_sprite->GetTexture()) {
        Graphic::PopulateMesh(mesh);
        return;
    }
    const core::Vector4& border = m_sprite->Border();
    // The squared length is above 0 as soon as one side has a border, so a sprite with only a left
    // border is sliced too.
    if (m_type == ImageType::Sliced && border.SqrMagnitude() > 0) {
        PopulateSliced(mesh, *m_sprite);
        return;
    }
    mesh.AddRect(GetPixelAdjustedRect(), SpriteUv(*m_sprite), VertexColor(Color()));
}

void Image::PopulateSliced(MeshBuilder& mesh, const engine::Sprite& sprite) const {
    core::Rect rect = GetPixelAdjustedRect();
    // The sides are x left, y bottom, z right and w top, as the cuts below use them.
    core::Vector4 border = sprite.Border();
    // Borders wider or taller than the rectangle shrink together.
    float across = border.x + border.z;
    float up = border.y + border.w;
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, which leaves a middle of
    // width 0. The test for a sum above 0 prevents a division by zero when the rectangle's width
    // is negative.
    float scaleX = across > rect.width && across > 0 ? rect.width / across : 1;
    float scaleY = up > rect.height && up > 0 ? rect.height / up : 1;
    std::array<float, 4> xs = Cuts(rect.XMin(), rect.XMax(), border.x * scaleX, border.z * scaleX);
    std::array<float, 4> ys = Cuts(rect.YMin(), rect.YMax(), border.y * scaleY, border.w * scaleY);
    core::Rect uv = SpriteUv(sprite);
    auto width = static_cast<float>(sprite.GetTexture()->Width());
    auto height = static_cast<float>(sprite.GetTexture()->Height());
    // The texture cuts take the unscaled border, so a shrunken corner shows its whole picture
    // smaller instead of cropped.
    std::array<float, 4> us = Cuts(uv.XMin(), uv.XMax(), border.x / width, border.z / width);
    std::array<float, 4> vs = Cuts(uv.YMin(), uv.YMax(), border.y / height, border.w / height);
    core::Color32 color = VertexColor(Color());
    // Goes column by column from the left, each from the bottom up; nine cells make 36 vertices,
    // or 32 without the centre.
    for (size_t column = 0; column < 3; ++column) {
        for (size_t row = 0; row < 3; ++row) {
            if (!m_fillCenter && column == 1 && row == 1) continue;
            mesh.AddRect({xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                         {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color);
        }
    }
}

}  // namespace tarvix::uikit
