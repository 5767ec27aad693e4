// Scene-wide queries and object flags: components of a type across scenes, the hide-and-do-not-save
// flags and the layer names.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/LayerNames.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> NamesOf(const std::vector<core::Ref<Component>>& components) {
    std::vector<std::string> names;
    for (const core::Ref<Component>& component : components)
        names.push_back(component->GetGameObject()->Name());
    return names;
}

class SceneFlagsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneManager::RegisterScene("Field", [] { MakeRecorded("field", "f"); });
    }
};

// Loaded scenes first, then the persistent one; depth first below each root; inactive on request.
TEST_F(SceneFlagsTest, FindObjectsOfTypeSearchesEveryScene) {
    core::Ref<Recorder> kept = MakeRecorded("kept", "k");
    EngineObject::DontDestroyOnLoad(kept.get());
    core::Ref<Recorder> first = MakeRecorded("first", "a");
    core::Ref<Recorder> child = MakeRecorded("child", "b");
    child->GetTransform()->SetParent(first->GetTransform());
    core::Ref<Recorder> hidden = MakeRecorded("hidden", "c");
    hidden->GetGameObject()->SetActive(false);
    core::Ref<GameObject> plain = core::MakeRef<GameObject>("plain");

    EXPECT_THAT(NamesOf(GameObject::FindObjectsOfType(Recorder::StaticType())),
                ElementsAre("first", "child", "kept"));
    EXPECT_THAT(NamesOf(GameObject::FindObjectsOfType(Recorder::StaticType(), true)),
                ElementsAre("first", "child", "hidden", "kept"));
    EXPECT_EQ(GameObject::FindObjectsOfType(Transform::StaticType()).size(), 4u);  // all but the inactive one
}

// 61 is hide in hierarchy (1), not editable (8) and do not save (4 + 16 + 32): such a root object
// belongs to no scene file and outlives the next load; a flag without every do-not-save bit does not.
TEST_F(SceneFlagsTest, HideAndDoNotSaveRootsOutliveSceneLoads) {
    EXPECT_EQ(hide_flags::kHideAndDoNotSave, 61);
    EXPECT_EQ(hide_flags::kDoNotSave, 52);
    core::Ref<GameObject> helper = core::MakeRef<GameObject>("LookAtTarget");
    core::Ref<GameObject> editorOnly = core::MakeRef<GameObject>("editor only");
    EXPECT_EQ(helper->HideFlags(), hide_flags::kNone);
    helper->SetHideFlags(hide_flags::kHideAndDoNotSave);
    editorOnly->SetHideFlags(hide_flags::kDoNotSaveInEditor);
    EXPECT_EQ(helper->HideFlags(), 61);
    SceneManager::LoadScene("Field");
    EXPECT_FALSE(helper->IsDestroyed());
    EXPECT_EQ(helper->GetScene(), &SceneManager::GetPersistentScene());
    EXPECT_TRUE(editorOnly->IsDestroyed());
}

TEST_F(SceneFlagsTest, LayerNamesBothWays) {
    const std::pair<int32_t, const char*> defaults[] = {{0, "Default"}, {4, "Water"}};
    for (auto [layer, name] : defaults) {
        EXPECT_EQ(LayerNames::LayerToName(layer), name);
        EXPECT_EQ(LayerNames::NameToLayer(name), layer);
    }
    EXPECT_EQ(LayerNames::LayerToName(9), "");
    EXPECT_EQ(LayerNames::LayerToName(-1), "");
    EXPECT_EQ(LayerNames::LayerToName(32), "");
    EXPECT_EQ(LayerNames::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerNames::NameToLayer(""), -1);  // unnamed layers are not found by an empty name
    LayerNames::SetLayerName(9, "Character");
    EXPECT_EQ(LayerNames::NameToLayer("Character"), 9);
    EXPECT_THROW(LayerNames::SetLayerName(32, "Beyond"), core::Exception);
    LayerNames::Reset();
    EXPECT_EQ(LayerNames::NameToLayer("Character"), -1);
}

}  // namespace
}  // namespace tarvix::engine::test
