// The recorder: the microphone's ring, the auto-stop, the raise in volume, the worker's tasks and
// their completions in queue order, and the join at disposal.
#include "voice/recorder/Speecher.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Microphone.hpp"
#include "voice/codec/AMRCodec.hpp"
#include "voice_fixture.hpp"

namespace tarvix::voice {
namespace {

// The tests drive a Speecher by hand: record advances the clock, the frame loop and the recorder
// together, while settle only calls Update and sleeps so that the worker can finish. Results come
// back through the two callbacks set in SetUp, which append to recorded and decoded. Expected
// clips are built with the same codec and volume step that the recorder uses, so they can be
// compared byte for byte. The microphone delivers 8000 samples a second, which turns times into
// sample counts throughout.
struct Recorded {
    std::vector<uint8_t> buffer;  // as handed over (its whole length)
    // Bytes of the buffer that hold the clip; the buffer may be longer, as with 38 bytes used out
    // of 64.
    int32_t count = 0;
    float seconds = 0;
};

class SpeecherTest : public testing::VoiceFixture {
protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        recorder = std::make_unique<Speecher>();
        // Both callbacks capture the fixture, so the recorder must not outlive it.
        recorder->RecordComplete = [this](const std::vector<uint8_t>& amr, int32_t count, float seconds) {
            recorded.push_back({amr, count, seconds});
        };
        recorder->DecodeComplete = [this](core::Object* ident, core::Ref<engine::AudioClip> clip) {
            decoded.emplace_back(ident, std::move(clip));
        };
    }
    void TearDown() override {
        // The recorder goes first, while the lists its callbacks write to still exist. Left to
        // member destruction it would go last, since it is declared before them.
        recorder.reset();
        VoiceFixture::TearDown();
    }
    // Frames of `seconds` each, stepping the recorder.
    void record(int frames, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: the clock moves, the frame loop takes up the new time, and only
            // then does the recorder look at what the microphone has gathered.
            stepped.clock->Advance(seconds);
            engine::FrameLoop::Step();
            recorder->Update();
        }
    }
    // Waits in real time for at least five seconds before giving up, without advancing the engine
    // clock, so a wait adds no samples. If the condition already holds, Update is not called.
    bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            recorder->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::unique_ptr<Speecher> recorder;
    std::vector<Recorded> recorded;
    // The object is a bare pointer, good for comparing identity; a test that compares it keeps its
    // own Ref to the object.
    std::vector<std::pair<core::Object*, core::Ref<engine::AudioClip>>> decoded;
};

TEST_F(SpeecherTest, TenSecondsStopByThemselvesAtEightyThousandSamples) {
    engine::Microphone::SetSource(engine::Microphone::Sine(440, 0.5f));
    recorder->StartVoiceRecording(10);
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_EQ(engine::Microphone::PermissionRequests(), 1);
    // After 639 frames the recording stands at 9.98 s, and the 640th completes the ten seconds.
    record(639);
    EXPECT_TRUE(recorder->IsRecording()) << "9.98 s";
    record(1);
    EXPECT_FALSE(recorder->IsRecording());
    ASSERT_TRUE(settle([&] { return !recorded.empty(); }));
    EXPECT_GE(recorded[0].seconds, 10.0f);
    EXPECT_LT(recorded[0].seconds, 10.05f);
    // The reported time may run slightly past ten seconds, but the clip must hold exactly 10 *
    // 8000 = 80000 samples.
    EXPECT_EQ(recorded[0].count, AMRCodec::EncodedSize(80000));
}

TEST_F(SpeecherTest, AfterALongPauseTheLastMaximumIsKeptInTimeOrder) {
    // The value depends on the sample's absolute index, so samples taken from the wrong place or
    // in the wrong order would change the encoded bytes.
    auto ramp = [](int64_t index) { return static_cast<float>(std::sin(index * 0.01) * 0.4); };
    engine::Microphone::SetSource(ramp);
    recorder->StartVoiceRecording(1);
    record(1, 2.5);  // the 2-second ring wrapped before the next frame
    ASSERT_TRUE(settle([&] { return !recorded.empty(); }));
    EXPECT_EQ(recorded[0].seconds, 1.0f);
    std::vector<float> expected(8000);
    // 2.5 s are 20000 samples, and the ring holds 16000. The last second is samples 12000 to
    // 19999, which lie at ring positions 12000 to 15999 and then 0 to 3999, so the recorder has to
    // join two pieces in that order.
    for (int64_t i = 0; i < 8000; ++i) expected[static_cast<size_t>(i)] = ramp(20000 - 8000 + i);
    Speecher::IncreaseVolume(expected);
    std::vector<uint8_t> clip(static_cast<size_t>(AMRCodec::EncodedSize(8000)));
    AMRCodec::EncodePCMF32(expected.data(), 8000, clip.data(), static_cast<int32_t>(clip.size()));
    ASSERT_EQ(recorded[0].count, static_cast<int32_t>(clip.size()));
    // Only the clip's own length is compared, because the recorder's buffer may be longer.
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), recorded[0].buffer.begin()));
}

TEST_F(SpeecherTest, ACancelledRecordingQueuesNothing) {
    recorder->StartVoiceRecording(5);
    record(30);
    recorder->EndVoiceRecording(true);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(engine::Microphone::IsRecording(""));
    // Gives the worker time to finish a task, had one been queued, and the frames after it give a
    // completion the chance to arrive; without both the empty list would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    record(3);
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(recorder->FloatBuffers().Lengths().empty()) << "no sample buffer was taken";
}

