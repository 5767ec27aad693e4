// Transform hierarchy: world placement across SetParent, find by path, sibling order.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Quaternion;
using core::Vector3;

// One local placement for a parent, with the name that labels its test case. The angles are
// degrees in x, y, z order.
struct Placement {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Parents with translation, rotation about each axis and uniform or axis-aligned scale.
const Placement kParents[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"translated", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
    {"yawed", {1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {"tilted", {-4, 0, 1}, {30, 45, 60}, {1, 1, 1}},
    {"uniform scale", {0, 1, 0}, {10, 200, 35}, {2, 2, 2}},
    {"axis scale", {2, 0, -1}, {0, 0, 0}, {2, 0.5f, 4}},
};

// Each TEST_P of this fixture runs once per row of kParents, so a new row needs no new test code.
class SetParentTest : public SceneTest, public ::testing::WithParamInterface<Placement> {};

// Writes local values only, so the world result depends on the parent the transform has at that
// moment.
void Place(Transform& transform, const Placement& placement) {
    transform.SetLocalPosition(placement.position);
    transform.SetLocalEulerAngles(placement.euler);
    transform.SetLocalScale(placement.scale);
}

// Moves a child under a placed parent and out again with the world-keeping flag set, and checks
// that its world placement survives both moves. The grandparent makes sure the whole chain of
// ancestors is taken into account, not just the direct parent.
TEST_P(SetParentTest, KeepingWorldPlacement) {
    core::Ref<GameObject> grandparent = core::MakeRef<GameObject>("grandparent");
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    grandparent->GetTransform()->SetLocalEulerAngles({0, 30, 0});
    grandparent->GetTransform()->SetLocalPosition({1, 1, 1});
    // False leaves the parent's local values alone. Place then overwrites them, so the row is
    // applied relative to the turned and shifted grandparent.
    parent->GetTransform()->SetParent(grandparent->GetTransform(), false);
    Place(*parent->GetTransform(), GetParam());
    Transform& moved = *child->GetTransform();
    moved.SetLocalPosition({1.5f, -2, 0.25f});
    moved.SetLocalEulerAngles({20, 10, 5});
    moved.SetLocalScale({1.5f, 1.5f, 1.5f});
    // The child has no parent yet, so these world values come straight from the local ones set
    // above. They are the reference for both moves below.
    Vector3 position = moved.Position();
    Quaternion rotation = moved.Rotation();
    Vector3 scale = moved.LossyScale();
    Vector3 forward = moved.Forward();

    moved.SetParent(parent->GetTransform(), true);
    EXPECT_EQ(moved.Parent(), parent->GetTransform());
    EXPECT_TRUE(Near(moved.Position(), position));
    EXPECT_TRUE(moved.Rotation() == rotation);
    EXPECT_TRUE(Near(moved.Forward(), forward));
    // A child turned by (20, 10, 5) under a parent scaled differently per axis would need a
    // sheared shape, which three local scale factors can't express. World scale is therefore
    // compared only for uniform rows; "axis scale" with (2, 0.5, 4) skips the check.
    if (GetParam().scale.x == GetParam().scale.y && GetParam().scale.y == GetParam().scale.z) {
        EXPECT_TRUE(Near(moved.LossyScale(), scale));
    }
    // The new local position must be the old world position carried into the parent's space,
    // through grandparent and parent alike.
    EXPECT_TRUE(Near(parent->GetTransform()->InverseTransformPoint(position), moved.LocalPosition()));

    moved.SetParent(nullptr, true);  // and back out again
    EXPECT_TRUE(Near(moved.Position(), position));
    EXPECT_TRUE(moved.Rotation() == rotation);
}

// With the flag false the local values stay as they are and the world placement follows the new
// parent.
TEST_P(SetParentTest, KeepingLocalPlacement) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    Place(*parent->GetTransform(), GetParam());
    Transform& moved = *child->GetTransform();
    moved.SetLocalPosition({1, 2, 3});
    moved.SetLocalEulerAngles({0, 45, 0});

    moved.SetParent(parent->GetTransform(), false);
    EXPECT_TRUE(Near(moved.LocalPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(moved.LocalRotation() == Quaternion::Euler(0, 45, 0));
    // The "translated" row puts the child at (1, 2, 3) + (3, -2, 5) = (4, 0, 8). The "axis scale"
    // row scales first, giving (2, 1, 12), then adds (2, 0, -1) for (4, 1, 11).
    EXPECT_TRUE(Near(moved.Position(), parent->GetTransform()->TransformPoint({1, 2, 3})));
}

INSTANTIATE_TEST_SUITE_P(Parents, SetParentTest, ::testing::ValuesIn(kParents),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "uniform scale" becomes "uniform_scale". Names
                             // must also stay distinct after this change.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

using TransformTest = SceneTest;

TEST_F(TransformTest, WorldPointsAndDirections) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    Transform& p = *parent->GetTransform();
    Transform& c = *child->GetTransform();
    // The parent is still a root here, so setting world position and angles sets its local ones
    // too.
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});  // +z turns to +x
    p.SetLocalScale({2, 2, 2});
    c.SetParent(&p, false);
    c.SetLocalPosition({0, 0, 1});

    // Scale, rotation and translation apply in that order: local (0, 0, 1) doubles to (0, 0, 2),
    // the yaw turns it to (2, 0, 0), and adding the parent's position gives (12, 0, 0).
    EXPECT_TRUE(Near(c.Position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(c.Forward(), Vector3(1, 0, 0)));
    // The same yaw that takes +z to +x takes +x to -z.
    EXPECT_TRUE(Near(c.Right(), Vector3(0, 0, -1)));
    // Directions are rotated but not scaled, so the length stays 1 although the parent scales by
    // 2.
    EXPECT_TRUE(Near(p.TransformDirection({0, 0, 1}), Vector3(1, 0, 0)));
    // The inverse undoes the steps backwards: (12, 0, 0) less (10, 0, 0) is (2, 0, 0), turned back
    // it is (0, 0, 2), and halved it is (0, 0, 1).
    EXPECT_TRUE(Near(p.InverseTransformPoint({12, 0, 0}), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(c.LossyScale(), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(c.EulerAngles(), Vector3(0, 90, 0)));

    // This world point lies 4 above the parent. The yaw leaves y alone and the scale of 2 halves
    // it, so the local position is (0, 2, 0).
    c.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(c.LocalPosition(), Vector3(0, 2, 0)));
    // The target is a world point 5 along +z from the child, so its forward must end up on world
    // +z in spite of the parent's yaw.
    c.LookAt({10, 4, 5});
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, 0, 1)));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    core::Ref<GameObject> root = core::MakeRef<GameObject>("root");
    std::vector<core::Ref<GameObject>> children;
    for (const char* name : {"a", "b", "c"}) {
        children.push_back(core::MakeRef<GameObject>(name));
        // Children are appended, so "a", "b" and "c" get the sibling indices 0, 1 and 2 that the
        // checks below rely on.
        children.back()->GetTransform()->SetParent(root->GetTransform());
    }
    core::Ref<GameObject> leaf = core::MakeRef<GameObject>("leaf");
    leaf->GetTransform()->SetParent(children[1]->GetTransform());
    // An inactive leaf tells the two searches apart: Transform::Find still returns it,
    // GameObject::Find does not.
    leaf->SetActive(false);

    EXPECT_EQ(root->GetTransform()->Find("b/leaf"), leaf->GetTransform());
    // Empty path segments are skipped, so a doubled or trailing slash makes no difference.
    EXPECT_EQ(root->GetTransform()->Find("b//leaf/"), leaf->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("b/none"), nullptr);
    EXPECT_EQ(GameObject::Find("root/b"), children[1].get());
    EXPECT_EQ(GameObject::Find("/root/b"), children[1].get());
    EXPECT_EQ(GameObject::Find("root/b/leaf"), nullptr);  // inactive
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    // A name without a slash is found below the roots as well: "c" is a child of "root".
    EXPECT_EQ(GameObject::Find("c"), children[2].get());

    Transform& c = *children[2]->GetTransform();
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // Moving "c" to the front shifts the others back, giving c, a, b, so "a" now has index 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(root->GetTransform()->GetChild(0), &c);
    EXPECT_EQ(children[0]->GetTransform()->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, which is 2 among three children.
    c.SetSiblingIndex(99);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // GetChild does not clamp as SetSiblingIndex does: outside 0 to 2 it throws.
    EXPECT_THROW(root->GetTransform()->GetChild(3), core::Exception);
    EXPECT_THROW(root->GetTransform()->GetChild(-1), core::Exception);
    EXPECT_EQ(root->GetTransform()->GetSiblingIndex(), 0);
}

TEST_F(TransformTest, ParentingIntoItsOwnSubtreeFails) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    // Such a link would close a loop in the hierarchy. The next line shows that a transform counts
    // as part of its own subtree.
    EXPECT_THROW(parent->GetTransform()->SetParent(child->GetTransform()), core::Exception);
    EXPECT_THROW(parent->GetTransform()->SetParent(parent->GetTransform()), core::Exception);
    // The refused calls must leave the hierarchy as it was, with the parent still a root and the
    // child still below it, hence a single root in the scene.
    EXPECT_EQ(parent->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivates) {
    core::Ref<Recorder> recorder = MakeRecorded("child", "c");
    core::Ref<GameObject> hidden = core::MakeRef<GameObject>("hidden");
    hidden->SetActive(false);
    // Taking the journal here drops what was recorded during creation, so the final check sees
    // only the calls caused by reparenting.
    TakeJournal();
    recorder->GetTransform()->SetParent(hidden->GetTransform());
    // The child's own active flag is never touched; being active in the hierarchy also depends on
    // its ancestors. Detaching it is therefore enough to enable it again.
    EXPECT_FALSE(recorder->GetGameObject()->ActiveInHierarchy());
    recorder->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(recorder->GetGameObject()->ActiveInHierarchy());
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("c.OnDisable", "c.OnEnable"));
}

}  // namespace
}  // namespace tarvix::engine::test
