// The sorting-order offsetter over its renderers' authored orders, and the scene sound's registration.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/Transform.hpp"
#include "shell/pointer/SoundSourceMgr.hpp"
#include "world/sorting/RenderSortingOrder.hpp"
#include "world/sound/SceneSound.hpp"

namespace tarvix::world {
namespace {

using engine::GameObject;
using engine::Renderer;

// A root with three child renderers authored at 0, 5 and -2 (the last one inactive).
class SortingOrderTest : public ::testing::Test {
protected:
    // Resets the frame loop so that nothing carries over from an earlier test, then builds the
    // children before the offsetter.
    void SetUp() override {
        engine::FrameLoop::Reset();
        root = core::MakeRef<GameObject>("effect");
        for (int32_t order : {0, 5, -2}) {
            auto child = core::MakeRef<GameObject>("part");
            child->GetTransform()->SetParent(root->GetTransform(), false);
            renderers.push_back(child->AddComponent<Renderer>());
            renderers.back()->SetSortingOrder(order);
        }
        // Inactive renderers must be collected as well, or an effect part switched on later would
        // show at its unlifted order.
        renderers.back()->GetGameObject()->SetActive(false);
        // Added last because the offsetter records the renderers and their orders when it is
        // added. Children that come later are not part of its list.
        offsetter = root->AddComponent<RenderSortingOrder>();
    }
    std::vector<int32_t> Orders() const {
        std::vector<int32_t> orders;
        for (const auto& renderer : renderers) orders.push_back(renderer->SortingOrder());
        return orders;
    }

    core::Ref<GameObject> root;
    std::vector<core::Ref<Renderer>> renderers;
    core::Ref<RenderSortingOrder> offsetter;
};

// The offset is added to the recorded order and not to the current one. Going from 100 to 200
// gives 200, 205 and 198, where adding to the current orders would give 300, 305 and 298.
TEST_F(SortingOrderTest, EveryWriteLiftsTheAuthoredOrders) {
    struct Case {
        int32_t offset;
        std::vector<int32_t> expected;
    };
    for (const Case& c : {Case{0, {0, 5, -2}}, Case{100, {100, 105, 98}}, Case{200, {200, 205, 198}},
                          Case{200, {200, 205, 198}}}) {
        SCOPED_TRACE(c.offset);
        offsetter->SetSortingOrder(c.offset);
        EXPECT_EQ(Orders(), c.expected);
    }
}

TEST_F(SortingOrderTest, AFirstWriteOfZeroAndARepeatedWriteTouchNoRenderer) {
    renderers[0]->SetSortingOrder(42);  // changed behind the offsetter's back
    // The remembered offset starts at 0, so this write counts as unchanged and returns before any
    // renderer is set. The 42 shows that.
    offsetter->SetSortingOrder(0);
    EXPECT_EQ(renderers[0]->SortingOrder(), 42);
    offsetter->SetSortingOrder(7);
    renderers[0]->SetSortingOrder(42);
    offsetter->SetSortingOrder(7);
    EXPECT_EQ(renderers[0]->SortingOrder(), 42);
}

// The late renderer joins before the first write and still keeps its 3, so the list is fixed by
// then. The destroyed one keeps its place in the list, which stays at length 3, and is passed over
// when writing.
TEST_F(SortingOrderTest, DestroyedAndLaterRenderersAreSkipped) {
    engine::EngineObject::DestroyImmediate(renderers[1].get());
    auto late = core::MakeRef<GameObject>("late");
    late->GetTransform()->SetParent(root->GetTransform(), false);
    auto lateRenderer = late->AddComponent<Renderer>();
    lateRenderer->SetSortingOrder(3);
    offsetter->SetSortingOrder(100);
    EXPECT_EQ(renderers[0]->SortingOrder(), 100);
    EXPECT_EQ(renderers[2]->SortingOrder(), 98);
    EXPECT_EQ(lateRenderer->SortingOrder(), 3);
    EXPECT_EQ(offsetter->RenderOrders()->Length(), 3);
}

// The layer is set on the object holding each renderer, the inactive one included. The root has no
// renderer of its own and stays on layer 0.
TEST_F(SortingOrderTest, TheLayerGoesToEachRenderersOwnObject) {
    offsetter->SetGameObjectLayer(5);
    for (const auto& renderer : renderers) EXPECT_EQ(renderer->GetGameObject()->Layer(), 5);
    EXPECT_EQ(root->Layer(), 0);
}

// Hands out one handle and records the removals.
class RecordingSoundManager final : public shell::SoundMgrInterFace {
public:
    uint32_t AddExtSource(shell::SoundType type, engine::AudioSource*) override {
        added.push_back(type);
        // Not 0, so that a registered sound can be told from one without a manager, whose handle
        // stays 0.
        return 7;
    }
    void RemoveExtSource(shell::SoundType type, uint32_t handle) override {
        removed.push_back({type, handle});
    }

    std::vector<shell::SoundType> added;
    std::vector<std::pair<shell::SoundType, uint32_t>> removed;
};

TEST(SceneSoundTest, PlaysWhileEnabledAndUnregistersItsHandleOnce) {
    // Runs once without a manager, where the sound must still play and stop, and once with one.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "manager" : "none");
        RecordingSoundManager manager;
        shell::SoundSourceMgr::SetSoundMgr(installed ? &manager : nullptr);
        auto object = core::MakeRef<GameObject>("ambience");
        object->SetActive(false);  // the scene data sets the clip before the object wakes
        auto source = object->AddComponent<engine::AudioSource>();
        auto sound = object->AddComponent<SceneSound>();
        sound->Clip = core::MakeRef<engine::AudioClip>("wind", 8000, 1, 8000);
        // Activation starts the whole chain: the clip goes to the source, playback starts and the
        // source is registered.
        object->SetActive(true);
        EXPECT_EQ(source->Clip(), sound->Clip.get());
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(sound->handle, installed ? 7u : 0u);
        // Disabling stops the playback. The removals are counted only after the destroy below, so
        // disabling and destroying together must give exactly one.
        sound->SetEnabled(false);
        EXPECT_FALSE(source->IsPlaying());
        engine::EngineObject::DestroyImmediate(sound.get());
        // The Ref keeps the C++ object alive after the engine has destroyed the component, so its
        // handle can still be read.
        EXPECT_EQ(sound->handle, 0u);
        EXPECT_EQ(manager.removed.size(), installed ? 1u : 0u);
        if (installed) {
            EXPECT_EQ(manager.removed[0], std::make_pair(shell::SoundType::Scene, 7u));
        }
        // The manager is a local of this loop pass, so the static pointer has to be cleared before
        // it goes out of scope.
        shell::SoundSourceMgr::SetSoundMgr(nullptr);
    }
}

}  // namespace
}  // namespace tarvix::world
