// The rich-text settings that the boot fills.
#include <gtest/gtest.h>

#include "platform/uikit/ZyfRichTextSettings.hpp"

namespace tarvix::uikit {
namespace {

TEST(RichTextSettings, InitFillsThePoolsOnceAndTheBootSetsTheRest) {
    // The settings are static, so the test starts and ends with a Reset to stay independent of its
    // neighbours.
    ZyfRichTextSettings::Reset();
    EXPECT_FALSE(ZyfRichTextSettings::IsInited());
    EXPECT_TRUE(ZyfRichTextSettings::editorMode);
    ZyfRichTextSettings::Init();
    // Asks for pools of 1, yet the sizes below stay 5, 20, 5 and 5: the first Init wins.
    ZyfRichTextSettings::Init({1, 1, 1, 1});
    const ZyfRichTextSettings::PoolSizes pools = ZyfRichTextSettings::Pools();
    EXPECT_EQ(pools.lines, 5);
    EXPECT_EQ(pools.characters, 20);
    EXPECT_EQ(pools.assets, 5);
    EXPECT_EQ(pools.links, 5);
    ZyfRichTextSettings::Reset();
}

}  // namespace
}  // namespace tarvix::uikit
