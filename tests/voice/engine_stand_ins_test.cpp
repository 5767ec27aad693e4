// The engine pieces the voice messages stand on: the microphone's ring and sources, clip samples,
// GUIDs and the wrapping tick counter.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Exception.hpp"
#include "platform/engine/Guid.hpp"
#include "voice_fixture.hpp"
#include "wav_file.hpp"

namespace tarvix::voice {
namespace {

using EngineStandInsTest = testing::VoiceFixture;

TEST_F(EngineStandInsTest, TheMicrophoneAdvancesWithRealTimeAndWrapsInItsLoopingClip) {
    // The source repeats every 1000 samples, so a value in the clip tells which sample was written
    // there.
    engine::Microphone::SetSource([](int64_t index) { return static_cast<float>(index % 1000) / 1000.0f; });
    core::Ref<engine::AudioClip> clip = engine::Microphone::Start("", true, 1, 8000);
    EXPECT_EQ(clip->Samples(), 8000);
    EXPECT_EQ(engine::Microphone::GetPosition(""), 0);
    tick(1, 0.5);
    EXPECT_EQ(engine::Microphone::GetPosition(""), 4000);
    // Another 6000 samples make 10000 in all. The ring holds 8000, so the position is 2000 and the
    // first 2000 slots belong to the second pass.
    tick(1, 0.75);
    EXPECT_EQ(engine::Microphone::GetPosition(""), 2000);
    EXPECT_FLOAT_EQ(clip->Data()[1999], 0.999f) << "sample 9999 wrapped to 1999";
    EXPECT_FLOAT_EQ(clip->Data()[2000], 0.0f) << "sample 2000 of the first pass";
    engine::Microphone::End("");
    EXPECT_FALSE(engine::Microphone::IsRecording(""));
    EXPECT_EQ(engine::Microphone::GetPosition(""), 0);
    core::Ref<engine::AudioClip> once = engine::Microphone::Start("", false, 1, 8000);
    // Three seconds would be 24000 samples, but recording ends with the 8000 that the clip holds.
    tick(1, 3.0);
    EXPECT_EQ(engine::Microphone::GetPosition(""), 8000) << "a clip that does not loop stops at its end";
    EXPECT_THROW(engine::Microphone::Start("", true, 0, 8000), core::Exception);
}

struct WavCase {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    bool accepted;
};

class MicrophoneWavCaseTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(MicrophoneWavCaseTest, ReadsSixteenBitMonoEightKilohertzOnly) {
    const WavCase c = GetParam();
    const std::vector<uint8_t> data(64, 0x10);
    const std::vector<uint8_t> wav = testing::wavFile(c.channels, c.rate, c.bits, data);
    if (!c.accepted) {
        EXPECT_THROW(engine::Microphone::FromWav(wav), core::Exception);
        return;
    }
    engine::Microphone::Source source = engine::Microphone::FromWav(wav);
    // Two bytes of 0x10 form the sample 0x1010 = 4112, and 4112 / 32768 is about 0.1255. The 64
    // data bytes hold 32 samples, so index 32 is the first one past the end.
    EXPECT_FLOAT_EQ(source(0), static_cast<float>(0x1010) / 32768.0f);
    EXPECT_EQ(source(32), 0.0f) << "silence after the file";
}

// Each refused case changes a single field of the accepted format, so each check is tested by
// itself.
INSTANTIATE_TEST_SUITE_P(Table, MicrophoneWavCaseTest,
                         ::testing::Values(WavCase{1, 8000, 16, true}, WavCase{2, 8000, 16, false},
                                           WavCase{1, 16000, 16, false}, WavCase{1, 8000, 8, false},
                                           WavCase{1, 8000, 32, false}));

TEST(AudioClipSamplesTest, ReadsAndWritesInsideTheClipOnly) {
    auto clip = core::MakeRef<engine::AudioClip>("c", 4, 2, 8000);
    const float values[] = {1, 2, 3, 4};
    // Offsets count sample frames, not single values: with two channels, four values at offset 2
    // fill the frames 2 and 3. Reading six values from frame 1 therefore starts with two zeros.
    EXPECT_TRUE(clip->SetData(values, 2));
    float out[6] = {};
    EXPECT_TRUE(clip->GetData(out, 1));
    EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(clip->SetData(values, 3)) << "past the end";
    EXPECT_FALSE(clip->GetData(out, -1));
    // Six values are three frames, but only two remain from offset 2, so the read is refused.
    EXPECT_FALSE(clip->GetData(std::span<float>(out, 6), 2));
}

TEST(GuidTest, NewIdentifiersAreVersionFourInTheirTextForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = engine::Guid::NewGuid();
        ASSERT_TRUE(engine::Guid::IsGuidText(id)) << id;
        // In the text form, index 14 holds the version digit and index 19 the variant, which can
        // only be 8, 9, a or b.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
        EXPECT_EQ(id.find_first_of("ABCDEF"), std::string::npos);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(EngineStandInsTest, TheTickCounterWrapsAndElapsedCountsAcrossTheWrap) {
    // The counter starts 100 ms below the largest value, so half a second carries it into the
    // negative range. The difference still comes out as 500, and as -500 with the arguments
    // swapped.
    engine::SystemTicks::SetTickCountOrigin(INT32_MAX - 100);
    const int32_t before = engine::SystemTicks::TickCount();
    tick(1, 0.5);
    const int32_t after = engine::SystemTicks::TickCount();
    EXPECT_LT(after, 0) << "wrapped";
    EXPECT_EQ(engine::SystemTicks::Elapsed(after, before), 500);
    EXPECT_EQ(engine::SystemTicks::Elapsed(before, after), -500);
}

}  // namespace
}  // namespace tarvix::voice
