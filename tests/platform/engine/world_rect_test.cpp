// RectTransform: rectangles from anchors, pivot and size; placement kept across changes; taking the
// place of the Transform; declared in templates.
#include <gmock/gmock.h>

#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/RectTransform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Rect;
using core::Vector2;
using core::Vector3;

// The first five vectors are the input, the last two fields the expected result. The rectangle is
// measured from the object's own pivot, the local position from the pivot of the parent.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;              // own rectangle in local space
    Vector3 localPosition;  // inside a 200 x 100 parent centred on its pivot
};

class RectCaseTest : public SceneTest, public ::testing::WithParamInterface<RectCase> {};

// Parent: 200 x 100, pivot centred, so its rectangle runs from (-100, -50) to (100, 50).
TEST_P(RectCaseTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    const RectCase& c = GetParam();
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    auto parentRect = parent->AddComponent<RectTransform>();
    parentRect->SetSizeDelta({200, 100});
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    auto rect = child->AddComponent<RectTransform>();
    rect->SetParent(parentRect.get(), false);
    rect->SetAnchorMin(c.anchorMin);
    rect->SetAnchorMax(c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);
    // The size is the anchor span times the parent's size, plus sizeDelta. For "stretched" that is
    // 200 - 20 = 180 by 100 - 10 = 90, and with a centred pivot the rectangle starts at (-90,
    // -45). For "leftPivot" the pivot lies on the left edge, so x starts at 0.
    EXPECT_EQ(rect->GetRect(), c.rect);
    // The anchor point in the parent plus the anchored position gives the place of the pivot. In
    // "bottomLeft" the anchor is the parent's corner (-100, -50), and adding (3, 4) gives (-97,
    // -46).
    EXPECT_TRUE(Near(rect->LocalPosition(), c.localPosition));
    auto corners = rect->GetLocalCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so these two fix the whole
    // rectangle.
    EXPECT_TRUE(Near(corners[0], Vector3(c.rect.XMin(), c.rect.YMin(), 0)));
    EXPECT_TRUE(Near(corners[2], Vector3(c.rect.XMax(), c.rect.YMax(), 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectCaseTest,
    ::testing::Values(
        RectCase{"centred",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {40, 20},
                 {0, 0},
                 {-20, -10, 40, 20},
                 {0, 0, 0}},
        RectCase{"leftPivot",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0.5f},
                 {40, 20},
                 {5, 0},
                 {0, -10, 40, 20},
                 {5, 0, 0}},
        RectCase{
            "stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0, 0}},
        RectCase{"bottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {3, 4}, {0, 0, 10, 10}, {-97, -46, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

using RectTransformTest = SceneTest;

TEST_F(RectTransformTest, ChildrenKeepAnchoredPositionsWhenTheParentGrows) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    auto parentRect = parent->AddComponent<RectTransform>();
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    auto rect = child->AddComponent<RectTransform>();
    rect->SetParent(parentRect.get(), false);
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({-10, -10});
    // The parent is resized after the child was placed, so the child's local position has to be
    // worked out anew from its unchanged anchored position. The parent's upper right corner moves
    // to (150, 150), and 150 - 10 = 140.
    parentRect->SetSizeDelta({300, 300});
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-10, -10));
    EXPECT_TRUE(Near(rect->LocalPosition(), {140, 140, 0}));
    // Moving the lower left offset must leave the upper right one in place. With the default size
    // of 100 and a centred pivot, the offsets around -10 are -60 and 40; raising the lower one to
    // -30 leaves a size of 40 + 30 = 70.
    rect->SetOffsetMin({-30, -30});
    EXPECT_EQ(rect->OffsetMax(), Vector2(40, 40));
    EXPECT_EQ(rect->SizeDelta(), Vector2(70, 70));
}

TEST_F(RectTransformTest, TakesThePlaceOfTheTransformKeepingParentChildrenAndPlacement) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> object = core::MakeRef<GameObject>("object");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    object->GetTransform()->SetParent(parent->GetTransform());
    child->GetTransform()->SetParent(object->GetTransform());
    object->GetTransform()->SetLocalPosition({1, 2, 3});
    // This reference keeps the old transform alive after it is replaced, so that IsDestroyed can
    // still be asked.
    core::Ref<Transform> old(object->GetTransform());
    auto rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(object->GetTransform(), rect.get());
    // The new transform must take the old one's slot at the front of the component list, not be
    // appended.
    EXPECT_EQ(object->Components().front().get(), rect.get());
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_EQ(rect->Parent(), parent->GetTransform());
    // The links are checked in both directions, since a parent or child that still pointed at the
    // old transform would refer to a destroyed object.
    EXPECT_EQ(parent->GetTransform()->GetChild(0), rect.get());
    EXPECT_EQ(child->GetTransform()->Parent(), rect.get());
    EXPECT_EQ(rect->LocalPosition(), Vector3(1, 2, 3));
    // An object has one transform at a time: once a RectTransform is in place, neither a second
    // one nor a plain Transform may be added.
    EXPECT_THROW(object->AddComponent<RectTransform>(), core::Exception);
    EXPECT_THROW(object->AddComponent<Transform>(), core::Exception);
}

TEST_F(RectTransformTest, TemplatesDeclareRectangles) {
    auto tmpl = ObjectTemplate::Parse(
        "object Panel\n  component RectTransform anchorMin=0,0 anchorMax=1,1 sizeDelta=-4,-4\n",
        "panel.tmpl");
    core::Ref<GameObject> panel = tmpl->Create();
    // The component line has to replace the transform that the new object started with, so the
    // cast fails if it was left in place.
    auto* rect = dynamic_cast<RectTransform*>(panel->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->SizeDelta(), Vector2(-4, -4));
    // A pivot needs two numbers. The text is well formed and passes Parse; the fault appears only
    // when Create converts the value to the field's type.
    auto bad = ObjectTemplate::Parse("object Panel\n  component RectTransform pivot=1\n", "bad.tmpl");
    EXPECT_THROW(bad->Create(), core::Exception);
}

}  // namespace
}  // namespace tarvix::engine::test
