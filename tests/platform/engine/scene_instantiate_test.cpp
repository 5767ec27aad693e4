// Instantiate: a whole hierarchy cloned with its components, fields and placement.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Vector3;
using ::testing::ElementsAre;

using InstantiateTest = SceneTest;

// Not registered with a factory: it cannot be cloned.
class Unregistered : public ScriptBehaviour {
    TARVIX_OBJECT(Unregistered)
};

// The type gets a name and a base in the type registry but is not passed to
// ComponentRegistry::Register, as Recorder is. That difference makes cloning it, or adding it by
// type, throw. The static reference keeps the registration to a single run.
const core::Type& Unregistered::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "Tests.Unregistered", .base = &ScriptBehaviour::StaticType()});
    return type;
}

// Builds root, a disabled child and an inactive leaf, so one clone covers nesting, the enabled
// flag, the active flag, the layer and the position.
TEST_F(InstantiateTest, ClonesHierarchyComponentsAndFields) {
    core::Ref<Recorder> root = MakeRecorded("root", "root");
    core::Ref<Recorder> child = MakeRecorded("child", "child");
    child->GetTransform()->SetParent(root->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 1, 0});
    child->SetEnabled(false);
    core::Ref<GameObject> hiddenLeaf = core::MakeRef<GameObject>("leaf");
    hiddenLeaf->GetTransform()->SetParent(child->GetTransform());
    hiddenLeaf->SetActive(false);
    hiddenLeaf->SetLayer(5);
    // The root moves after the child is attached, so the child ends at (5, 0, 0) + (0, 1, 0) = (5,
    // 1, 0) in the world, and its copy has to as well.
    root->GetTransform()->SetPosition({5, 0, 0});
    TakeJournal();

    core::Ref<GameObject> copy = EngineObject::Instantiate(*root->GetGameObject());
    // The root copy gets both of its callbacks before the child copy gets Awake. The child was
    // disabled, so it has no OnEnable. Copied labels in these entries show that fields are filled
    // in before Awake runs.
    EXPECT_THAT(TakeJournal(), ElementsAre("root'.Awake", "root'.OnEnable", "child'.Awake"));
    EXPECT_EQ(copy->Name(), "root(Clone)");
    EXPECT_NE(copy.get(), root->GetGameObject());
    EXPECT_TRUE(Near(copy->GetTransform()->Position(), Vector3(5, 0, 0)));
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);

    Transform* childCopy = copy->GetTransform()->GetChild(0);
    // Only the top object of the clone gets the "(Clone)" suffix.
    EXPECT_EQ(childCopy->Name(), "child");
    EXPECT_TRUE(Near(childCopy->Position(), Vector3(5, 1, 0)));
    Recorder* childRecorder = childCopy->GetComponent<Recorder>();
    ASSERT_NE(childRecorder, nullptr);
    EXPECT_NE(childRecorder, child.get());
    EXPECT_FALSE(childRecorder->Enabled());
    ASSERT_EQ(childCopy->ChildCount(), 1);
    GameObject* leafCopy = childCopy->GetChild(0)->GetGameObject();
    EXPECT_FALSE(leafCopy->ActiveSelf());
    EXPECT_EQ(leafCopy->Layer(), 5);

    // Destroying the original takes its children with it, so anything the copy still shared with
    // them would be lost here.
    EngineObject::DestroyImmediate(root->GetGameObject());  // the copy is independent
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_EQ(GameObject::Find("root(Clone)"), copy.get());
}

// Instantiating a component clones its whole object and returns the component that corresponds to
// the one passed in. The flag chooses which placement survives under a parent at z = 10: false
// keeps the local (1, 0, 0), giving (1, 0, 10) in the world, while true keeps the world position
// (1, 0, 0).
TEST_F(InstantiateTest, ComponentCloneReturnsTheMatchingCopyUnderAParent) {
    core::Ref<Recorder> original = MakeRecorded("item", "item");
    original->GetTransform()->SetLocalPosition({1, 0, 0});
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("holder");
    parent->GetTransform()->SetPosition({0, 0, 10});

    core::Ref<Recorder> local = EngineObject::Instantiate(*original, parent->GetTransform(), false);
    core::Ref<Recorder> world = EngineObject::Instantiate(*original, parent->GetTransform(), true);
    EXPECT_EQ(local->label, "item'");
    EXPECT_EQ(local->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(Near(local->GetTransform()->Position(), Vector3(1, 0, 10)));
    EXPECT_TRUE(Near(world->GetTransform()->Position(), Vector3(1, 0, 0)));
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 2);
}

TEST_F(InstantiateTest, UncloneableComponentFailsAndLeavesNoPartialCopy) {
    core::Ref<GameObject> original = core::MakeRef<GameObject>("odd");
    original->AddComponent<Unregistered>();
    EXPECT_THROW(EngineObject::Instantiate(*original), core::Exception);
    // One root means that just the original is left, so the half-built copy was removed before the
    // exception got out.
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);

    EngineObject::DestroyImmediate(original.get());
    // The reference still points at the destroyed object, and cloning such an object must throw as
    // well.
    EXPECT_THROW(EngineObject::Instantiate(*original), core::Exception);
}

// Adding accepts the short name "Recorder", and lookup accepts the full "Tests.Recorder". Lookup
// by a base type finds derived components too.
TEST_F(InstantiateTest, AddsComponentsByRegisteredName) {
    core::Ref<GameObject> object = core::MakeRef<GameObject>("named");
    core::Ref<Component> added = object->AddComponent("Recorder");
    EXPECT_EQ(added->GetType().FullName(), "Tests.Recorder");
    EXPECT_EQ(object->GetComponent("Tests.Recorder"), added.get());
    EXPECT_EQ(object->GetComponent<ScriptBehaviour>(), added.get());  // is-a
    // The two are the Recorder and the transform that came with the object.
    EXPECT_EQ(object->GetComponents(Component::StaticType()).size(), 2u);
    EXPECT_THROW(object->AddComponent("NoSuchComponent"), core::Exception);
    EXPECT_THROW(object->AddComponent(Unregistered::StaticType()), core::Exception);
    // A second transform is refused, since the object already has one.
    EXPECT_THROW(object->AddComponent<Transform>(), core::Exception);
}

}  // namespace
}  // namespace tarvix::engine::test
