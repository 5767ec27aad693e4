// Meshes with their arrays, mesh filters with shared and own meshes, and renderers' materials.
#include <gtest/gtest.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using MeshTest = SceneTest;

// Four corners and two triangles that share the diagonal from vertex 0 to vertex 2. The tests
// count on 4 vertices and 6 indices.
core::Ref<Mesh> Quad() {
    auto mesh = core::MakeRef<Mesh>("quad");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST_F(MeshTest, ArraysFollowTheVertexCountAndBadIndicesAreRefused) {
    core::Ref<Mesh> mesh = Quad();
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(mesh->VertexCount(), 4);
    // Per-vertex arrays must match the vertex count: one colour for four vertices is refused.
    EXPECT_THROW(mesh->SetColors({{1, 1, 1, 1}}), core::Exception);
    // Two indices do not make up a triangle. In the next call the count is right, but index 4 lies
    // past the last vertex, 3.
    EXPECT_THROW(mesh->SetTriangles({0, 1}), core::Exception);
    EXPECT_THROW(mesh->SetTriangles({0, 1, 4}), core::Exception);
    EXPECT_EQ(mesh->Triangles().size(), 6u);  // a refused write keeps what was there
    mesh->SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh->Uv().empty());  // no longer one a vertex
    mesh->Clear();
    EXPECT_EQ(mesh->VertexCount(), 0);
    EXPECT_TRUE(mesh->Triangles().empty());
}

TEST_F(MeshTest, AFilterCopiesItsSharedMeshOnFirstOwnUseAndTheRendererFindsTheFilter) {
    auto object = core::MakeRef<GameObject>("rock");
    auto filter = object->AddComponent<MeshFilter>();
    auto renderer = object->AddComponent<MeshRenderer>();
    core::Ref<Mesh> shared = Quad();
    filter->SetSharedMesh(shared);
    // The renderer finds the filter through the object they share. A renderer on an object with no
    // filter gets null, as the last check shows.
    EXPECT_EQ(renderer->Filter(), filter.get());
    // The first call makes a copy and later calls return that same copy. Clearing it must
    // therefore leave the shared mesh with its 4 vertices.
    Mesh* own = filter->OwnMesh();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->VertexCount(), 4);
    EXPECT_EQ(filter->OwnMesh(), own);
    own->Clear();
    EXPECT_EQ(shared->VertexCount(), 4);
    EXPECT_EQ(core::MakeRef<GameObject>("bare")->AddComponent<MeshRenderer>()->Filter(), nullptr);
}

TEST_F(MeshTest, ARendererCopiesItsFirstMaterialOnlyWhenAskedForItsOwn) {
    auto renderer = core::MakeRef<GameObject>("dome")->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial(), nullptr);
    // With no materials there is nothing to copy, so asking for an own material gives null instead
    // of creating one.
    EXPECT_EQ(renderer->OwnMaterial(), nullptr);
    auto sky = core::MakeRef<Material>(Shader::Find("Sky/Cycle"));
    auto water = core::MakeRef<Material>(Shader::Find("Water"));
    renderer->SetSharedMaterials({sky, water});
    EXPECT_EQ(renderer->SharedMaterial(), sky.get());
    // The copy takes the place of the first material, so SharedMaterial returns it from now on.
    // The second slot still holds the same water material.
    Material* own = renderer->OwnMaterial();
    // The test stops here if no copy was made, since the write below would otherwise go to the
    // shared sky.
    ASSERT_NE(own, sky.get());
    own->SetFloat("_Exposure", 2);
    EXPECT_EQ(sky->GetFloat("_Exposure"), 0);
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_EQ(renderer->SharedMaterials()[1], water);
    // This replaces the first slot and leaves the list at two entries. It also ends the earlier
    // copy's role, so the next OwnMaterial call has to copy again.
    renderer->SetSharedMaterial(sky);
    EXPECT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_NE(renderer->OwnMaterial(), sky.get());
}

TEST_F(MeshTest, MaterialValuesAreReachedByPropertyIdAsByName) {
    auto sky = core::MakeRef<Material>(Shader::Find("Sky/Cycle"));
    // An id stands for the same property as its name, so a value written through either can be
    // read through the other.
    int32_t tint = Shader::PropertyToID("_TintColor");
    int32_t fog = Shader::PropertyToID("_SkyFogCtrl");
    sky->SetColor(tint, {1, 0, 0, 1});
    sky->SetFloat(fog, 0.5f);
    sky->SetVector(Shader::PropertyToID("_SunDir"), {0, 1, 0, 0});
    EXPECT_EQ(sky->GetColor("_TintColor"), core::Color(1, 0, 0, 1));
    EXPECT_EQ(sky->GetFloat(fog), 0.5f);
    EXPECT_EQ(sky->GetVector("_SunDir"), core::Vector4(0, 1, 0, 0));
    sky->SetFloat(-7, 3);  // no such id: nothing written
    // Ids handed out are above 0, so this write names no property and must not leave one behind.
    sky->SetTexture(0, nullptr);
    EXPECT_FALSE(sky->HasProperty(""));
    EXPECT_EQ(sky->GetFloat(-7), 0);
}

}  // namespace
}  // namespace tarvix::engine::test
