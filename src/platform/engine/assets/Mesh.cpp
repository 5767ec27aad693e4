/*
 * Keeps a mesh's geometry in parallel arrays tied to the number of stored positions. Positions go
 * in first, because the setters for normals, texture coordinates, colours and triangles check
 * their input against the positions already held. Those setters throw before they store, so a
 * refused call leaves the mesh as it was. CombineMeshes bypasses the setters and assembles its own
 * arrays under the same length rule.
 */
#include "platform/engine/assets/Mesh.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Mesh, "Engine.Mesh", EngineObject)

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

// The base is built afresh from the name, not copied, so only the name and the mesh's own fields
// carry over.
Mesh::Mesh(const Mesh& source)
    : Asset(source.Name()),
      m_vertices(source.m_vertices),
      m_normals(source.m_normals),
      m_uv(source.m_uv),
      m_colors(source.m_colors),
      m_triangles(source.m_triangles),
      m_dynamic(source.m_dynamic) {}

template <class V>
void Mesh::CheckPerVertex(const std::vector<V>& values, const char* what) const {
    // Empty passes at any vertex count because it means the mesh has no such array.
    if (values.empty() || values.size() == m_vertices.size()) return;
    throw core::Exception(core::ExceptionKind::Argument,
                          std::string("a mesh's ") + what + " need one entry a vertex: " +
                              std::to_string(values.size()) + " for " + std::to_string(m_vertices.size()));
}

void Mesh::SetVertices(std::vector<core::Vector3> vertices) {
    m_vertices = std::move(vertices);
    // Compared after the move, so against the new count: 4 normals survive 4 new positions but are
    // dropped for 6.
    if (m_normals.size() != m_vertices.size()) m_normals.clear();
    if (m_uv.size() != m_vertices.size()) m_uv.clear();
    if (m_colors.size() != m_vertices.size()) m_colors.clear();
}

void Mesh::SetNormals(std::vector<core::Vector3> normals) {
    CheckPerVertex(normals, "normals");
    m_normals = std::move(normals);
}

void Mesh::SetUv(std::vector<core::Vector2> uv) {
    CheckPerVertex(uv, "texture coordinates");
    m_uv = std::move(uv);
}

void Mesh::SetColors(std::vector<core::Color> colors) {
    CheckPerVertex(colors, "colours");
    m_colors = std::move(colors);
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        throw core::Exception(
            core::ExceptionKind::Argument,
            "a mesh's triangle indices come in threes, not " + std::to_string(triangles.size()));
    }
    // Valid indices run from 0 to VertexCount() - 1: with 4 vertices, {0, 1, 2, 2, 3, 4} passes
    // the count check but fails on the 4.
    for (int32_t index : triangles) {
        if (index < 0 || index >= VertexCount()) {
            throw core::Exception(core::ExceptionKind::Argument,
                                  "a mesh's triangle index " + std::to_string(index) +
                                      " names no vertex of " + std::to_string(VertexCount()));
        }
    }
    m_triangles = std::move(triangles);
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances) {
    // The result grows in locals and replaces the members only after the loop, so this mesh may
    // itself be one of the instances.
    std::vector<core::Vector3> vertices, normals;
    std::vector<core::Vector2> uv;
    std::vector<core::Color> colors;
    std::vector<int32_t> triangles;
    bool allNormals = true, allUv = true, allColors = true;
    for (const CombineInstance& instance : instances) {
        if (!instance.mesh) continue;
        const Mesh& part = *instance.mesh;
        // Taken before this part's vertices are added, so it is their offset: after a part of 4
        // vertices, the next part's index 2 becomes 6.
        auto first = static_cast<int32_t>(vertices.size());
        for (const core::Vector3& vertex : part.m_vertices)
            vertices.push_back(instance.transform.MultiplyPoint3x4(vertex));
        // Normalising again takes out any scale that the matrix brings in.
        for (const core::Vector3& normal : part.m_normals)
            normals.push_back(instance.transform.MultiplyVector(normal).Normalized());
        uv.insert(uv.end(), part.m_uv.begin(), part.m_uv.end());
        colors.insert(colors.end(), part.m_colors.begin(), part.m_colors.end());
        for (int32_t index : part.m_triangles) triangles.push_back(first + index);
        // One part without a full array turns the flag off for the whole merge, since later
        // entries would otherwise line up with the wrong vertices. A part with no vertices passes
        // as 0 == 0.
        allNormals = allNormals && part.m_normals.size() == part.m_vertices.size();
        allUv = allUv && part.m_uv.size() == part.m_vertices.size();
        allColors = allColors && part.m_colors.size() == part.m_vertices.size();
    }
    m_vertices = std::move(vertices);
    m_normals = allNormals ? std::move(normals) : std::vector<core::Vector3>();
    m_uv = allUv ? std::move(uv) : std::vector<core::Vector2>();
    m_colors = allColors ? std::move(colors) : std::vector<core::Color>();
    m_triangles = std::move(triangles);
}

void Mesh::Clear() {
    // The name and the dynamic mark stay.
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_triangles.clear();
}

}  // namespace tarvix::engine
