// Reference counting and weak references: release, expiry, no resurrection across threads.
#include "platform/core/Object.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Type.hpp"

namespace tarvix::core {
namespace {

// Counts its own destructions, so a test sees exactly when the last release happened.
class Tracked : public Object {
public:
    explicit Tracked(std::atomic<int>& deaths) : m_deaths(deaths) {}
    ~Tracked() override { m_deaths.fetch_add(1); }

private:
    std::atomic<int>& m_deaths;
};

TEST(Object, LastReleaseDeletesAndWeakLockThenFails) {
    std::atomic<int> deaths{0};
    Ref<Tracked> strong = MakeRef<Tracked>(deaths);
    WeakRef<Tracked> weak(strong);
    Ref<Tracked> copy = strong;
    EXPECT_EQ(strong->RefCount(), 2);
    EXPECT_EQ(weak.Lock(), strong);
    strong = nullptr;
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(weak.Expired());
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(weak.Expired());
    EXPECT_EQ(weak.Lock(), nullptr);
    WeakRef<Tracked> copied = weak;  // a copy of an expired reference stays expired
    EXPECT_EQ(copied.Lock(), nullptr);
}

// A class may have members named AddRef and Release of its own (a pool's release, say): holding it
// through references still counts through the object's own count.
class WithOwnRelease : public Tracked {
public:
    using Tracked::Tracked;
    void AddRef() { ++ownAddRefs; }
    void Release() { ++ownReleases; }
    int ownAddRefs = 0;
    int ownReleases = 0;
};

TEST(Object, ReferencesCountThroughTheObjectEvenWhenAClassHasItsOwnRelease) {
    std::atomic<int> deaths{0};
    Ref<WithOwnRelease> strong = MakeRef<WithOwnRelease>(deaths);
    {
        Ref<WithOwnRelease> copy = strong;
        EXPECT_EQ(strong->RefCount(), 2);
    }
    EXPECT_EQ(strong->RefCount(), 1);
    EXPECT_EQ(strong->ownAddRefs, 0);
    EXPECT_EQ(strong->ownReleases, 0);
    strong = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Object, DefaultsAreIdentityBased) {
    Ref<Object> a = MakeRef<Object>();
    Ref<Object> b = MakeRef<Object>();
    EXPECT_TRUE(a->Equals(a.get()));
    EXPECT_FALSE(a->Equals(b.get()));
    EXPECT_EQ(a->GetHashCode(), a->GetHashCode());
    EXPECT_EQ(a->ToString(), "System.Object");
    EXPECT_EQ(&a->GetType(), &Object::StaticType());
}

// Many threads race to lock while the owner drops the last strong reference: every lock either
// gets a live object (keeping it alive until it lets go) or null, and the object dies exactly once.
TEST(Object, ConcurrentLockAndFinalReleaseNeverResurrect) {
    constexpr int kRounds = 200;
    constexpr int kThreads = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> deaths{0};
        Ref<Tracked> owner = MakeRef<Tracked>(deaths);
        WeakRef<Tracked> weak(owner);
        std::atomic<bool> go{false};
        std::vector<std::thread> lockers;
        for (int t = 0; t < kThreads; ++t) {
            lockers.emplace_back([&] {
                while (!go.load()) {
                }
                for (int i = 0; i < 50; ++i) {
                    if (Ref<Tracked> locked = weak.Lock()) {
                        EXPECT_EQ(deaths.load(), 0);
                    }
                }
            });
        }
        go.store(true);
        owner = nullptr;
        for (std::thread& locker : lockers) locker.join();
        EXPECT_EQ(deaths.load(), 1);
        EXPECT_EQ(weak.Lock(), nullptr);
    }
}

TEST(Object, WeakReferenceToAnUnheldObjectExpiresWhenItIsDestroyed) {
    std::atomic<int> deaths{0};
    WeakRef<Tracked> weak;
    {
        Tracked local(deaths);
        weak = WeakRef<Tracked>(&local);
    }
    EXPECT_TRUE(weak.Expired());
    EXPECT_EQ(weak.Lock(), nullptr);
}

}  // namespace
}  // namespace tarvix::core
