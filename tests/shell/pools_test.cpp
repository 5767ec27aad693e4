// Object pools: FIFO pools with and without a lock, scene-object pools, stack pools, PoolEx,
// the sparse container and the pool manager.
#include <thread>

#include "platform/engine/Transform.hpp"
#include "shell/pools/Containers.hpp"
#include "shell/pools/ObjectPoolManager.hpp"
#include "shell/pools/PoolEx.hpp"
#include "shell/pools/TSObjectPool.hpp"
#include "shell/pools/TUSObjectPool.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// The two counters are static and shared by all items in this program, so a test that reads them
// has to reset them first. The tag belongs to one item and tells items apart.
class Item final : public core::Object, public IPoolExObject {
public:
    void OnCreateFromPool() override { ++created; }
    void OnDestroyFromPool() override { ++destroyed; }
    static inline int created = 0, destroyed = 0;
    int tag = 0;
};

template <class Pool>
void expectFifo() {
    // The argument false turns allocation off, so an empty pool gives null instead of a new
    // object.
    Pool pool(false);
    auto a = core::MakeRef<Item>(), b = core::MakeRef<Item>(), c = core::MakeRef<Item>();
    for (auto& item : {a, b, c}) pool.Put(item);
    pool.Put(a);
    pool.Put(nullptr);
    // Nothing is filtered on the way in: three items, the repeated `a` and the null make 5.
    EXPECT_EQ(pool.Count(), 5);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), a) << "an object put twice comes out twice";
    EXPECT_EQ(pool.Get(), nullptr) << "the null put earlier, allocation off";
    EXPECT_EQ(pool.Count(), 0);
    // A null is stored again before allocation is switched on. The first Get below must take it
    // out and still return a real object, and the count of 0 shows that the null was used up.
    pool.Put(nullptr);
    // One pool class has a setter and the other a plain field. In a template the branch not chosen
    // is discarded, so the missing member does not stop the build.
    if constexpr (requires { pool.setAllocWhenEmpty(true); })
        pool.setAllocWhenEmpty(true);
    else
        pool.allocWhenEmpty = true;
    core::Ref<Item> first = pool.Get(), second = pool.Get();
    EXPECT_TRUE(first && second && first != second) << "new objects once allocation is on";
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolsTest, FifoPoolsHandOutOldestFirst) {
    expectFifo<TSObjectPool<Item>>();
    expectFifo<TUSObjectPool<Item>>();
    TSObjectPool<Item> locked(false);
    locked.Put(core::MakeRef<Item>());
    locked.Clear();
    EXPECT_EQ(locked.Count(), 0);
    EXPECT_EQ(locked.Get(), nullptr);
}

TEST(LockedPoolTest, ProducersAndAConsumerLoseNothing) {
    TSObjectPool<Item> queue(false);
    constexpr int kPerThread = 2000;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto item = core::MakeRef<Item>();
                // The tags run from 0 to 7999 without repeats: item 5 of thread 3 gets 3 * 2000 +
                // 5 = 6005.
                item->tag = t * kPerThread + i;
                queue.Put(item);
                (void)queue.Count();
            }
        });
    // This list and the counter below are used by the consuming thread alone, so they need no
    // lock.
    std::vector<bool> seen(4 * kPerThread, false);
    int received = 0;
    // The consumer runs alongside the producers, so a null means that the queue is empty for now
    // and the loop tries again. A lost item would show as a loop that never ends, not as a failed
    // expectation.
    while (received < 4 * kPerThread)
        if (core::Ref<Item> item = queue.Get()) {
            EXPECT_FALSE(seen[static_cast<size_t>(item->tag)]);
            seen[static_cast<size_t>(item->tag)] = true;
            ++received;
        }
    // The threads use the queue by reference and must be joined before it goes away; destroying a
    // joinable std::thread also ends the program.
    for (auto& producer : producers) producer.join();
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ObjectPoolsTest, StackPoolCallsItsActionsAndWarnsOfADoubleRelease) {
    engine::EngineLog::Reset();
    std::vector<std::string> log;
    engine::EngineLog::Subscribe([&](const engine::LogMessage& m) { log.push_back(m.text); });
    int gets = 0, releases = 0;
    ObjectPool<Item> pool([&](const core::Ref<Item>&) { ++gets; },
                          [&](const core::Ref<Item>&) { ++releases; });
    // An empty pool throws here, and the get action does not run for that call: the total of 3
    // below comes from the three that succeed.
    EXPECT_THROW(pool.Get(), core::Exception);
    auto a = core::MakeRef<Item>(), b = core::MakeRef<Item>();
    pool.Release(a);
    pool.Release(b);
    // The second release of `b` logs the message but still goes through. The stack is then a, b,
    // b, which is why `b` comes out twice before `a`.
    pool.Release(b);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Internal error. Trying to destroy object that is already released to pool."}));
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(gets, 3);
    EXPECT_EQ(releases, 3);
    // The subscriber refers to the local `log`, so it must be dropped before this function
    // returns.
    engine::EngineLog::Reset();
}

