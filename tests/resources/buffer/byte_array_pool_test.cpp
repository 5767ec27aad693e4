// ByteArrayPool: best fit, uncached sizes, the submit step and the trim order.
#include <gtest/gtest.h>

#include <vector>

#include "resources/buffer/ByteArrayPool.hpp"

namespace tarvix::resources {
namespace {

// A pool whose slots hold arrays of the given lengths, in slot order.
void cache(ByteArrayPool& pool, const std::vector<int32_t>& lengths) {
    std::vector<ByteArrayRef> out;
    for (int32_t length : lengths) out.push_back(pool.Get(length));
    // SubmitFree walks the returns from the last and pops the empty-slot stack: each array goes
    // back to the slot it was made for.
    for (auto& bytes : out) pool.Put(bytes);
    pool.SubmitFree();
}

TEST(ByteArrayPool, GetPicksTheBestFit) {
    struct Case {
        std::vector<int32_t> cached;
        int32_t request, length;
    };
    for (const Case& c : {Case{{160, 140, 120}, 100, 128}, Case{{200, 300}, 100, 224}, Case{{}, 100, 128},
                          Case{{64}, 100, 128}, Case{{0}, 0, 0}}) {
        ByteArrayPool pool;
        cache(pool, c.cached);
        const int32_t slots = pool.SlotCount();
        EXPECT_EQ(pool.Get(c.request)->Length(), c.length) << c.request;
        EXPECT_LE(pool.SlotCount(), slots + 1);
    }
}

TEST(ByteArrayPool, TheFirstCloseFitFromTheTopWins) {
    ByteArrayPool pool;
    cache(pool, {120, 110, 200});  // lengths rounded: 128, 128, 224
    auto first = pool.Get(100);
    auto second = pool.Get(100);
    EXPECT_EQ(first->Length(), 128);
    EXPECT_EQ(second->Length(), 128);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(pool.Get(100)->Length(), 224);
    EXPECT_EQ(pool.SlotCount(), 3);
}

TEST(ByteArrayPool, LargeArraysAreNeverPooled) {
    struct Case {
        int32_t request, length;
    };
    // 481..511 round up to the limit: decided on the rounded size, so no slot is made for them.
    for (const Case& c : {Case{512, 512}, Case{4000, 4000}, Case{500, 512}, Case{481, 512}}) {
        ByteArrayPool pool;
        auto bytes = pool.Get(c.request);
        EXPECT_EQ(bytes->Length(), c.length);
        EXPECT_EQ(pool.SlotCount(), 0);
        pool.Put(bytes);
        pool.SubmitFree();
        EXPECT_EQ(pool.CachedBytes(), 0);
    }
}

TEST(ByteArrayPool, ReturnedArraysWaitForTheSubmit) {
    ByteArrayPool pool;
    auto bytes = pool.Get(64);
    pool.Put(bytes);
    EXPECT_NE(pool.Get(64).get(), bytes.get());
    pool.SubmitFree();
    EXPECT_EQ(pool.Get(64).get(), bytes.get());
}

TEST(ByteArrayPool, ManyRoundsReuseTheSameSlots) {
    ByteArrayPool pool;
    for (int round = 0; round < 100; ++round) {
        std::vector<ByteArrayRef> out;
        for (int32_t size : {10, 100, 300, 480}) out.push_back(pool.Get(size));
        for (auto& bytes : out) pool.Put(bytes);
        pool.SubmitFree();
    }
    EXPECT_EQ(pool.SlotCount(), 4);
}

TEST(ByteArrayPool, AStrayReturnIsDroppedWithoutHarm) {
    ByteArrayPool pool;
    pool.Put(core::MakeRef<ByteArrayData>(64));  // never handed out: no empty slot waits for it
    pool.SubmitFree();
    EXPECT_EQ(pool.SlotCount(), 0);
    EXPECT_EQ(pool.CachedBytes(), 0);
}

TEST(ByteArrayPool, TrimEmptiesTheLowestSlotsFirst) {
    ByteArrayPool pool;
    std::vector<int32_t> lengths(3200, 480);  // 1.5 MiB cached in slots 0..3199
    lengths[0] = 448;                         // the one close fit for 440, in the lowest slot
    cache(pool, lengths);                     // the first submit trims at once
    const int64_t kept = pool.CachedBytes();
    EXPECT_LE(kept, ByteArrayPool::MaxCachedBytes);
    EXPECT_GT(kept, ByteArrayPool::MaxCachedBytes - 480);
    EXPECT_EQ(pool.Get(440)->Length(), 480);  // slot 0 went first
    EXPECT_EQ(pool.SlotCount(), 3200);
}

TEST(ByteArrayPool, ExactlyTheLimitStays) {
    ByteArrayPool pool;
    std::vector<int32_t> lengths(4096, 256);  // exactly 1 MiB
    cache(pool, lengths);
    pool.FreeCacheMemorys();
    EXPECT_EQ(pool.CachedBytes(), ByteArrayPool::MaxCachedBytes);
}

}  // namespace
}  // namespace tarvix::resources
