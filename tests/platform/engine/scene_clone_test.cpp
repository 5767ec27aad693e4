// Cloning copies what the member tables declare, and keeps a derived transform kind.
#include <gmock/gmock.h>

#include "platform/engine/BoxCollider.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using CloneTest = SceneTest;

// The clone is checked through its own components, looked up by type on the copy, so a member
// missing from the copying step shows up as a failed expectation here.
TEST_F(CloneTest, ClonesCopyEveryDeclaredMember) {
    core::Ref<GameObject> original = core::MakeRef<GameObject>("eye");
    auto camera = original->AddComponent<Camera>();
    camera->SetFieldOfView(35);
    camera->SetOrthographic(true);
    camera->SetViewportRect({0, 0, 0.5f, 1});
    auto box = original->AddComponent<BoxCollider>();
    box->SetSize({3, 4, 5});
    // The enabled flag belongs to the component and has to travel with the clone just as the size
    // does.
    box->SetEnabled(false);
    core::Ref<GameObject> copy = EngineObject::Instantiate(*original);
    auto* copiedCamera = copy->GetComponent<Camera>();
    // The checks below dereference the pointer, so a missing camera has to end the test here.
    ASSERT_NE(copiedCamera, nullptr);
    EXPECT_EQ(copiedCamera->FieldOfView(), 35);
    EXPECT_TRUE(copiedCamera->Orthographic());
    EXPECT_EQ(copiedCamera->ViewportRect().width, 0.5f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->Size(), core::Vector3(3, 4, 5));
    EXPECT_FALSE(copy->GetComponent<BoxCollider>()->Enabled());
}

// The copy goes under the same parent as the original, because the final rect comparison is only
// meaningful if both resolve their anchors against the same 300 by 200 rect.
TEST_F(CloneTest, ClonesKeepTheRectTransformAndItsPlacement) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    parent->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
    core::Ref<GameObject> original = core::MakeRef<GameObject>("panel");
    auto rect = original->AddComponent<RectTransform>();
    // Passing false keeps the local values as they are instead of preserving the world placement.
    // The anchors, size and position are set after this, so they are relative to the parent.
    rect->SetParent(parent->GetTransform(), false);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetSizeDelta({-10, 40});
    rect->SetAnchoredPosition({5, 20});
    core::Ref<GameObject> copy = EngineObject::Instantiate(*original, parent->GetTransform());
    // The cast gives null if the clone was built with a plain Transform, so this line checks the
    // kind and the ones below check the values.
    auto* copied = dynamic_cast<RectTransform*>(copy->GetTransform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->AnchorMax(), core::Vector2(1, 0));
    EXPECT_EQ(copied->SizeDelta(), core::Vector2(-10, 40));
    EXPECT_EQ(copied->AnchoredPosition(), core::Vector2(5, 20));
    EXPECT_EQ(copied->GetRect(), rect->GetRect());
}

}  // namespace
}  // namespace tarvix::engine::test
