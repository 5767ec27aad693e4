// Microphone: the recording state and the sources.
#include "platform/engine/Microphone.hpp"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/AudioDecoder.hpp"

namespace tarvix::engine {

namespace {

struct Recording {
    core::Ref<AudioClip> clip;  // null while not recording
    bool loop = false;          // wraps round at the clip's end
    int32_t frequency = 0;      // samples per second
    double startSeconds = 0;    // real time the recording began
    int64_t written = 0;        // samples written into the clip so far
};

struct MicrophoneState {
    Microphone::Source source = Microphone::Silence();
    Recording recording;
    int32_t permissionRequests = 0;
};

MicrophoneState& state() {
    static MicrophoneState held;
    return held;
}

// Counted from the start time rather than added up call by call, so rounding does not accumulate;
// half a second at 8000 Hz gives 4000.
int64_t elapsedSamples(const Recording& recording) {
    double seconds = Time::RealtimeExact() - recording.startSeconds;
    return static_cast<int64_t>(std::floor(seconds * recording.frequency));
}

// Writes the samples real time has covered since the last call.
void catchUp(Recording& recording) {
    const int64_t length = recording.clip->Samples();
    int64_t target = elapsedSamples(recording);
    // Capping at the length means the index below never wraps for a clip that does not loop.
    if (!recording.loop) target = std::min(target, length);
    // Only the last clip length of samples survives a wrap.
    int64_t from = std::max(recording.written, target - length);
    std::vector<float>& data = const_cast<std::vector<float>&>(recording.clip->Data());
    // A looping clip of 8000 samples with nothing written and a target of 20000 starts at 12000,
    // filling slots 4000 to 7999 and then 0 to 3999. The source gets the running index, not the
    // slot.
    for (int64_t i = from; i < target; ++i) data[static_cast<size_t>(i % length)] = state().source(i);
    // The maximum keeps the count from falling back if the clock reads earlier than before.
    recording.written = std::max(recording.written, target);
}

}  // namespace

Microphone::Source Microphone::Silence() {
    return [](int64_t) { return 0.0f; };
}

Microphone::Source Microphone::Sine(double hertz, float peak, int32_t frequency) {
    return [hertz, peak, frequency](int64_t index) {
        // At 1000 Hz and 8000 samples a second, index 2 gives a phase of pi/2 and so the peak.
        double phase = 2 * std::numbers::pi * hertz * static_cast<double>(index) / frequency;
        return static_cast<float>(peak * std::sin(phase));
    };
}

Microphone::Source Microphone::FromWav(std::span<const uint8_t> bytes) {
    detail::DecodedAudio audio = detail::DecodeWav(bytes);
    if (audio.channels != 1 || audio.frequency != 8000 || audio.bits != 16)
        throw core::Exception(core::ExceptionKind::Format,
                              "the microphone reads 16-bit mono WAV files of 8000 Hz only");
    // Copies of the returned function share one sample buffer through this pointer.
    auto samples = std::make_shared<const std::vector<float>>(std::move(audio.data));
    return [samples](int64_t index) {
        return index < static_cast<int64_t>(samples->size()) ? (*samples)[static_cast<size_t>(index)] : 0.0f;
    };
}

// An empty function would throw when catchUp calls it, so silence takes its place.
void Microphone::SetSource(Source source) { state().source = source ? std::move(source) : Silence(); }

core::Ref<AudioClip> Microphone::Start(const std::string& device, bool loop, int32_t lengthSeconds,
                                       int32_t frequency) {
    // Checked before End, so a refused call leaves a running recording as it was.
    if (lengthSeconds < 1 || frequency < 1)
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a recording needs a length and a frequency above zero");
    End(device);
    auto clip = core::MakeRef<AudioClip>("Microphone", lengthSeconds * frequency, 1, frequency);
    state().recording = {clip, loop, frequency, Time::RealtimeExact(), 0};
    return clip;
}

void Microphone::End(const std::string& /*device*/) {
    Recording& recording = state().recording;
    if (!recording.clip) return;
    catchUp(recording);
    recording = {};
}

// A recording that does not loop still counts as running when its clip is full, until End or Reset
// clears it.
bool Microphone::IsRecording(const std::string& /*device*/) { return state().recording.clip != nullptr; }

int32_t Microphone::GetPosition(const std::string& /*device*/) {
    Recording& recording = state().recording;
    if (!recording.clip) return 0;
    catchUp(recording);
    const int64_t length = recording.clip->Samples();
    // With 20000 samples written, a looping clip of 8000 gives 4000; one that does not loop gives
    // 8000 once full.
    return static_cast<int32_t>(recording.loop ? recording.written % length : recording.written);
}

void Microphone::RequestPermission() { ++state().permissionRequests; }

int32_t Microphone::PermissionRequests() { return state().permissionRequests; }

// Unlike End, this drops a running recording without catchUp, so its clip lacks the samples since
// the last write.
void Microphone::Reset() { state() = MicrophoneState{}; }

}  // namespace tarvix::engine
