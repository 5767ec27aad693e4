/*
 * Draws the enabled root canvases in software into a colour buffer and gives the picture as RGBA
 * bytes or a PNG. Each canvas is walked depth first from its transform, and each mesh is split
 * into triangles whose covered pixels are shaded one by one. A stencil buffer of the same size
 * carries masks from a parent to what is drawn after it. Both buffers are set up once and never
 * cleared between draws, so the drawing order decides blending and masking. Vertices have y up,
 * while the buffers hold the top row first.
 */
#include "raster/Rasterizer.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/MaskableGraphic.hpp"

namespace tarvix::raster {

using core::Color32;
using engine::StencilCompare;
using engine::StencilOperation;

// The colour after texture and tint, not yet multiplied by its alpha; Shade does that when
// blending.
struct Rasterizer::Fragment {
    float r, g, b, a;  // 0..1
};

namespace {

// Attributes are separate floats so that the pixel loop can interpolate any of them through a
// member pointer.
struct ScreenVertex {
    float x, y;  // pixels, y up
    float r, g, b, a;
    float u, v;
};

// World units are taken as pixels one to one, and z is dropped: there is no camera or depth test.
ScreenVertex ToScreen(const uikit::MeshVertex& vertex, const engine::Transform& transform) {
    core::Vector3 world = transform.TransformPoint(vertex.position);
    return {world.x,
            world.y,
            vertex.color.r / 255.0f,
            vertex.color.g / 255.0f,
            vertex.color.b / 255.0f,
            vertex.color.a / 255.0f,
            vertex.uv0.x,
            vertex.uv0.y};
}

// Twice the signed area of the triangle a, b, (x, y), positive when the point lies left of the
// line from a to b. For a (0,0), b (4,0) and the point (0,3) it is 4 * 3 - 0 * 0 = 12.
float Edge(const ScreenVertex& a, const ScreenVertex& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Pixel centres on an edge shared by two triangles belong to one of them only.
bool OwnsEdge(const ScreenVertex& a, const ScreenVertex& b) {
    // Neighbouring triangles, both turned counterclockwise, run along their shared edge in
    // opposite directions, and this holds for just one of the two. Without it a translucent pixel
    // on the seam would be blended twice or left out.
    float dx = b.x - a.x, dy = b.y - a.y;
    return dy > 0 || (dy == 0 && dx > 0);
}

Color32 Sample(const engine::Texture2D* texture, float u, float v) {
    // White leaves the vertex colour unchanged when multiplied, so a graphic without a texture
    // shows its plain colour.
    if (!texture || texture->Pixels().empty()) return {255, 255, 255, 255};
    // Takes the nearest texel and clamps at the border: u = 1 on a width of 4 gives 4, which
    // becomes 3.
    int x = std::clamp(static_cast<int>(std::floor(u * float(texture->Width()))), 0, texture->Width() - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * float(texture->Height()))), 0, texture->Height() - 1);
    return texture->GetPixel(x, y);
}

bool StencilPasses(const engine::StencilState& stencil, uint8_t buffer) {
    if (!stencil.enabled) return true;
    // Both sides go through the read mask, so only the chosen bits count: reference 3 and buffer 5
    // are equal under mask 1.
    int reference = stencil.reference & stencil.readMask;
    int held = buffer & stencil.readMask;
    switch (stencil.compare) {
        case StencilCompare::Always:
            return true;
        case StencilCompare::Equal:
            return reference == held;
        case StencilCompare::NotEqual:
            return reference != held;
    }
    return true;
}

uint8_t StencilAfter(const engine::StencilState& stencil, uint8_t buffer) {
    if (!stencil.enabled) return buffer;
    // Bits outside the write mask survive a Replace or Zero, so nested masks can use separate
    // bits. Buffer 5 with write mask 2 and reference 3 becomes 5 | 2 = 7.
    auto keep = static_cast<uint8_t>(buffer & ~stencil.writeMask);
    switch (stencil.operation) {
        case StencilOperation::Keep:
            return buffer;
        case StencilOperation::Replace:
            return static_cast<uint8_t>(keep | (stencil.reference & stencil.writeMask));
        case StencilOperation::Zero:
            return keep;
    }
    return buffer;
}

// Clamps before rounding, as blending can leave the range slightly; 0.5 becomes 128.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

Rasterizer::Rasterizer(int width, int height, Color32 background)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<size_t>(width * height), background),
      m_stencil(static_cast<size_t>(width * height), 0) {}