TEST_F(SpeecherTest, FortySamplesAreEncodedIntoASixtyFourByteBuffer) {
    recorder->StartVoiceRecording(10);
    record(1, 40.0 / 8000);
    recorder->EndVoiceRecording(false);
    ASSERT_TRUE(settle([&] { return !recorded.empty(); }));
    EXPECT_EQ(recorded[0].buffer.size(), 64u);
    // Forty samples do not fill a 160-sample frame but still cost a whole one: 6 bytes of header
    // and one 32-byte frame make 38.
    EXPECT_EQ(recorded[0].count, 38);
    EXPECT_EQ(recorded[0].seconds, 40.0f / 8000);
}

struct VolumeCase {
    std::vector<float> samples;
    std::vector<float> raised;
};

class VolumeCaseTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeCaseTest, QuietRecordingsReachFullScale) {
    // A copy, because IncreaseVolume changes the samples in place and the parameter is const.
    VolumeCase c = GetParam();
    Speecher::IncreaseVolume(c.samples);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(c.raised[i]))
            EXPECT_TRUE(std::isnan(c.samples[i]));
        else
            EXPECT_FLOAT_EQ(c.samples[i], c.raised[i]) << i;
    }
}

// The gain is one over the largest magnitude: a peak of 0.5 doubles both samples and keeps their
// signs. A peak of 0.8 is still raised, while 0.9 is left alone. Silence stays zero, with no
// division by a zero peak, and a NaN is passed over when the peak is sought, so 0.25 beside it is
// multiplied by 4.
INSTANTIATE_TEST_SUITE_P(Table, VolumeCaseTest,
                         ::testing::Values(VolumeCase{{0.25f, -0.5f}, {0.5f, -1.0f}},
                                           VolumeCase{{0.9f, -0.3f}, {0.9f, -0.3f}},
                                           VolumeCase{{0.0f, 0.0f}, {0.0f, 0.0f}},
                                           VolumeCase{{NAN, 0.25f}, {NAN, 1.0f}},
                                           VolumeCase{{0.8f}, {1.0f}}));

TEST_F(SpeecherTest, AHundredByteClipDecodesIntoABufferOfSixteenThousandSamples) {
    std::vector<float> samples(480, 0.3f);
    std::vector<uint8_t> clip(102);
    // 480 samples are three frames: 6 + 3 * 32 = 102 bytes.
    ASSERT_EQ(AMRCodec::EncodePCMF32(samples.data(), 480, clip.data(), 102), 102);
    clip.resize(100);  // the last frame cut short
    auto ident = core::MakeRef<core::Object>();
    recorder->AsyncDecodeVoice(ident, clip, 100);
    ASSERT_TRUE(settle([&] { return !decoded.empty(); }));
    EXPECT_EQ(decoded[0].first, ident.get());
    std::vector<float> direct(16000);
    const int32_t count = AMRCodec::DecodePCMF32(clip.data(), 100, direct.data(), 16000);
    // The cut leaves two whole frames and 30 bytes of the third; the incomplete frame is dropped,
    // so 2 * 160 = 320 samples remain.
    EXPECT_EQ(count, 320);
    EXPECT_EQ(decoded[0].second->Samples(), count);
    EXPECT_EQ(decoded[0].second->Name(), "@SpeechVoice");
    EXPECT_EQ(decoded[0].second->Frequency(), 8000);
    ASSERT_EQ(recorder->FloatBuffers().Lengths().size(), 1u);
    EXPECT_GE(recorder->FloatBuffers().Lengths()[0], 16000u);
}

TEST_F(SpeecherTest, DecodesQueuedInOneFrameCompleteInQueueOrderAndAnEmptyOneDeliversNothing) {
    std::vector<float> samples(320, 0.3f);
    std::vector<uint8_t> clip(200);
    clip.resize(static_cast<size_t>(AMRCodec::EncodePCMF32(samples.data(), 320, clip.data(), 200)));
    auto first = core::MakeRef<core::Object>(), empty = core::MakeRef<core::Object>(),
         second = core::MakeRef<core::Object>();
    // A bare file header with no frame after it: the direct decode answers null and the queued one
    // makes no callback.
    const std::vector<uint8_t> noFrames = {'#', '!', 'A', 'M', 'R', '\n'};
    recorder->AsyncDecodeVoice(first, clip, static_cast<int32_t>(clip.size()));
    recorder->AsyncDecodeVoice(empty, noFrames, 6);
    recorder->AsyncDecodeVoice(second, clip, static_cast<int32_t>(clip.size()));
    // Since completions keep queue order, the second arrival means the empty clip's turn has
    // passed; had it delivered anything, it would sit at index 1 and fail the check below.
    ASSERT_TRUE(settle([&] { return decoded.size() == 2; }));
    EXPECT_EQ(decoded[0].first, first.get());
    EXPECT_EQ(decoded[1].first, second.get());
    EXPECT_EQ(recorder->DecodeVoice(noFrames, 6), nullptr);
    EXPECT_EQ(recorder->DecodeVoice(clip, static_cast<int32_t>(clip.size()))->Samples(), 320);
}

TEST_F(SpeecherTest, DisposingWaitsForTheWorkerWithWorkStillQueued) {
    std::vector<float> samples(8000 * 5, 0.3f);
    std::vector<uint8_t> clip(static_cast<size_t>(AMRCodec::EncodedSize(40000)));
    AMRCodec::EncodePCMF32(samples.data(), 40000, clip.data(), static_cast<int32_t>(clip.size()));
    for (int i = 0; i < 4; ++i)
        recorder->AsyncDecodeVoice(core::MakeRef<core::Object>(), clip, static_cast<int32_t>(clip.size()));
    recorder->Dispose();
    // An Update after disposal must be harmless, since the owner's frame may still call it.
    recorder->Update();
    recorder.reset();  // a second join would terminate the process
    SUCCEED();
}

}  // namespace
}  // namespace tarvix::voice
