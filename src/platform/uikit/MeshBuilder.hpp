// MeshBuilder: the vertices and triangles a graphic builds its mesh from.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/uikit/MeshVertex.hpp"

namespace tarvix::uikit {

// Triangles index the vertices. A quad adds four vertices and the triangles (0, 1, 2) and (2, 3, 0),
// so its triangle stream reads 0, 1, 2, 2, 3, 0. Indices out of range fail with argument out of range.
// Main thread only.
class MeshBuilder {
public:
    void Clear();
    int32_t VertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    int32_t IndexCount() const { return static_cast<int32_t>(m_indices.size()); }

    void AddVertex(const MeshVertex& vertex) { m_vertices.push_back(vertex); }
    void AddVertex(const core::Vector3& position, const core::Color32& color, const core::Vector2& uv0);
    void AddTriangle(int32_t a, int32_t b, int32_t c);
    void AddQuad(const std::array<MeshVertex, 4>& quad);
    // A quad over `rect` (corners bottom-left, top-left, top-right, bottom-right) showing the texture
    // rectangle `uv` in `color`.
    void AddRect(const core::Rect& rect, const core::Rect& uv, const core::Color32& color);
    // Appends the vertices and the triangles of `indices`, which count from the first new vertex.
    void AddVertexStream(std::span<const MeshVertex> vertices, std::span<const int32_t> indices);
    // Appends every three vertices as one triangle (a trailing one or two are dropped).
    void AddTriangleStream(std::span<const MeshVertex> stream);

    // Replaces `stream` by three vertices for every triangle, in triangle order.
    void ReadTriangleStream(std::vector<MeshVertex>& stream) const;
    MeshVertex ReadVertex(int32_t index) const;
    void SetVertex(int32_t index, const MeshVertex& vertex);

    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    const std::vector<int32_t>& Indices() const { return m_indices; }

private:
    void CheckVertex(int32_t index) const;

    std::vector<MeshVertex> m_vertices;  // in order of adding
    std::vector<int32_t> m_indices;      // three per triangle
};

}  // namespace tarvix::uikit
