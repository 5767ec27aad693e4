// The voice codec path on a 60 s clip: the recorder's encode step (pooled buffers, the raise in
// volume, AMRCodec) and its decode step (pooled buffer, AMRCodec), each timed alternately with the
// same work written directly against opencore-amrnb. Reports each as a multiple of real time, the
// ratio to the direct form and the heap allocations per clip after the warm-up round.
#include <benchmark/benchmark.h>
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "CountedAllocations.hpp"
#include "voice/codec/AMRCodec.hpp"
#include "voice/recorder/BufferPool.hpp"
#include "voice/recorder/Speecher.hpp"

namespace {

using tarvix::voice::AMRCodec;
using tarvix::voice::BufferPool;
using tarvix::voice::Speecher;

// 480,000 samples, one minute at 8,000 a second. At 160 samples a frame that is exactly 3,000
// frames, so the last one needs no padding.
constexpr int32_t kSamples = 60 * 8000;

// The samples are built on the first call and shared afterwards. For encoding, that call falls in
// the warm-up round, so the sines are not timed.
const std::vector<float>& Speech() {
    static const std::vector<float> samples = [] {
        std::vector<float> s(kSamples);
        for (int32_t i = 0; i < kSamples; ++i)
            s[static_cast<size_t>(i)] = 0.3f * static_cast<float>(std::sin(i * 0.07) * std::sin(i * 0.0011));
        return s;
    }();
    return samples;
}

// Encoded once with AMRCodec, so both decoders read the same bytes. BM_DecodeSixtySeconds calls it
// before Compare, which keeps the encoding out of the measurement.
const std::vector<uint8_t>& Clip() {
    static const std::vector<uint8_t> clip = [] {
        std::vector<uint8_t> c(static_cast<size_t>(AMRCodec::EncodedSize(kSamples)));
        AMRCodec::EncodePCMF32(Speech().data(), kSamples, c.data(), static_cast<int32_t>(c.size()));
        return c;
    }();
    return clip;
}

// Clamping first keeps the result within int16_t: 1.5 would otherwise scale to about 49,150, while
// clamped it gives 32,767.
int16_t ToPcm(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// The direct forms: one coder state, 160 samples a frame.
void EncodeDirect(const std::vector<float>& samples, std::vector<uint8_t>& out) {
    // The 0 turns discontinuous transmission off, so silence is coded as full frames too. At MR122
    // each takes 32 bytes; with the six header bytes, 3,000 frames come to 96,006 bytes, which
    // `out` must have room for.
    void* encoder = Encoder_Interface_init(0);
    std::memcpy(out.data(), "#!AMR\n", 6);
    size_t at = 6;
    int16_t frame[160];
    for (size_t i = 0; i < samples.size(); i += 160) {
        for (size_t j = 0; j < 160; ++j) frame[j] = i + j < samples.size() ? ToPcm(samples[i + j]) : 0;
        at += static_cast<size_t>(Encoder_Interface_Encode(encoder, MR122, frame, out.data() + at, 0));
    }
    Encoder_Interface_exit(encoder);
}

// Starts past the six header bytes and steps by the 32 bytes of an MR122 frame, so clips in other
// modes do not fit this loop. An incomplete tail is left unread. `out` needs 160 floats for each
// whole frame.
void DecodeDirect(const std::vector<uint8_t>& clip, std::vector<float>& out) {
    void* decoder = Decoder_Interface_init();
    int16_t frame[160];
    size_t written = 0;
    for (size_t at = 6; at + 32 <= clip.size(); at += 32, written += 160) {
        Decoder_Interface_Decode(decoder, clip.data() + at, frame, 0);
        for (size_t j = 0; j < 160; ++j) out[written + j] = frame[j] / 32768.0f;
    }
    Decoder_Interface_exit(decoder);
}

// Both forms run in each iteration, one right after the other, so a change in machine speed
// touches both sums. The benchmark's own time column covers the pair; the counters hold the
// separate figures.
template <class Ours, class Direct>
void Compare(benchmark::State& run, Ours ours, Direct direct) {
    using Clock = std::chrono::steady_clock;
    ours();  // warm-up: the pools fill here
    direct();
    Clock::duration oursTime{}, directTime{};
    long allocations = 0;
    for (auto _ : run) {
        const long before = tarvix::bench::allocationCount();
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        // Read before direct() starts, so the direct form's allocations stay out of the count.
        allocations += tarvix::bench::allocationCount() - before;
        direct();
        directTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    const double clips = static_cast<double>(run.iterations());
    // Seconds of audio over seconds spent: 10 clips in 2 s give 300.
    run.counters["x_realtime"] = 60.0 * clips / std::chrono::duration<double>(oursTime).count();
    run.counters["direct_x_realtime"] = 60.0 * clips / std::chrono::duration<double>(directTime).count();
    run.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(directTime.count());
    run.counters["allocs_per_clip"] = static_cast<double>(allocations) / clips;
}

void BM_EncodeSixtySeconds(benchmark::State& run) {
    BufferPool<float> samples;
    BufferPool<uint8_t> bytes;
    std::vector<uint8_t> directOut(static_cast<size_t>(AMRCodec::EncodedSize(kSamples)));
    Compare(
        run,
        [&] {
            std::vector<float> buffer = samples.Alloc(kSamples);
            // Speech() is shared and const, so the volume is raised on a copy. EncodeDirect reads
            // the unraised samples, which means the copy, the raise and the pool calls all count
            // towards the ratio.
            std::copy(Speech().begin(), Speech().end(), buffer.begin());
            Speecher::IncreaseVolume({buffer.data(), static_cast<size_t>(kSamples)});
            std::vector<uint8_t> amr = bytes.Alloc(kSamples);
            benchmark::DoNotOptimize(AMRCodec::EncodePCMF32(buffer.data(), kSamples, amr.data(),
                                                            static_cast<int32_t>(amr.size())));
            // Handing both buffers back lets the next round reuse them; otherwise each round would
            // need new ones.
            samples.Free(std::move(buffer));
            bytes.Free(std::move(amr));
        },
        [&] {
            EncodeDirect(Speech(), directOut);
            benchmark::DoNotOptimize(directOut.data());
        });
}
BENCHMARK(BM_EncodeSixtySeconds)->Unit(benchmark::kMillisecond);

void BM_DecodeSixtySeconds(benchmark::State& run) {
    BufferPool<float> samples;
    std::vector<float> directOut(static_cast<size_t>(kSamples));
    const std::vector<uint8_t>& clip = Clip();
    Compare(
        run,
        [&] {
            // Sized by bytes, not frames: 160 samples for each byte, where 32 bytes of MR122
            // decode to 160, so there is ample room.
            std::vector<float> buffer = samples.Alloc(clip.size() * 160);
            benchmark::DoNotOptimize(AMRCodec::DecodePCMF32(clip.data(), static_cast<int32_t>(clip.size()),
                                                            buffer.data(),
                                                            static_cast<int32_t>(buffer.size())));
            samples.Free(std::move(buffer));
        },
        [&] {
            DecodeDirect(clip, directOut);
            benchmark::DoNotOptimize(directOut.data());
        });
}
BENCHMARK(BM_DecodeSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace
