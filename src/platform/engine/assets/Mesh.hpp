// Mesh: vertex arrays and triangle indices that mesh renderers draw.
#pragma once

#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

class Mesh;

// One mesh of a merge, with the matrix that takes it into the merged mesh's space.
struct CombineInstance {
    Mesh* mesh = nullptr;                                     // skipped when null
    core::Matrix4x4 transform = core::Matrix4x4::Identity();  // applied to positions and normals
};

// Headless: a mesh is its arrays. The vertex count is the number of positions; the other per-vertex
// arrays are either empty or that long. Main thread only.
class Mesh final : public Asset {
    TARVIX_OBJECT(Mesh)

public:
    explicit Mesh(std::string name = "");
    // A copy of another mesh's arrays and name.
    explicit Mesh(const Mesh& source);

    int32_t VertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    const std::vector<core::Vector3>& Vertices() const { return m_vertices; }
    // Replaces the positions; per-vertex arrays of another length are dropped.
    void SetVertices(std::vector<core::Vector3> vertices);
    const std::vector<core::Vector3>& Normals() const { return m_normals; }
    const std::vector<core::Vector2>& Uv() const { return m_uv; }
    const std::vector<core::Color>& Colors() const { return m_colors; }
    // Each fails with an argument error unless empty or one entry a vertex.
    void SetNormals(std::vector<core::Vector3> normals);
    void SetUv(std::vector<core::Vector2> uv);
    void SetColors(std::vector<core::Color> colors);
    // Three vertex indices a triangle.
    const std::vector<int32_t>& Triangles() const { return m_triangles; }
    // Fails with an argument error unless the count is a multiple of 3 and every index names a vertex.
    void SetTriangles(std::vector<int32_t> triangles);
    // Replaces the arrays by the given meshes one after another, positions through their matrices,
    // normals through their matrices' rotation part, renormalised; triangle indices are shifted to
    // their mesh's first vertex. A per-vertex array is kept only when every mesh has it.
    void CombineMeshes(const std::vector<CombineInstance>& instances);
    // Empties every array.
    void Clear();
    // Marks the mesh as rewritten often (a hint; nothing changes headless).
    void MarkDynamic() { m_dynamic = true; }
    bool IsDynamic() const { return m_dynamic; }

private:
    void ReleaseData() override { Clear(); }
    template <class V>
    void CheckPerVertex(const std::vector<V>& values, const char* what) const;

    std::vector<core::Vector3> m_vertices;  // positions, local space
    std::vector<core::Vector3> m_normals;   // empty or one a vertex
    std::vector<core::Vector2> m_uv;        // texture coordinates, empty or one a vertex
    std::vector<core::Color> m_colors;      // empty or one a vertex
    std::vector<int32_t> m_triangles;       // vertex indices, three a triangle
    bool m_dynamic = false;                 // MarkDynamic was called
};

}  // namespace tarvix::engine