class PoolExTest : public ShellFixture {};

TEST_F(PoolExTest, TheSurplusLeavesOneByOneAfterItsTime) {
    Item::created = Item::destroyed = 0;
    PoolEx<Item> pool(false);
    // Setting the reserve fills the pool at once, without waiting for an Update.
    pool.setMinReserveCount(2);
    EXPECT_EQ(pool.Count(), 2);
    pool.Update(1000);
    EXPECT_EQ(pool.Count(), 2) << "no Put yet: checkTime is 0";
    pool.Destroy();
    EXPECT_EQ(Item::destroyed, 2);
    EXPECT_EQ(pool.Count(), 0);

    pool.setMinReserveCount(2);
    // The two Gets empty the pool, so the five items put below are all it holds: a surplus of 3
    // over the reserve of 2.
    pool.Get();
    pool.Get();
    clock->Advance(100);
    engine::FrameLoop::Step();  // game time 100
    for (int i = 0; i < 5; ++i) pool.Put(core::MakeRef<Item>());
    Item::destroyed = 0;
    std::vector<double> leaves;
    // A step of 1/64 is exact in binary, so the time gathers no rounding error, also when narrowed
    // to float.
    for (double time = 100; time < 160; time += 1.0 / 64) {
        const int before = pool.Count();
        pool.Update(static_cast<float>(time));
        // A single time is noted per Update, however many items left. Three entries while the
        // count falls from 5 to 2 therefore prove that they went one by one.
        if (pool.Count() < before) leaves.push_back(time);
    }
    ASSERT_EQ(leaves.size(), 3u);
    // The items were put at time 100, so the first leaves no sooner than 30 later. The next gaps
    // are about 3.33 and then 5: the removals slow down as the surplus shrinks.
    EXPECT_GE(leaves[0], 130);
    EXPECT_NEAR(leaves[1] - leaves[0], 10.0 / 3, 0.05);
    EXPECT_NEAR(leaves[2] - leaves[1], 5.0, 0.05);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(Item::destroyed, 3);
}

TEST(ObjectPoolsTest, PoolExGetPrefersTheFilterElseTheNewest) {
    PoolEx<Item> pool(true);
    auto a = core::MakeRef<Item>(), b = core::MakeRef<Item>();
    a->tag = 1;
    b->tag = 2;
    pool.Put(a);
    pool.Put(b);
    struct WantsOne final : PoolEx<Item>::IPoolExBestCachedFilter {
        bool matchBest(Item& item) override { return item.tag == 1; }
    } filter;
    // The match wins although `b` is newer. With `a` gone nothing matches, so the next call falls
    // back to `b`.
    EXPECT_EQ(pool.Get(&filter), a);
    EXPECT_EQ(pool.Get(&filter), b) << "no match: the newest";
    EXPECT_NE(pool.Get(), nullptr) << "empty with allocation on";
}

TEST(ObjectPoolsTest, SparseContainerCountsFromTheHighestIndex) {
    DictionaryContainer<std::string> container;
    EXPECT_EQ(container.Count(), 0);
    container.Set(5, "x");
    // The count is the highest index plus one, 5 + 1 = 6, although a single value is stored. Clear
    // drops the value but keeps this count.
    EXPECT_EQ(container.Count(), 6);
    container.Clear();
    EXPECT_EQ(container.Count(), 6);
    EXPECT_FALSE(container.Get(5).has_value());
}

class PoolManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The base set-up must come first, because the object looked up by name here has to exist
        // already.
        manager = engine::GameObject::Find("GameManager")->AddComponent<ObjectPoolManager>().get();
        prefab = core::MakeRef<engine::GameObject>("Coin");
    }
    ObjectPoolManager* manager = nullptr;
    // This reference keeps the prefab alive for the whole test, as the calls below pass it as a
    // bare pointer.
    core::Ref<engine::GameObject> prefab;
};

