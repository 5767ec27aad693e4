// The recorder's buffer pools: first fit from the oldest entry, or the oldest dropped for a new one.
#include <gtest/gtest.h>

#include "voice/recorder/BufferPool.hpp"

namespace tarvix::voice {
namespace {

struct PoolCase {
    std::vector<size_t> held;  // oldest first
    size_t wanted;
    size_t got;                // length of the buffer taken
    std::vector<size_t> left;  // the pool afterwards
};

class BufferPoolCaseTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(BufferPoolCaseTest, TakesTheFirstFitOrDropsTheOldest) {
    const PoolCase c = GetParam();
    BufferPool<float> pool;
    for (size_t length : c.held) pool.Free(std::vector<float>(length));
    EXPECT_EQ(pool.Alloc(c.wanted).size(), c.got);
    EXPECT_EQ(pool.Lengths(), c.left);
}

INSTANTIATE_TEST_SUITE_P(Table, BufferPoolCaseTest,
                         ::testing::Values(PoolCase{{300, 800}, 500, 800, {300}},
                                           PoolCase{{300}, 500, 500, {}}, PoolCase{{}, 500, 500, {}},
                                           PoolCase{{900, 600}, 500, 900, {600}},
                                           PoolCase{{100, 200, 700}, 500, 700, {100, 200}},
                                           PoolCase{{100, 200}, 500, 500, {200}}));

TEST(BufferPoolTest, AReturnedBufferIsTheNewestAndIsReusedAsItIs) {
    BufferPool<uint8_t> pool;
    std::vector<uint8_t> taken = pool.Alloc(64);
    const uint8_t* storage = taken.data();
    pool.Free(std::vector<uint8_t>(32));
    pool.Free(std::move(taken));
    EXPECT_EQ(pool.Lengths(), (std::vector<size_t>{32, 64}));
    EXPECT_EQ(pool.Alloc(40).data(), storage);
}

}  // namespace
}  // namespace tarvix::voice
