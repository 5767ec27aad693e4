// Mesh records: the builder's quad, vertex and triangle streams, vertex access and pooled lists.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/uikit/MeshBuilder.hpp"
#include "platform/uikit/VertexListPool.hpp"

namespace tarvix::uikit {
namespace {

using ::testing::ElementsAre;

// Sets the position and nothing else, so every other member keeps what MeshVertex starts with. The
// tests tell vertices apart by x.
MeshVertex At(float x, float y) {
    MeshVertex vertex;
    vertex.position = {x, y, 0};
    return vertex;
}

// Cuts a stream down to its x values, so that a single list of numbers checks which vertices came
// out and in what order.
std::vector<float> Xs(const std::vector<MeshVertex>& vertices) {
    std::vector<float> xs;
    for (const MeshVertex& vertex : vertices) xs.push_back(vertex.position.x);
    return xs;
}

TEST(MeshBuilderTest, AQuadStreamsAsZeroOneTwoTwoThreeZero) {
    MeshBuilder mesh;
    mesh.AddQuad({At(0, 0), At(1, 0), At(2, 0), At(3, 0)});
    // The second quad's corners are vertices 4 to 7, so its indices must be 4, 5, 6, 6, 7, 4.
    // Without that shift its triangles would read back x 0 to 3 again.
    mesh.AddQuad({At(10, 0), At(11, 0), At(12, 0), At(13, 0)});
    EXPECT_EQ(mesh.VertexCount(), 8);
    std::vector<MeshVertex> stream;
    mesh.ReadTriangleStream(stream);
    EXPECT_THAT(Xs(stream), ElementsAre(0, 1, 2, 2, 3, 0, 10, 11, 12, 12, 13, 10));
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.IndexCount(), 0);
}

TEST(MeshBuilderTest, StreamsAppendAfterWhatIsThere) {
    MeshBuilder mesh;
    mesh.AddVertex(At(5, 0));
    std::vector<MeshVertex> vertices{At(0, 0), At(1, 0), At(2, 0)};
    std::vector<int32_t> indices{2, 1, 0};
    // The indices count within the passed stream, so the vertex already in the mesh shifts them by
    // one: 2, 1, 0 is stored as 3, 2, 1.
    mesh.AddVertexStream(vertices, indices);
    EXPECT_THAT(mesh.Indices(), ElementsAre(3, 2, 1));
    std::vector<MeshVertex> stream{At(7, 0), At(8, 0), At(9, 0), At(99, 0)};
    mesh.AddTriangleStream(stream);  // the fourth vertex makes no triangle
    // 1 + 3 + 3: the leftover fourth vertex is not stored either.
    EXPECT_EQ(mesh.VertexCount(), 7);
    std::vector<MeshVertex> read;
    mesh.ReadTriangleStream(read);
    // The vertex at x 5 belongs to no triangle and is therefore missing here.
    EXPECT_THAT(Xs(read), ElementsAre(2, 1, 0, 7, 8, 9));
}

TEST(MeshBuilderTest, OneVertexIsReadAndSetAndBadIndicesFail) {
    MeshBuilder mesh;
    mesh.AddVertex({1, 2, 3}, {10, 20, 30, 40}, {0.5f, 0.25f});
    MeshVertex vertex = mesh.ReadVertex(0);
    EXPECT_EQ(vertex.color, core::Color32(10, 20, 30, 40));
    // This changes a local copy; the mesh sees the new x only through SetVertex.
    vertex.position.x = 9;
    mesh.SetVertex(0, vertex);
    EXPECT_EQ(mesh.ReadVertex(0).position.x, 9);
    EXPECT_THROW(mesh.ReadVertex(1), core::Exception);
    EXPECT_THROW(mesh.SetVertex(-1, vertex), core::Exception);
    EXPECT_THROW(mesh.AddTriangle(0, 0, 1), core::Exception);
    // The stream brings vertices 0 to 2, so 3 is refused although the mesh would hold four
    // vertices afterwards.
    std::vector<int32_t> outside{0, 1, 3};
    EXPECT_THROW(mesh.AddVertexStream(std::vector<MeshVertex>(3), outside), core::Exception);
    EXPECT_EQ(mesh.VertexCount(), 1);  // a refused stream adds nothing
}

TEST(VertexListPoolTest, AReturnedListComesBackEmptyWithItsRoom) {
    std::vector<MeshVertex> list = VertexListPool::Take();
    list.resize(100);
    // The pool is static and may already hold lists, so the test checks the rise in its count, not
    // a fixed number.
    int idle = VertexListPool::Idle();
    VertexListPool::Return(std::move(list));
    EXPECT_EQ(VertexListPool::Idle(), idle + 1);
    std::vector<MeshVertex> again = VertexListPool::Take();
    EXPECT_TRUE(again.empty());
    // Emptying a list must not free its storage, or reuse would save no allocation.
    EXPECT_GE(again.capacity(), 100u);
    VertexListPool::Return(std::move(again));
}

}  // namespace
}  // namespace tarvix::uikit
