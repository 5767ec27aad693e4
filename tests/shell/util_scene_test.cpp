// Utility library: hierarchy look-ups, components, layers, tolerances, parking and plane geometry.
#include "platform/core/Exception.hpp"
#include "shell/timers/TimerManager.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using engine::GameObject;
using engine::Transform;

// Checks the scene helpers of Util against a small tree that is rebuilt for every test, and the
// plane geometry helpers in tests that need no scene. The tree holds three objects with the same
// name at different depths, one of them inactive, so the object that a search returns reveals its
// order and what it skips. SetUp links the objects through make() and keeps pointers to those the
// tests compare with. Destruction is deferred, so tests that remove something run a frame before
// they look at the result.
class UtilSceneTest : public ShellFixture {
protected:
    // root { a { match(inactive) { deep } , b { match } }, match }
    void SetUp() override {
        ShellFixture::SetUp();
        root = make("root", nullptr);
        a = make("a", root);
        // Made before b, so that it is a's first child and a depth-first search meets it ahead of
        // the two active objects of the same name.
        hidden = make("match", a);
        make("deep", hidden);
        b = make("b", a);
        inB = make("match", b);
        last = make("match", root);
        // Only this object is switched off; "deep" below it is unreachable for the searches that
        // stop at inactive objects.
        hidden->SetActive(false);
    }
    // A null parent makes a root object. The returned pointer does not own the object.
    GameObject* make(const std::string& name, GameObject* parent) {
        auto object = core::MakeRef<GameObject>(name);
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object.get();
    }
    // Three of these are named "match": hidden and inB lie below a, last directly below root.
    // "deep" has no pointer here and is found by path.
    GameObject *root, *a, *hidden, *b, *inB, *last;
};

TEST_F(UtilSceneTest, FindChildGlobalWalksDepthFirstPastInactiveBranches) {
    // inB rather than last shows the depth-first order: the whole branch under a is searched
    // before root's second child.
    EXPECT_EQ(Util::FindChildGlobal(root, "match"), inB->GetTransform()) << "a's inactive child is skipped";
    EXPECT_EQ(Util::FindChildGlobal(root, "deep"), nullptr) << "below an inactive object";
    EXPECT_EQ(Util::FindChildGlobal(root, "root"), root->GetTransform()) << "the start itself counts";
    EXPECT_EQ(Util::FindChildGlobal(hidden, "match"), nullptr) << "an inactive start finds nothing";
    // The cast picks the overload for game objects, which a bare nullptr does not name. A null
    // start gives null and raises no error.
    EXPECT_EQ(Util::FindChildGlobal(static_cast<GameObject*>(nullptr), "x"), nullptr);
}

TEST_F(UtilSceneTest, ChildPeerAndGetByPath) {
    // The path starts below the given object, so root's own name is not part of it.
    EXPECT_EQ(Util::Child(root, "a/b"), b);
    // Unlike FindChildGlobal, a path look-up passes through the inactive "match" and reaches
    // "deep".
    EXPECT_EQ(Util::Child(root->GetTransform(), "a/match/deep")->Name(), "deep");
    // Peer looks among the children of a's parent. It therefore answers last, not the "match"
    // below a itself.
    EXPECT_EQ(Util::Peer(a, "match"), last);
    EXPECT_EQ(Util::Peer(root, "a"), nullptr) << "a root has no parent";
    const core::Type& timerType = TimerManager::StaticType();
    // The same missing path is tried through the overloads for a game object, a transform and a
    // component; each must answer null.
    EXPECT_EQ(Util::Get(root, "a/nothing", timerType), nullptr);
    EXPECT_EQ(Util::Get(root->GetTransform(), "a/nothing", timerType), nullptr);
    EXPECT_EQ(Util::Get(static_cast<engine::Component*>(root->GetTransform()), "nothing", timerType),
              nullptr);
    auto* timers = b->AddComponent<TimerManager>().get();
    EXPECT_EQ(Util::Get(root, "a/b", timerType), timers);
    // inB has no such component yet, so the search climbs to its parent b. The check must come
    // before inB gets its own below.
    EXPECT_EQ(Util::GetComponentInParentEx(inB, false, timerType), timers);
    auto* own = inB->AddComponent<TimerManager>().get();
    EXPECT_EQ(Util::GetComponentInParentEx(inB, false, timerType), own) << "the object's own comes first";
    // The search goes upwards only: root has no parent, and the components further down the tree
    // are not considered.
    EXPECT_EQ(Util::GetComponentInParentEx(root, true, timerType), nullptr);
}

TEST_F(UtilSceneTest, AddReplacesAndClearChildDestroysEveryChild) {
    // Gives Add an existing component of the same type to replace.
    b->AddComponent<TimerManager>();
    engine::Component* added = Util::Add(b, TimerManager::StaticType());
    // The replaced component may be counted until the frame ends, so one frame runs before
    // counting.
    frames(1);
    EXPECT_EQ(b->GetComponents(TimerManager::StaticType()).size(), 1u);
    // The survivor must be the new component, not the one added first.
    EXPECT_EQ(b->GetComponent<TimerManager>(), added);
    Util::ClearChild(root->GetTransform());
    EXPECT_EQ(root->GetTransform()->ChildCount(), 2) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
    // Null is accepted here and nothing happens.
    Util::ClearChild(nullptr);
}

