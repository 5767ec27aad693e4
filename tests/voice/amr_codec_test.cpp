// The AMR codec: the file form, the clamping, the padding, the decoder's two input forms and its
// stop at a cut frame, a round trip and an outside decoder reading our clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "voice/codec/AMRCodec.hpp"

namespace tarvix::voice {
namespace {

// The phase is computed in double for a rate of 8000 samples per second; a peak above 1 is allowed
// and is used to test the clamping.
std::vector<float> sine(int32_t count, float peak, double hertz = 440) {
    std::vector<float> samples(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] =
            peak * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * i / 8000));
    return samples;
}

// The buffer gets the size that EncodedSize asks for and is then cut to the bytes really written.
std::vector<uint8_t> encode(const std::vector<float>& samples) {
    std::vector<uint8_t> out(
        static_cast<size_t>(AMRCodec::EncodedSize(static_cast<int32_t>(samples.size()))));
    out.resize(static_cast<size_t>(AMRCodec::EncodePCMF32(
        samples.data(), static_cast<int32_t>(samples.size()), out.data(), static_cast<int32_t>(out.size()))));
    return out;
}

std::vector<float> decode(const std::vector<uint8_t>& clip) {
    // A frame takes at least one byte and yields 160 samples, so this size suffices for any input,
    // however its bytes split into frames.
    std::vector<float> out(clip.size() * 160);
    out.resize(static_cast<size_t>(AMRCodec::DecodePCMF32(clip.data(), static_cast<int32_t>(clip.size()),
                                                          out.data(), static_cast<int32_t>(out.size()))));
    return out;
}

// This is the mean square, so clips of different lengths compare directly; `count` must not be 0.
double energy(const float* samples, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    return sum / static_cast<double>(count);
}

struct SizeCase {
    int32_t samples;
    int32_t capacity;
    int32_t bytes;  // written
};

class EncodedSizeCaseTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EncodedSizeCaseTest, WritesTheHeaderAndWholeFramesThatFit) {
    const SizeCase c = GetParam();
    std::vector<float> samples = sine(c.samples, 0.5f);
    // Eight guard bytes follow the stated capacity. All bytes after the returned count must keep
    // the fill value, those inside the capacity included, so a frame that does not fit must not be
    // started.
    std::vector<uint8_t> out(static_cast<size_t>(c.capacity) + 8, 0xEE);
    EXPECT_EQ(AMRCodec::EncodePCMF32(samples.data(), c.samples, out.data(), c.capacity), c.bytes);
    if (c.bytes >= 6) {
        EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "#!AMR\n");
    }
    for (size_t i = static_cast<size_t>(c.bytes); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xEE) << "written past " << i;
    for (int32_t frame = 6; frame < c.bytes; frame += 32)
        EXPECT_EQ(out[static_cast<size_t>(frame)], 0x3C) << "12.2 kbit/s";
}

// A frame covers 160 samples in 32 bytes after a 6-byte header. 161 samples need two frames, 6 +
// 64 = 70. 480 samples need 102 bytes, but a capacity of 80 holds only the header and two frames,
// again 70. A capacity of 5 cannot take the header, so nothing is written.
INSTANTIATE_TEST_SUITE_P(Table, EncodedSizeCaseTest,
                         ::testing::Values(SizeCase{40, 64, 38}, SizeCase{160, 160, 38},
                                           SizeCase{161, 161, 70}, SizeCase{0, 64, 6}, SizeCase{480, 80, 70},
                                           SizeCase{480, 5, 0}, SizeCase{8000, 8000, 6 + 50 * 32}));

TEST(AMRCodecTest, ClampsToSixteenBitsAndPadsTheLastFrameWithSilence) {
    std::vector<float> loud = sine(480, 3.0f);
    std::vector<float> clamped = loud;
    for (float& s : clamped) s = std::clamp(s, -1.0f, 1.0f);
    EXPECT_EQ(encode(loud), encode(clamped));
    std::vector<float> withNan = sine(160, 0.5f), zeroed = withNan;
    withNan[7] = std::nanf("");
    zeroed[7] = 0;
    EXPECT_EQ(encode(withNan), encode(zeroed)) << "a sample that is no number counts as silence";
    std::vector<float> part = sine(200, 0.5f), padded = part;
    // 200 samples fill one frame and part of a second; silence up to 320 completes it.
    padded.resize(320, 0.0f);
    EXPECT_EQ(encode(part), encode(padded));
}

TEST(AMRCodecTest, DecodesEitherFormAndStopsAtACutFrameOrAFullOutput) {
    const std::vector<uint8_t> clip = encode(sine(800, 0.5f));  // 5 frames
    ASSERT_EQ(clip.size(), 6u + 5 * 32);
    const std::vector<float> whole = decode(clip);
    EXPECT_EQ(whole.size(), 800u);
    const std::vector<uint8_t> bare(clip.begin() + 6, clip.end());
    EXPECT_EQ(decode(bare), whole) << "without the header";
    // Losing one byte spoils only the last of the five frames, which leaves 4 * 160 = 640 samples.
    const std::vector<uint8_t> cut(clip.begin(), clip.end() - 1);
    EXPECT_EQ(decode(cut).size(), 640u);
    // Room for 330 samples takes two whole frames, 320; a third is not written in part.
    std::vector<float> small(330);
    EXPECT_EQ(AMRCodec::DecodePCMF32(clip.data(), static_cast<int32_t>(clip.size()), small.data(), 330), 320);
    EXPECT_EQ(AMRCodec::DecodePCMF32(clip.data(), 3, small.data(), 330), 0);
}

TEST(AMRCodecTest, ArbitraryBytesDecodeWithoutFault) {
    // The fixed seed makes a failure repeatable. The length may also come out as 0, so empty input
    // is covered.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes(random() % 300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        std::vector<float> out = decode(bytes);
        EXPECT_EQ(out.size() % 160, 0u);
        // The comparison is false for a value that is no number, so this rules those out as well
        // as samples out of range.
        for (float s : out) ASSERT_TRUE(s >= -1.0f && s <= 1.0f);
    }
}

TEST(AMRCodecTest, ARoundTripKeepsTheLengthAndTheEnergy) {
    // 16000 samples are exactly 100 frames, so no padding is added and the lengths can be compared
    // directly.
    const std::vector<float> speech = sine(16000, 0.6f, 300);
    const std::vector<float> back = decode(encode(speech));
    ASSERT_EQ(back.size(), speech.size());
    // The codec's filters settle within the first frames.
    const double before = energy(speech.data() + 800, speech.size() - 800);
    const double after = energy(back.data() + 800, back.size() - 800);
    EXPECT_NEAR(after / before, 1.0, 0.25);
}

TEST(AMRCodecTest, AnOutsideDecoderReadsOurClips) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("tarvix_amr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> clip = encode(sine(8000, 0.5f));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the command reads it.
    std::ofstream(dir / "clip.amr", std::ios::binary)
        .write(reinterpret_cast<const char*>(clip.data()), clip.size());
    const std::string command = "ffmpeg -v error -y -i '" + (dir / "clip.amr").string() +
                                "' -f s16le -ac 1 -ar 8000 '" + (dir / "clip.pcm").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // 8000 samples fill 50 frames without padding, and the raw output has two bytes for each
    // sample.
    EXPECT_EQ(std::filesystem::file_size(dir / "clip.pcm"), 8000u * 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvix::voice
