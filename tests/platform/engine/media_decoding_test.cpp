// Outside media: valid Ogg Vorbis, PNG and JPEG files decode to what they hold; damaged ones, from a
// file or inside a bundle, fail with a format error and nothing worse.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Exception.hpp"
#include "platform/engine/assets/AudioClip.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"
#include "services_fixture.hpp"
#include "support/MediaSamples.hpp"

namespace tarvix::engine::test {
namespace {

using MediaTest = ServicesTest;

// Interleaved sine samples of amplitude 0.5: frame i of channel c sits at i * channels + c. Each
// channel has its own pitch, so swapped or mixed channels would not match. In stereo, frame 3 of
// channel 1 is element 7, 0.5 * sin(0.05 * 2 * 3).
std::vector<float> Tone(int channels, int frames) {
    std::vector<float> samples(static_cast<size_t>(channels) * frames);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = 0.5f * std::sin(0.05f * (c + 1) * i);
    }
    return samples;
}

TEST_F(MediaTest, OggVorbisDecodesItsLengthChannelsFrequencyAndSamples) {
    struct Case {
        int channels, frequency, frames;
    };
    for (const Case& c : {Case{1, 11025, 600}, Case{2, 44100, 5000}}) {
        std::vector<float> tone = Tone(c.channels, c.frames);
        auto clip = AudioClip::FromOggVorbis(EncodeOggVorbis(c.channels, c.frequency, tone), "tone");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        // An ASSERT rather than an EXPECT, since the loop below indexes the decoded data by the
        // length of the tone and could run past a shorter clip.
        ASSERT_EQ(clip->Samples(), c.frames);
        // Vorbis is lossy, so single samples may differ; the mean absolute error must stay below
        // 0.02, or 4 % of the amplitude.
        double error = 0;
        for (size_t i = 0; i < tone.size(); ++i) error += std::abs(clip->Data()[i] - tone[i]);
        EXPECT_LT(error / static_cast<double>(tone.size()), 0.02) << c.channels << " channels";
    }
}

std::vector<uint8_t> ReadSample(const char* name) {
    std::ifstream in(std::string(TARVIX_SOURCE_DIR) + "/tests/platform/engine/media/" + name,
                     std::ios::binary);
    // A file that is not found yields no bytes, which would fail to decode just as a damaged one
    // does. This check keeps a missing sample from passing as the expected failure.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files that once broke the decoders: a header asking for a negative allocation, a stream whose
// set-up fails half-way, a JPEG table with more codes than it has room for.
const char* const kDamagedAudio[] = {"negative-allocation.ogg", "unopenable.ogg"};
const char* const kDamagedImages[] = {"huffman-table-overrun.jpg"};

// Audio must fail with the Format kind and the decoder's own message prefix, so an exception from
// elsewhere does not count. Images are tried through both ways in: LoadImage returns false, Decode
// throws.
TEST_F(MediaTest, DamagedFilesFailWithAFormatError) {
    for (const char* name : kDamagedAudio) {
        try {
            AudioClip::FromOggVorbis(ReadSample(name));
            ADD_FAILURE() << name << " decoded";
        } catch (const core::Exception& failure) {
            EXPECT_EQ(failure.Kind(), core::ExceptionKind::Format) << name;
            EXPECT_THAT(failure.Message(), ::testing::StartsWith("the audio did not decode: ")) << name;
        }
    }
    for (const char* name : kDamagedImages) {
        EXPECT_FALSE(core::MakeRef<Texture2D>(1, 1)->LoadImage(ReadSample(name))) << name;
        EXPECT_THROW(Texture2D::Decode(ReadSample(name)), core::Exception) << name;
    }
}

// Every cut of a valid file either decodes or fails with a format error.
TEST_F(MediaTest, CutFilesDecodeOrFailCleanly) {
    std::vector<uint8_t> pixels(6 * 5 * 4, 90);
    for (const std::vector<uint8_t>& image : {EncodePng(6, 5, pixels), EncodeJpeg(6, 5, pixels)}) {
        // Runs from no bytes to one short of the whole file.
        for (size_t size = 0; size < image.size(); ++size) {
            std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
            // The result is ignored on purpose: a cut near the end may still decode. What counts
            // is that LoadImage returns without throwing.
            core::MakeRef<Texture2D>(1, 1)->LoadImage(cut);
        }
    }
    std::vector<uint8_t> ogg = EncodeOggVorbis(1, 8000, Tone(1, 800));
    // Tries every seventh length only. A cut that decodes must give at least one sample, and one
    // that does not must fail with the Format kind.
    for (size_t size = 0; size < ogg.size(); size += 7) {
        std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            EXPECT_GT(AudioClip::FromOggVorbis(cut)->Samples(), 0);
        } catch (const core::Exception& failure) {
            EXPECT_EQ(failure.Kind(), core::ExceptionKind::Format);
        }
    }
}

// Three damaged entries and one good one share a bundle. The bundle opens, each damaged asset
// loads as null and logs one error, three in all, and the good tone still loads, so one bad entry
// does not spoil its neighbours.
TEST_F(MediaTest, DamagedMediaInsideABundleLeaveTheAssetOutWithAnError) {
    BundleWriter writer;
    writer.Add("crash", AssetKind::AudioClip, ReadSample("negative-allocation.ogg"));
    writer.Add("leak", AssetKind::AudioClip, ReadSample("unopenable.ogg"));
    writer.Add("overrun", AssetKind::Texture, ReadSample("huffman-table-overrun.jpg"));
    writer.Add("tone", AssetKind::AudioClip, EncodeOggVorbis(1, 8000, Tone(1, 400)));
    LogRecorder log;
    core::Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish(), "media");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LoadAsset("crash", AssetKind::AudioClip), nullptr);
    EXPECT_EQ(bundle->LoadAsset("leak", AssetKind::AudioClip), nullptr);
    EXPECT_EQ(bundle->LoadAsset("overrun", AssetKind::Texture), nullptr);
    EXPECT_NE(bundle->LoadAsset("tone", AssetKind::AudioClip), nullptr);
    EXPECT_EQ(log.Texts(LogType::Error).size(), 3u);
    // Destroys the loaded tone together with the bundle.
    bundle->Unload(true);
}

}  // namespace
}  // namespace tarvix::engine::test
