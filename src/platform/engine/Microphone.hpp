// Microphone: the recording device stand-in, writing a sample source into a clip as real time runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/engine/assets/AudioClip.hpp"

namespace tarvix::engine {

// One mono device. While it records, the engine's real time (the injectable clock) advances its
// position by `frequency` samples a second; the samples that real time covered are written into the
// recording clip whenever the position is read or the recording ends, wrapping round in a looping
// clip. Main thread only.
class Microphone {
public:
    // The value of the sample at `index` (0 at the start of a recording), from -1 to 1.
    using Source = std::function<float(int64_t index)>;

    Microphone() = delete;

    static Source Silence();
    // A sine wave of `hertz` at `frequency` samples a second reaching `peak`.
    static Source Sine(double hertz, float peak, int32_t frequency = 8000);
    // The samples of a 16-bit mono 8000 Hz WAV file, then silence; fails with a Format exception
    // for any other kind of file.
    static Source FromWav(std::span<const uint8_t> bytes);
    // What every later recording records; Silence() at start.
    static void SetSource(Source source);

    // Starts recording into a new clip of lengthSeconds × frequency samples; `device` empty is the
    // default (and only) device. Fails with argument out of range for a length or frequency below 1.
    // A recording that runs is ended first.
    static core::Ref<AudioClip> Start(const std::string& device, bool loop, int32_t lengthSeconds,
                                      int32_t frequency);
    static void End(const std::string& device);
    static bool IsRecording(const std::string& device);
    // The sample of the clip written next; 0 while not recording. A clip that does not loop stops at
    // its end.
    static int32_t GetPosition(const std::string& device);

    // Asks the user for the right to record; not waited for (the stand-in grants it).
    static void RequestPermission();
    static int32_t PermissionRequests();

    // No recording, silence, no requests (tests).
    static void Reset();
};

}  // namespace tarvix::engine
