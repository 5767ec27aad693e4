/*
 * Collects vertices and index triples for one mesh. Each adding call notes the vertex count first
 * and shifts its indices by it, so shapes can be appended one after another. Indices from callers
 * are checked before anything is stored, which keeps the index list valid for ReadTriangleStream.
 * That method and AddTriangleStream convert between indexed and flat triangles.
 */
#include "platform/uikit/MeshBuilder.hpp"

#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::uikit {

void MeshBuilder::Clear() {
    // Clearing a vector keeps its capacity, so a mesh filled again at similar size need not
    // allocate.
    m_vertices.clear();
    m_indices.clear();
}

void MeshBuilder::AddVertex(const core::Vector3& position, const core::Color32& color,
                            const core::Vector2& uv0) {
    MeshVertex vertex;
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    m_vertices.push_back(vertex);
}

void MeshBuilder::CheckVertex(int32_t index) const {
    if (index < 0 || index >= VertexCount()) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "vertex " + std::to_string(index) + " of " + std::to_string(VertexCount()));
    }
}

void MeshBuilder::AddTriangle(int32_t a, int32_t b, int32_t c) {
    // All three are checked before the insert, so a failure leaves the mesh unchanged.
    CheckVertex(a);
    CheckVertex(b);
    CheckVertex(c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const std::array<MeshVertex, 4>& quad) {
    int32_t first = VertexCount();
    m_vertices.insert(m_vertices.end(), quad.begin(), quad.end());
    // With four vertices already present this adds 4, 5, 6, 6, 7, 4; the two triangles share the
    // diagonal from the first to the third corner.
    m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void MeshBuilder::AddRect(const core::Rect& rect, const core::Rect& uv, const core::Color32& color) {
    std::array<MeshVertex, 4> quad;
    quad[0].position = {rect.XMin(), rect.YMin(), 0};
    quad[0].uv0 = {uv.XMin(), uv.YMin()};
    quad[1].position = {rect.XMin(), rect.YMax(), 0};
    quad[1].uv0 = {uv.XMin(), uv.YMax()};
    quad[2].position = {rect.XMax(), rect.YMax(), 0};
    quad[2].uv0 = {uv.XMax(), uv.YMax()};
    quad[3].position = {rect.XMax(), rect.YMin(), 0};
    quad[3].uv0 = {uv.XMax(), uv.YMin()};
    for (MeshVertex& vertex : quad) vertex.color = color;
    AddQuad(quad);
}

void MeshBuilder::AddVertexStream(std::span<const MeshVertex> vertices, std::span<const int32_t> indices) {
    int32_t first = VertexCount();
    // A separate pass before the inserts: one bad index throws with no vertex added. Indices left
    // over after the last full triple are checked too, but not stored.
    for (int32_t index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                                  "stream index " + std::to_string(index) + " of " +
                                      std::to_string(vertices.size()) + " vertices");
        }
    }
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        m_indices.insert(m_indices.end(),
                         {first + indices[i], first + indices[i + 1], first + indices[i + 2]});
}

void MeshBuilder::AddTriangleStream(std::span<const MeshVertex> stream) {
    // Eight vertices give 6, hence two triangles, and the last two are left out.
    size_t whole = stream.size() - stream.size() % 3;
    int32_t first = VertexCount();
    m_vertices.insert(m_vertices.end(), stream.begin(), stream.begin() + static_cast<ptrdiff_t>(whole));
    for (int32_t i = 0; i < static_cast<int32_t>(whole); ++i) m_indices.push_back(first + i);
}

void MeshBuilder::ReadTriangleStream(std::vector<MeshVertex>& stream) const {
    stream.clear();
    // The size is exact because each index yields one vertex: a single quad has four vertices but
    // reads as six.
    stream.reserve(m_indices.size());
    // No range check is needed, since the adding methods store only valid indices and vertices are
    // removed only together with them.
    for (int32_t index : m_indices) stream.push_back(m_vertices[static_cast<size_t>(index)]);
}

MeshVertex MeshBuilder::ReadVertex(int32_t index) const {
    CheckVertex(index);
    // Returns a copy, so an edited vertex takes effect only through SetVertex.
    return m_vertices[static_cast<size_t>(index)];
}

void MeshBuilder::SetVertex(int32_t index, const MeshVertex& vertex) {
    CheckVertex(index);
    m_vertices[static_cast<size_t>(index)] = vertex;
}

}  // namespace tarvix::uikit