// An inactive object stops the walk: hidden keeps layer 0, while inB in the active branch gets 5.
// SetRenderLayer, by contrast, does change inactive objects that have a renderer.
TEST_F(UtilSceneTest, SetLayerRecursivelySkipsInactiveBranches) {
    Util::SetLayerRecursively(root, 5);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(inB->Layer(), 5);
    EXPECT_EQ(hidden->Layer(), 0);
    EXPECT_THROW(Util::SetLayerRecursively(nullptr, 1), core::Exception);
}

TEST_F(UtilSceneTest, ParkingAndTolerances) {
    Util::SetInvalidPos(a);
    EXPECT_FALSE(Util::IsValidPos(a->GetTransform()));
    // An x of 10000 alone does not make a position count as parked; the other coordinates matter
    // too.
    Util::SetPosition(a->GetTransform(), 10000, 5, 0);
    EXPECT_TRUE(Util::IsValidPos(a->GetTransform()));
    // The parked place also exists in local coordinates, with its own setter and check.
    Util::SetInvalidLocalPos(b->GetTransform());
    EXPECT_FALSE(Util::IsValidLocalPos(b->GetTransform()));
    // The tolerance includes its limit: 0.0001 still counts as zero and 0.00011 no longer does.
    EXPECT_TRUE(Util::IsZero(0.0001f));
    EXPECT_FALSE(Util::IsZero(0.00011f));
    // One coordinate out of tolerance is enough: z differs by 0.001, ten times the limit. In the
    // next line x differs by 0.00005 and passes.
    EXPECT_FALSE(Util::AlmostEquals(core::Vector3(1, 2, 3), core::Vector3(1, 2, 3.001f)));
    EXPECT_TRUE(Util::AlmostEquals(core::Vector3(1, 2, 3), core::Vector3(1.00005f, 2, 3)));
    // The first number is the smaller one, by 0.00005, but within the tolerance it still counts as
    // large enough.
    EXPECT_TRUE(Util::AlmostLarge(1.0f, 1.00005f));
    Util::SetLocalScaleZero(a);
    EXPECT_TRUE(Util::IsScaleZero(a));
    // Undoes the zero scale set above: each axis returns to 1, which makes the sum of 3.
    Util::MatchTransform(a->GetTransform());
    float x, y, z;
    Util::GetLocalScale(a->GetTransform(), x, y, z);
    EXPECT_EQ(x + y + z, 3);
    Util::SetLocalEulerAngles(a->GetTransform(), 0, 90, 0);
    Util::GetLocalEulerAngles(a->GetTransform(), x, y, z);
    // Setting an angle and reading it back may lose a little precision, hence the tolerance of a
    // thousandth.
    EXPECT_NEAR(y, 90, 1e-3);
    EXPECT_THROW(Util::SetPosition(nullptr, 0, 0, 0), core::Exception);
    EXPECT_THROW(Util::SetInitPos(static_cast<GameObject*>(nullptr)), core::Exception);
}

TEST(UtilGeometryTest, LineIntersect) {
    using core::Vector2;
    struct Case {
        Vector2 p1, p2, q1, q2;
        bool meets;
        const char* what;
    };
    // Touching counts as meeting, whether at a shared end or with an end on the other segment. In
    // the last row the line through the second segment meets y = x at about x = 1.163, just past
    // the first segment's end at 1, although the bounding boxes overlap.
    const std::vector<Case> cases{
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, "collinear overlapping"},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, "collinear apart (boxes)"},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "crossing"},
        {{0, 0}, {2, 0}, {1, 0}, {1, 5}, true, "T-junction: an end on the other segment"},
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true, "a shared end point"},
        {{0, 0}, {4, 0}, {1, 1}, {3, 2}, false, "disjoint, boxes overlapping in x"},
        {{0, 0}, {2, 2}, {3, 0}, {0, 3}, true, "crossing off the middle"},
        {{0, 0}, {1, 1}, {3, 0}, {0, 1.9f}, false, "near miss inside the boxes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::LineIntersect(c.p1, c.p2, c.q1, c.q2), c.meets) << c.what;
        // The swap catches a test of one side only. In the near miss the ends of q lie on opposite
        // sides of p's line, but both ends of p lie on the same side of q's line, so both
        // directions must be examined.
        EXPECT_EQ(Util::LineIntersect(c.q1, c.q2, c.p1, c.p2), c.meets) << c.what << " (swapped)";
    }
}

// The angle is in degrees and a positive one turns clockwise: (1, 0) by 90 gives (0, -1), and by
// -90 gives (0, 1).
TEST(UtilGeometryTest, RotationMatrixTurnsClockwise) {
    using core::Vector2;
    struct Case {
        Vector2 v;
        float angle;
        Vector2 expected;
    };
    const std::vector<Case> cases{{{1, 0}, 90, {0, -1}}, {{0, 1}, 90, {1, 0}},
                                  {{1, 0}, -90, {0, 1}}, {{1, 0}, 180, {-1, 0}},
                                  {{2, 3}, 0, {2, 3}},   {{1, 0}, 45, {0.70710678f, -0.70710678f}}};
    for (const Case& c : cases) {
        const Vector2 r = Util::RotationMatrix(c.v, c.angle);
        // Sines and cosines of these angles are not exact in floating point, so a result that
        // should be 0 may be a tiny number instead.
        EXPECT_NEAR(r.x, c.expected.x, 1e-6) << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-6) << c.angle;
    }
}

}  // namespace
}  // namespace tarvix::shell::testing