void Rasterizer::DrawCanvases() {
    std::vector<uikit::Canvas*> roots;
    for (uikit::Canvas* canvas : uikit::Canvas::AllEnabled())
        if (canvas->IsRootCanvas()) roots.push_back(canvas);
    // The sort is stable, so canvases of equal order keep their order from AllEnabled. Nested
    // canvases are left out above because the walk from their root reaches them.
    std::stable_sort(roots.begin(), roots.end(), [](uikit::Canvas* a, uikit::Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    for (uikit::Canvas* canvas : roots) DrawCanvas(*canvas);
}

void Rasterizer::DrawCanvas(uikit::Canvas& canvas) {
    canvas.Refresh();
    DrawObject(*canvas.GetTransform());
}

void Rasterizer::DrawObject(const engine::Transform& level) {
    const engine::GameObject& object = *level.GetGameObject();
    // An inactive object hides its whole subtree, whereas a disabled graphic only skips its own
    // mesh and the children are still drawn.
    if (!object.ActiveInHierarchy()) return;
    auto* graphic = object.GetComponent<uikit::Graphic>();
    bool drawn = graphic && graphic->IsActiveAndEnabled();
    std::optional<core::Rect> clip;
    // The cast yields null for a missing graphic as well, which leaves the clip empty.
    if (auto* maskable = dynamic_cast<uikit::MaskableGraphic*>(graphic)) clip = maskable->ClipRect();
    if (drawn) {
        // Must come before Mesh() is read, so that the triangles are those of the rebuilt graphic.
        graphic->Rebuild();
        DrawMesh(graphic->Mesh(), level, graphic->MainTexture(), graphic->MaterialForRendering(), clip);
    }
    // Children follow the parent's mesh, so they cover it and are tested against the stencil it
    // left.
    for (int32_t i = 0; i < level.ChildCount(); ++i) DrawObject(*level.GetChild(i));
    // The second pass draws the same mesh with the unmask material. It has to wait for the
    // children, since changing the stencil earlier would change what they are tested against.
    auto* mask = object.GetComponent<uikit::Mask>();
    if (drawn && mask && mask->MaskEnabled() && mask->UnmaskMaterial())
        DrawMesh(graphic->Mesh(), level, graphic->MainTexture(), mask->UnmaskMaterial(), clip);
}

void Rasterizer::DrawMesh(const uikit::MeshBuilder& mesh, const engine::Transform& transform,
                          const engine::Texture* texture, const engine::Material* material,
                          const std::optional<core::Rect>& clip) {
    // A texture of another type becomes null here and is sampled as white.
    const auto* pixels = dynamic_cast<const engine::Texture2D*>(texture);
    const std::vector<int32_t>& indices = mesh.Indices();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        ScreenVertex a = ToScreen(mesh.Vertices()[size_t(indices[t])], transform);
        ScreenVertex b = ToScreen(mesh.Vertices()[size_t(indices[t + 1])], transform);
        ScreenVertex c = ToScreen(mesh.Vertices()[size_t(indices[t + 2])], transform);
        float area = Edge(a, b, c.x, c.y);
        // A triangle without area covers nothing, and the weights below are divided by the area.
        if (area == 0) continue;
        if (area < 0) {
            // Makes the corners counterclockwise so that inside means positive for all three
            // edges; triangles of either winding are drawn.
            std::swap(b, c);
            area = -area;
        }
        // The box is cut to the picture, which keeps the buffer indices in range; a triangle
        // wholly outside gives an empty loop.
        int left = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int right = std::min(m_width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int bottom = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int top = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = bottom; y <= top; ++y) {
            for (int x = left; x <= right; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // Each weight is twice the area opposite its corner, and together they give
                // `area`. For (0,0), (4,0), (0,4) and the centre (1.5,0.5) they are 8, 6 and 2 of
                // 16, so 0.5, 0.375 and 0.125 after the division.
                float wa = Edge(b, c, px, py), wb = Edge(c, a, px, py), wc = Edge(a, b, px, py);
                bool inside = (wa > 0 || (wa == 0 && OwnsEdge(b, c))) &&
                              (wb > 0 || (wb == 0 && OwnsEdge(c, a))) &&
                              (wc > 0 || (wc == 0 && OwnsEdge(a, b)));
                if (!inside) continue;
                // The lower bounds belong to the rectangle and the upper ones do not, so clips
                // that touch never share a pixel.
                if (clip &&
                    (px < clip->XMin() || px >= clip->XMax() || py < clip->YMin() || py >= clip->YMax()))
                    continue;
                wa /= area;
                wb /= area;
                wc /= area;
                auto mix = [&](float ScreenVertex::*field) {
                    return a.*field * wa + b.*field * wb + c.*field * wc;
                };
                Color32 texel = Sample(pixels, mix(&ScreenVertex::u), mix(&ScreenVertex::v));
                core::Color tint = material ? material->Color() : core::Color(1, 1, 1, 1);
                Fragment fragment{mix(&ScreenVertex::r) * texel.r / 255.0f * tint.r,
                                  mix(&ScreenVertex::g) * texel.g / 255.0f * tint.g,
                                  mix(&ScreenVertex::b) * texel.b / 255.0f * tint.b,
                                  mix(&ScreenVertex::a) * texel.a / 255.0f * tint.a};
                // Flips to the top row first: with a height of 100, y = 0 lands in row 99.
                Shade(x, m_height - 1 - y, fragment, material);
            }
        }
    }
}

void Rasterizer::Shade(int x, int y, const Fragment& fragment, const engine::Material* material) {
    // Leaves before the stencil is touched, so the fully transparent parts of a mask graphic do
    // not become part of the mask.
    if (fragment.a <= 0) return;
    size_t at = static_cast<size_t>(y * m_width + x);
    engine::StencilState stencil = material ? material->Stencil() : engine::StencilState{};
    if (!StencilPasses(stencil, m_stencil[at])) return;
    // Updated before the colour check, so a mask that writes no colour still marks its shape.
    m_stencil[at] = StencilAfter(stencil, m_stencil[at]);
    if (!stencil.writesColor) return;
    Color32& pixel = m_pixels[at];
    float keep = 1 - fragment.a;
    // Source-over blending: white at alpha 0.5 over opaque black gives 128 per colour channel, and
    // the alpha stays 255.
    pixel = {Byte(fragment.r * fragment.a + pixel.r / 255.0f * keep),
             Byte(fragment.g * fragment.a + pixel.g / 255.0f * keep),
             Byte(fragment.b * fragment.a + pixel.b / 255.0f * keep),
             Byte(fragment.a + pixel.a / 255.0f * keep)};
}

std::vector<uint8_t> Rasterizer::Rgba() const {
    std::vector<uint8_t> rgba;
    rgba.reserve(m_pixels.size() * 4);
    for (const Color32& pixel : m_pixels) rgba.insert(rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    return rgba;
}

void Rasterizer::WritePng(const std::filesystem::path& path) const {
    png_image image{};
    // libpng checks this field, so it must be set before the call; the other fields start at zero.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba = Rgba();
    // A row stride of 0 tells libpng that the rows are packed without gaps, as Rgba returns them.
    // On failure the reason is in `image.message`.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG write failed: ") + image.message);
}

}  // namespace tarvix::raster