TEST_F(PoolManagerTest, APoolOfThreeHandsOutLastParkedFirstThenWarns) {
    GameObjectPool* pool = manager->CreatePool("coins", 3, 10, prefab.get());
    engine::Transform* root = manager->PoolRootObject();
    EXPECT_EQ(root->Name(), "ObjectPool");
    EXPECT_EQ(root->Parent(), manager->GetTransform());
    ASSERT_EQ(root->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(root->GetChild(i)->GetGameObject()->ActiveSelf());

    engine::GameObject* first = manager->Get("coins");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    // The instances were parked in child order 0, 1, 2, so the last child comes out first.
    EXPECT_EQ(first, root->GetChild(2)->GetGameObject()) << "the one parked last";
    manager->Get("coins");
    manager->Get("coins");
    // Three instances are out, and the fourth request fails although the pool was made with 10 as
    // its upper number: it does not grow, and one failed request logs two warnings.
    EXPECT_EQ(manager->Get("coins"), nullptr);
    EXPECT_EQ(logged(engine::LogType::Warning),
              (std::vector<std::string>{
                  "No object available & cannot grow pool: coins",
                  "No object available in pool. Consider setting fixedSize to false.: coins"}));

    // The object is moved out of the root and shifted to see what Release undoes. It goes back
    // under the root and is switched off, but its local position stays.
    first->GetTransform()->SetParent(nullptr);
    first->GetTransform()->SetLocalPosition({1, 2, 3});
    manager->Release("coins", first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->Parent(), root);
    EXPECT_EQ(first->GetTransform()->LocalPosition().y, 2) << "local placement kept";
    EXPECT_EQ(manager->Get("coins"), first);
    EXPECT_EQ(pool->AvailableCount(), 0);
}

TEST_F(PoolManagerTest, WrongNamesAreReported) {
    manager->CreatePool("coins", 1, 1, prefab.get());
    EXPECT_EQ(manager->Get("gems"), nullptr);
    EXPECT_EQ(logged(engine::LogType::Error),
              (std::vector<std::string>{"Invalid pool name specified: gems"}));
    manager->Release("gems", prefab.get());
    EXPECT_EQ(logged(engine::LogType::Warning),
              (std::vector<std::string>{"No pool available with name: gems"}));
    auto stray = core::MakeRef<engine::GameObject>("Stray");
    // The pool's name is compared with case: "Coins" is not "coins", so the stray object is
    // refused and stays active.
    manager->GetPool("coins")->ReturnObjectToPool("Coins", stray.get());
    EXPECT_TRUE(stray->ActiveSelf());
    // The failed request for "gems" has logged an error too, so the newest entry is the one
    // checked.
    EXPECT_EQ(logged(engine::LogType::Error).back(), "Trying to add object to incorrect pool coins ");
    EXPECT_THROW(manager->CreatePool("empty", 1, 1, nullptr), core::Exception);
}

TEST_F(PoolManagerTest, AParkedObjectDestroyedMeanwhileIsNotHandedOut) {
    manager->CreatePool("coins", 2, 2, prefab.get());
    engine::Transform* root = manager->PoolRootObject();
    engine::GameObject* survivor = root->GetChild(0)->GetGameObject();
    // Child 1 was parked last and would be the next one out. The pool must pass over it and give
    // child 0, then null once nothing living is left.
    engine::EngineObject::DestroyImmediate(root->GetChild(1)->GetGameObject());
    EXPECT_EQ(manager->Get("coins"), survivor);
    EXPECT_EQ(manager->Get("coins"), nullptr);
}

TEST_F(PoolManagerTest, ASecondPoolOfOneNameReplacesTheFirst) {
    GameObjectPool* first = manager->CreatePool("coins", 2, 2, prefab.get());
    GameObjectPool* second = manager->CreatePool("coins", 1, 1, prefab.get());
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->GetPool("coins"), second);
    // The 2 instances of the replaced pool and the 1 of the new pool make 3 children.
    EXPECT_EQ(manager->PoolRootObject()->ChildCount(), 3) << "the first pool's instances stay under the root";
}

}  // namespace
}  // namespace tarvix::shell::testing
