/*
 * Turns WAV or Ogg Vorbis bytes into a clip of interleaved float samples and copies ranges of them
 * in and out. Both loaders decode first, then go through MakeClip, which builds a silent clip of
 * the decoded shape and swaps the samples in. GetData and SetData share one range check, so a
 * rejected call leaves both sides untouched.
 */
#include "platform/engine/assets/AudioClip.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/AudioDecoder.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AudioClip, "Engine.AudioClip", EngineObject)

namespace {
// Passes the name through so that the check can run inside the base initializer, ahead of Asset's
// constructor.
std::string CheckedName(std::string name, int32_t samples, int32_t channels, int32_t frequency) {
    if (samples < 1 || channels < 1 || frequency < 1) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "an audio clip needs samples, channels and a frequency above zero");
    }
    return name;
}
}  // namespace

// Checked before the asset registers, so a failed construction leaves nothing behind.
AudioClip::AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency)
    : Asset(CheckedName(std::move(name), samples, channels, frequency)),
      m_samples(samples),
      m_channels(channels),
      m_frequency(frequency) {
    m_data.assign(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f);
}

namespace {
core::Ref<AudioClip> MakeClip(detail::DecodedAudio audio, std::string name) {
    auto clip = core::MakeRef<AudioClip>(std::move(name), audio.samples, audio.channels, audio.frequency);
    // Data() offers only a const view; the cast lets the decoded vector be moved in, replacing the
    // zeros without copying the samples.
    const_cast<std::vector<float>&>(clip->Data()) = std::move(audio.data);
    return clip;
}
}  // namespace

core::Ref<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name) {
    return MakeClip(detail::DecodeWav(bytes), std::move(name));
}

core::Ref<AudioClip> AudioClip::FromOggVorbis(std::span<const uint8_t> bytes, std::string name) {
    return MakeClip(detail::DecodeOggVorbis(bytes), std::move(name));
}

namespace {
bool InRange(size_t dataSize, size_t count, int32_t offsetSamples, int32_t channels) {
    if (offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels);
    // Subtracting only after start is known to fit keeps the unsigned result from wrapping. A
    // stereo clip of 100 samples holds 200 values: offset 90 starts at 180, so 20 values pass and
    // 21 fail.
    return start <= dataSize && count <= dataSize - start;
}
}  // namespace

bool AudioClip::GetData(std::span<float> out, int32_t offsetSamples) const {
    if (!InRange(m_data.size(), out.size(), offsetSamples, m_channels)) return false;
    std::copy_n(m_data.begin() + static_cast<ptrdiff_t>(offsetSamples) * m_channels, out.size(), out.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> values, int32_t offsetSamples) {
    if (!InRange(m_data.size(), values.size(), offsetSamples, m_channels)) return false;
    std::copy(values.begin(), values.end(),
              m_data.begin() + static_cast<ptrdiff_t>(offsetSamples) * m_channels);
    return true;
}

void AudioClip::ReleaseData() {
    // With no values left, any later non-empty read or write fails the range check, while
    // Samples() and Length() keep their numbers.
    m_data.clear();
    m_data.shrink_to_fit();
}

}  // namespace tarvix::engine
