// The scene set-up components: mesh merging in vertex-limited batches, lightmap placement and the
// water shader.
#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/Transform.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/CombineNoBakeMesh.hpp"
#include "world/rendering/MeshBatches.hpp"
#include "world/rendering/SceneGroupInfo.hpp"
#include "world/rendering/WaterHack.hpp"

namespace tarvix::world {
namespace {

using engine::GameObject;

// The limit shows in the second and third cases: 3000 + 3500 = 6500 fits and 6501 does not. In the
// first case 4000 + 4000 is too much, 4000 + 2000 = 6000 fits, and another 600 would make 6600.
// That last mesh opens a new batch although it would fit beside the first 4000, so earlier batches
// are not revisited. A mesh of 8000 is over the limit by itself and still gets its own batch. No
// meshes give no batches.
TEST(MeshBatchesTest, MeshesJoinABatchWhileItStaysWithinTheLimit) {
    struct Case {
        std::vector<int32_t> counts;
        // The batches hold positions in `counts`, not vertex counts.
        std::vector<std::vector<size_t>> batches;
    };
    for (const Case& c : {Case{{4000, 4000, 2000, 600}, {{0}, {1, 2}, {3}}}, Case{{3000, 3500}, {{0, 1}}},
                          Case{{3000, 3501}, {{0}, {1}}}, Case{{8000, 100}, {{0}, {1}}}, Case{{}, {}}}) {
        SCOPED_TRACE(c.counts.size());
        EXPECT_EQ(SplitIntoBatches(c.counts), c.batches);
    }
}

class SceneSetupTest : public testing::RenderingFixture {
protected:
    // A mesh of `vertices` vertices at x = `x` under `root`, drawn with `material`.
    static core::Ref<GameObject> meshObject(GameObject& root, int32_t vertices, float x,
                                            const core::Ref<engine::Material>& material) {
        auto object = core::MakeRef<GameObject>("piece");
        object->GetTransform()->SetParent(root.GetTransform(), false);
        object->GetTransform()->SetPosition({x, 0, 0});
        auto mesh = core::MakeRef<engine::Mesh>();
        // The vertices all sit at the local origin, so after a merge into world space each one
        // should equal the position of its piece.
        mesh->SetVertices(std::vector<core::Vector3>(static_cast<size_t>(vertices)));
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return object;
    }
    // Walks the direct children in their order, so the result also shows the order in which the
    // merged objects were added. Source pieces are skipped by name.
    static std::vector<std::string> mergedSummary(GameObject& root) {
        std::vector<std::string> merged;
        for (int32_t i = 0; i < root.GetTransform()->ChildCount(); ++i) {
            GameObject* child = root.GetTransform()->GetChild(i)->GetGameObject();
            if (!child->Name().starts_with("DymCombineMesh_")) continue;
            merged.push_back(
                child->Name() + " " +
                std::to_string(child->GetComponent<engine::MeshFilter>()->SharedMesh()->VertexCount()));
        }
        return merged;
    }
};

TEST_F(SceneSetupTest, OneMaterialsMeshesMergeIntoBatchesInWorldSpace) {
    auto stone = core::MakeRef<engine::Material>(engine::Shader::Find("TA/Diffuse"));
    stone->SetName("stone");
    auto root = core::MakeRef<GameObject>("scenery");
    // The root stays inactive while it is filled, so the component cannot start before its pieces
    // exist.
    root->SetActive(false);
    std::vector<core::Ref<GameObject>> pieces;
    float x = 0;
    // The pieces stand at x = 10, 20, 30 and 40.
    for (int32_t count : {4000, 4000, 2000, 600}) pieces.push_back(meshObject(*root, count, x += 10, stone));
    auto loose = core::MakeRef<GameObject>("loose");  // a renderer without a mesh filter
    loose->GetTransform()->SetParent(root->GetTransform(), false);
    loose->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stone);
    auto combine = root->AddComponent<CombineNoBakeMesh>();
    root->SetActive(true);
    frames(1);
    EXPECT_TRUE(combine->hanCombine);
    // 4000 stays alone, the next 4000 takes the 2000 to make 6000, and 600 more would pass the
    // limit. Batches of one material share a name.
    EXPECT_EQ(mergedSummary(*root),
              (std::vector<std::string>{"DymCombineMesh_stone 4000", "DymCombineMesh_stone 6000",
                                        "DymCombineMesh_stone 600"}));
    // Merged pieces are switched off so that they are not drawn twice. The object without a mesh
    // filter gave nothing to the merge and has to stay visible.
    for (const auto& piece : pieces) EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_TRUE(loose->ActiveSelf());
    // The merged objects come after the five original children. With eight in total, 8 - 3 = 5 is
    // the index of the first one.
    GameObject* first =
        root->GetTransform()->GetChild(root->GetTransform()->ChildCount() - 3)->GetGameObject();
    // The merged object stands at the origin and the offset moves into its vertices, so the first
    // vertex is at x = 10.
    EXPECT_EQ(first->GetTransform()->Position(), core::Vector3());
    EXPECT_EQ(first->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices()[0],
              core::Vector3(10, 0, 0));
    EXPECT_EQ(first->GetComponent<engine::MeshRenderer>()->SharedMaterial(), stone.get());
}

// Wood comes first and last with grass between, so 100 + 100 wood vertices must be joined across
// the gap, and the wood result still comes before grass.
TEST_F(SceneSetupTest, EachMaterialMergesOnItsOwnInOrderOfFirstAppearance) {
    auto grass = core::MakeRef<engine::Material>(engine::Shader::Find("TA/Scene/GrassSp"));
    grass->SetName("grass");
    auto wood = core::MakeRef<engine::Material>(engine::Shader::Find("TA/Diffuse"));
    wood->SetName("wood");
    auto root = core::MakeRef<GameObject>("scenery");
    root->SetActive(false);
    meshObject(*root, 100, 0, wood);
    meshObject(*root, 100, 0, grass);
    meshObject(*root, 100, 0, wood);
    root->AddComponent<CombineNoBakeMesh>();
    root->SetActive(true);
    frames(2);
    EXPECT_EQ(mergedSummary(*root),
              (std::vector<std::string>{"DymCombineMesh_wood 200", "DymCombineMesh_grass 100"}));
}

TEST_F(SceneSetupTest, LightmapPlacementSkipsRemovedRenderers) {
    auto group = core::MakeRef<GameObject>("group");
    group->SetActive(false);
    auto kept = group->AddComponent<engine::MeshRenderer>();
    auto removed = core::MakeRef<GameObject>("removed")->AddComponent<engine::MeshRenderer>();
    auto info = group->AddComponent<SceneGroupInfo>();
    info->RendererList = {{removed, 2, {1, 1, 0, 0}}, {kept, 3, {0.5f, 0.5f, 0.25f, 0}}};
    // The destroyed renderer is still listed, and listed first, so the kept one receives its
    // values only if the loop carries on past it. The group is activated after this, and the
    // placement is checked without stepping a frame.
    engine::EngineObject::DestroyImmediate(removed.get());
    group->SetActive(true);
    EXPECT_EQ(kept->LightmapIndex(), 3);
    EXPECT_EQ(kept->LightmapScaleOffset(), core::Vector4(0.5f, 0.5f, 0.25f, 0));
}

// The renderer must end up with a material of its own: changing the shared one would alter other
// objects that use it. The "dry" object has no renderer, so the component also runs with nothing
// to change.
TEST_F(SceneSetupTest, TheWaterGetsTheSingleSidedShaderOnItsOwnMaterial) {
    auto water = core::MakeRef<GameObject>("water");
    auto shared = core::MakeRef<engine::Material>(engine::Shader::Find("Water/Old"));
    auto renderer = water->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    water->AddComponent<WaterHack>();
    core::MakeRef<GameObject>("dry")->AddComponent<WaterHack>();
    frames(1);
    EXPECT_EQ(renderer->SharedMaterial()->ShaderName(), "CalmWater/Calm Water [Single Sided]");
    EXPECT_EQ(shared->ShaderName(), "Water/Old");
}

}  // namespace
}  // namespace tarvix::world
