// Speecher: the recording, the worker loop and the two kinds of task.
#include "voice/recorder/Speecher.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/Microphone.hpp"
#include "platform/engine/Time.hpp"
#include "voice/codec/AMRCodec.hpp"

namespace tarvix::voice {

namespace {
// A recording or an AMR clip becomes a task that travels from the main thread to the worker and
// back. The worker swaps the queued list for its own and runs each task's threadProc. Update then
// runs the completeProc, which calls the handler on success and gives the buffers back to the
// pools. Each direction has its own lock, held only while lists change hands, so codec work and
// handlers run without it. An exception in either step stays in its task, and the tasks behind it
// still run.
constexpr auto kWorkerPause = std::chrono::milliseconds(64);
}  // namespace

// The thread may enter its loop before this constructor returns, so the locks, lists and flag it
// uses must be declared ahead of _TaskThread.
Speecher::Speecher() : _TaskThread(&Speecher::EDCodeThreadProc, this) {}

Speecher::~Speecher() { Dispose(); }

void Speecher::Dispose() {
    {
        // Setting the flag under the worker's lock keeps it from falling between the worker's test
        // and its sleep, where the wake-up would be lost until the pause ran out.
        std::lock_guard guard(_ThreadTaskListLock);
        _Disposed = true;
    }
    _ThreadTaskWake.notify_one();
    // A second call, such as the destructor's after an explicit Dispose, finds nothing to join. A
    // batch already taken by the worker is finished first; tasks still queued are not run.
    if (_TaskThread.joinable()) _TaskThread.join();
}

void Speecher::CheckRecordLength(int32_t maxSeconds) {
    if (maxSeconds < 1 || maxSeconds > kMaxRecordSeconds)
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a recording lasts 1 to " + std::to_string(kMaxRecordSeconds) +
                                  " seconds, not " + std::to_string(maxSeconds));
}

void Speecher::StartVoiceRecording(int32_t maxSeconds) {
    if (IsRecording()) return;
    // Checked before the microphone or any field is touched. The upper limit also keeps the sample
    // arithmetic within int32_t: 2 * 3600 * 8000 is 57,600,000.
    CheckRecordLength(maxSeconds);
    engine::Microphone::RequestPermission();
    _MaxRecordSec = maxSeconds;
    _MicrophoneClip = engine::Microphone::Start(_MicrophoneDevName, true, 2 * maxSeconds, _VoiceSampleRate);
    _StartRecordPosition = engine::Microphone::GetPosition(_MicrophoneDevName);
    _StartRecordRealtime = engine::Time::RealtimeExact();
}

// The position alone cannot show a wrap: in a 20-second clip of 160000 samples, position 30000 is
// reached after 3.75 seconds and again after 23.75. Elapsed time tells the two apart.
bool Speecher::RingWrapped(const engine::AudioClip& clip) const {
    const double covered = (engine::Time::RealtimeExact() - _StartRecordRealtime) * _VoiceSampleRate;
    return std::floor(covered) >= static_cast<double>(clip.Samples());
}

void Speecher::EndVoiceRecording(bool cancel) {
    // Moving the clip out makes IsRecording false at once, on the cancel and failure paths too,
    // and makes a second call return early.
    core::Ref<engine::AudioClip> clip = std::move(_MicrophoneClip);
    if (!clip) return;
    // Position and wrap are both read before the microphone is ended, so that they describe the
    // running recording.
    const int32_t position = engine::Microphone::GetPosition(_MicrophoneDevName);
    const bool wrapped = RingWrapped(*clip);
    engine::Microphone::End(_MicrophoneDevName);
    if (cancel) return;
    // After a wrap the clip holds the last two maxima of samples; keep the last maximum in time order.
    const int32_t count = wrapped ? _MaxRecordSec * _VoiceSampleRate : position;
    // With a maximum of 10 seconds, the clip holds 160000 samples and count is 80000. At position
    // 30000 after a wrap, first is 110000: 50000 samples come from the clip's end, then 30000 from
    // its start. Adding the clip length keeps the remainder from going negative.
    const int32_t first = wrapped ? (position - count + clip->Samples()) % clip->Samples() : 0;
    std::vector<float> samples = _FloatBufferList.Alloc(static_cast<size_t>(count));
    const int32_t tail = std::min(count, clip->Samples() - first);
    std::span<float> out(samples.data(), static_cast<size_t>(count));
    if (!clip->GetData(out.first(static_cast<size_t>(tail)), first) ||
        !clip->GetData(out.subspan(static_cast<size_t>(tail)), 0)) {
        _FloatBufferList.Free(std::move(samples));
        return;
    }
    auto task = std::make_unique<SegmentTask>();
    task->samples = std::move(samples);
    task->sampleCount = count;
    task->threadProc = &Speecher::ProcessRecordedVoice;
    task->completeProc = &Speecher::CompleteRecordedVoice;
    Queue(std::move(task));
}

