// Rasterizer: draws canvases into pixels on the CPU, for the UI tests' pictures and the screenshot tool.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color32.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/MeshBuilder.hpp"

namespace tarvix::raster {

// A screen of pixels for overlay canvases (world units are screen pixels, y up). Triangles draw in
// order without culling, each pixel centre inside a triangle taking the vertex colour (interpolated)
// times the texture (nearest texel) times the material colour, blended over what is there by alpha.
// Fully transparent fragments are dropped, so a mask's shape is the opaque part of its graphic. The
// material's stencil values test and write an 8-bit stencil buffer; a clip rectangle drops the
// pixel centres outside it.
class Rasterizer {
public:
    Rasterizer(int width, int height, core::Color32 background = {0, 0, 0, 255});

    // Every enabled root canvas by sorting order (then order of enabling), each in hierarchy order;
    // a mask's graphic draws again with its unmask material after the graphics below it.
    void DrawCanvases();
    void DrawCanvas(uikit::Canvas& canvas);
    void DrawMesh(const uikit::MeshBuilder& mesh, const engine::Transform& transform,
                  const engine::Texture* texture, const engine::Material* material,
                  const std::optional<core::Rect>& clip);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Top row first.
    core::Color32 Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    std::vector<uint8_t> Rgba() const;
    // Throws std::runtime_error with the reason when the file cannot be written.
    void WritePng(const std::filesystem::path& path) const;

private:
    struct Fragment;
    void DrawObject(const engine::Transform& level);
    void Shade(int x, int y, const Fragment& fragment, const engine::Material* material);

    int m_width;
    int m_height;
    std::vector<core::Color32> m_pixels;  // top row first
    std::vector<uint8_t> m_stencil;       // top row first
};

}  // namespace tarvix::raster
