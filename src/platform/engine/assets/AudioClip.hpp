// AudioClip: decoded sound samples, from WAV or Ogg Vorbis bytes.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

class AudioClip final : public Asset {
    TARVIX_OBJECT(AudioClip)

public:
    // A silent clip; fails with argument out of range unless samples, channels and frequency are
    // above zero.
    AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency);

    // PCM WAV (8, 16, 24 or 32-bit integers, 32-bit floats) and Ogg Vorbis; each fails with a format
    // error that says what is wrong with the bytes.
    static core::Ref<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name = "");
    static core::Ref<AudioClip> FromOggVorbis(std::span<const uint8_t> bytes, std::string name = "");

    int32_t Samples() const { return m_samples; }  // per channel
    int32_t Channels() const { return m_channels; }
    int32_t Frequency() const { return m_frequency; }  // samples per second per channel
    float Length() const { return static_cast<float>(m_samples) / static_cast<float>(m_frequency); }
    // Interleaved, from -1 to 1.
    const std::vector<float>& Data() const { return m_data; }
    // Copies out.size() interleaved values starting at sample `offsetSamples`; false (nothing copied)
    // when they reach past the clip's end or the offset is negative.
    bool GetData(std::span<float> out, int32_t offsetSamples) const;
    // Writes the values there; false (nothing written) under the same conditions.
    bool SetData(std::span<const float> values, int32_t offsetSamples);

private:
    void ReleaseData() override;

    int32_t m_samples;          // per channel
    int32_t m_channels;         // interleaved in m_data
    int32_t m_frequency;        // per second
    std::vector<float> m_data;  // m_samples * m_channels values
};

}  // namespace tarvix::engine