void Speecher::AsyncDecodeVoice(core::Ref<core::Object> ident, std::span<const uint8_t> voiceData,
                                int32_t voiceDataLen) {
    // A negative length counts as 0 and one beyond the data is cut to it. The pooled array may be
    // longer, so amrCount carries the real length.
    const size_t length = std::min(voiceData.size(), static_cast<size_t>(std::max(voiceDataLen, 0)));
    auto task = std::make_unique<SegmentTask>();
    task->amr = _ByteBufferList.Alloc(length);
    std::copy_n(voiceData.begin(), length, task->amr.begin());
    task->amrCount = static_cast<int32_t>(length);
    task->ident = std::move(ident);
    task->threadProc = &Speecher::ProcessDecodeVoice;
    task->completeProc = &Speecher::CompleteDecodeVoice;
    Queue(std::move(task));
}

core::Ref<engine::AudioClip> Speecher::DecodeVoice(std::span<const uint8_t> voiceData, int32_t voiceDataLen) {
    const int32_t length = std::min(static_cast<int32_t>(voiceData.size()), std::max(voiceDataLen, 0));
    // Room for one whole frame per input byte, an upper bound because a frame takes at least one
    // byte.
    std::vector<float> samples(static_cast<size_t>(AMRCodec::kSamplesPerFrame) * static_cast<size_t>(length));
    const int32_t count = AMRCodec::DecodePCMF32(voiceData.data(), length, samples.data(),
                                                 static_cast<int32_t>(samples.size()));
    if (count == 0) return nullptr;
    return MakeClip({samples.data(), static_cast<size_t>(count)});
}

void Speecher::Update() {
    if (IsRecording()) {
        const int32_t recorded = engine::Microphone::GetPosition(_MicrophoneDevName) - _StartRecordPosition;
        // After a wrap the position starts again from 0 and the difference can fall below the
        // limit, so a long stall between updates is caught by the time test.
        if (RingWrapped(*_MicrophoneClip) || recorded >= _MaxRecordSec * _VoiceSampleRate)
            EndVoiceRecording(false);
    }
    CompleteTasks();
}

void Speecher::IncreaseVolume(std::span<float> samples) {
    float peak = 0;
    for (float sample : samples)
        if (sample == sample) peak = std::max(peak, std::fabs(sample));
    // Silence leaves before the division. A peak of 0.5 gives a gain of 2; a peak of 0.9 gives
    // about 1.11 and the samples stay as they are.
    if (!(peak > 0) || !(1.0f / peak > 1.2f)) return;
    const float gain = 1.0f / peak;
    for (float& sample : samples) sample *= gain;
}

void Speecher::ProcessRecordedVoice(SegmentTask& task) {
    std::span<float> samples(task.samples.data(), static_cast<size_t>(task.sampleCount));
    IncreaseVolume(samples);
    // One byte per sample, and at least 64 so that a very short recording still has an output
    // buffer.
    task.amr = _ByteBufferList.Alloc(static_cast<size_t>(std::max(task.sampleCount, 64)));
    task.amrCount = AMRCodec::EncodePCMF32(samples.data(), task.sampleCount, task.amr.data(),
                                           static_cast<int32_t>(task.amr.size()));
}

// After a failed encode the handler is skipped, but both buffers still return to their pools. The
// length comes from the sample count: 20000 samples are 2.5 seconds.
void Speecher::CompleteRecordedVoice(SegmentTask& task) {
    if (!task.exception && RecordComplete) {
        try {
            RecordComplete(task.amr, task.amrCount, static_cast<float>(task.sampleCount) / _VoiceSampleRate);
        } catch (...) {
            // Caught here so that a throwing handler cannot skip the two Free calls below.
            task.exception = std::current_exception();
        }
    }
    _FloatBufferList.Free(std::move(task.samples));
    _ByteBufferList.Free(std::move(task.amr));
}

void Speecher::ProcessDecodeVoice(SegmentTask& task) {
    task.samples = _FloatBufferList.Alloc(static_cast<size_t>(AMRCodec::kSamplesPerFrame) *
                                          static_cast<size_t>(task.amrCount));
    task.sampleCount = AMRCodec::DecodePCMF32(task.amr.data(), task.amrCount, task.samples.data(),
                                              static_cast<int32_t>(task.samples.size()));
}

void Speecher::CompleteDecodeVoice(SegmentTask& task) {
    try {
        // Rethrowing the worker's failure leads past the clip and the handler to the shared
        // clean-up. The catch keeps that first exception.
        if (task.exception) std::rethrow_exception(task.exception);
        core::Ref<engine::AudioClip> clip =
            MakeClip({task.samples.data(), static_cast<size_t>(task.sampleCount)});
        if (DecodeComplete) DecodeComplete(task.ident.get(), std::move(clip));
    } catch (...) {
        if (!task.exception) task.exception = std::current_exception();
    }
    _FloatBufferList.Free(std::move(task.samples));
    _ByteBufferList.Free(std::move(task.amr));
}

// Shared by both decode paths. DecodeVoice returns null before calling it with no samples, while
// the queued path lets the failure land in the task.
core::Ref<engine::AudioClip> Speecher::MakeClip(std::span<const float> samples) {
    // A clip of no samples fails here, as the platform makes none.
    auto clip = core::MakeRef<engine::AudioClip>(std::string(VoiceAudioClipName),
                                                 static_cast<int32_t>(samples.size()), 1, 8000);
    clip->SetData(samples, 0);
    return clip;
}

void Speecher::Queue(std::unique_ptr<SegmentTask> task) {
    {
        std::lock_guard guard(_ThreadTaskListLock);
        _ThreadTaskAppendList.push_back(std::move(task));
    }
    _ThreadTaskWake.notify_one();
}

void Speecher::EDCodeThreadProc() {
    while (!_Disposed) {
        {
            std::unique_lock guard(_ThreadTaskListLock);
            // The predicate is tested before sleeping, so a task queued while the worker was busy
            // is picked up without waiting for a notification.
            _ThreadTaskWake.wait_for(guard, kWorkerPause,
                                     [this] { return _Disposed || !_ThreadTaskAppendList.empty(); });
            if (_Disposed) return;
            // The run list is empty here, so the swap takes the whole batch in order and leaves an
            // empty list for Queue.
            std::swap(_ThreadTaskAppendList, _ThreadTaskRunList);
        }
        for (std::unique_ptr<SegmentTask>& task : _ThreadTaskRunList) {
            try {
                (this->*task->threadProc)(*task);
            } catch (...) {
                task->exception = std::current_exception();
            }
        }
        if (_ThreadTaskRunList.empty()) continue;
        {
            std::lock_guard guard(_CompleteTaskListLock);
            for (std::unique_ptr<SegmentTask>& task : _ThreadTaskRunList)
                _CompleteTaskAppendList.push_back(std::move(task));
        }
        // The entries are null after the move; left in place, the next swap would hand them to the
        // queue as tasks.
        _ThreadTaskRunList.clear();
    }
}

void Speecher::CompleteTasks() {
    if (_CompleteTaskRunList.empty()) {
        std::lock_guard guard(_CompleteTaskListLock);
        // Handlers run after the lock is released, so the worker can deliver more results
        // meanwhile; those wait for a later call.
        std::swap(_CompleteTaskRunList, _CompleteTaskAppendList);
    }
    for (std::unique_ptr<SegmentTask>& task : _CompleteTaskRunList) {
        try {
            (this->*task->completeProc)(*task);
        } catch (...) {
            if (!task->exception) task->exception = std::current_exception();
        }
    }
    // Destroys the finished tasks, releasing each ident on the main thread, and leaves an empty
    // list for the next swap.
    _CompleteTaskRunList.clear();
}

}  // namespace tarvix::voice
