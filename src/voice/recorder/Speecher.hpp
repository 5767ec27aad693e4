// Speecher: records the microphone at 8000 Hz, and encodes recordings to AMR and decodes AMR clips
// on a worker thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/assets/AudioClip.hpp"
#include "voice/recorder/BufferPool.hpp"
#include "voice/recorder/SegmentTask.hpp"

namespace tarvix::voice {

// Everything but the worker's steps runs on the main thread. Results come back in Update: tasks
// finished by the worker are completed there in the order they were queued. The worker thread runs
// from the constructor to Dispose (or the destructor), which waits for it; nothing else on the main
// thread waits for the worker. The three locks are never held together.
class Speecher {
public:
    using TaskList = std::vector<std::unique_ptr<SegmentTask>>;
    // An encoded recording: the pooled buffer (copy what is kept: it is reused), its byte count and
    // the length in seconds.
    using RecordCompleteHandler =
        std::function<void(const std::vector<uint8_t>& amr, int32_t count, float seconds)>;
    // A decoded clip for the requester.
    using DecodeCompleteHandler = std::function<void(core::Object* ident, core::Ref<engine::AudioClip> clip)>;

    static constexpr std::string_view VoiceAudioClipName = "@SpeechVoice";  // every decoded clip's name

    Speecher();
    ~Speecher();
    Speecher(const Speecher&) = delete;
    Speecher& operator=(const Speecher&) = delete;

    const std::string& DeviceName() const { return _MicrophoneDevName; }
    int32_t SampleRate() const { return _VoiceSampleRate; }
    bool IsRecording() const { return _MicrophoneClip != nullptr; }

    // The longest recording, in seconds: its ring clip of twice the length stays a modest allocation.
    static constexpr int32_t kMaxRecordSeconds = 3600;
    // Fails with argument out of range unless 1 <= `maxSeconds` <= kMaxRecordSeconds.
    static void CheckRecordLength(int32_t maxSeconds);
    // Asks for the microphone permission (not waited for) and records into a looping clip of twice
    // `maxSeconds`; nothing when a recording runs. Fails as CheckRecordLength does.
    void StartVoiceRecording(int32_t maxSeconds);
    // Ends the recording; without `cancel` its samples are queued for encoding.
    void EndVoiceRecording(bool cancel);
    // Queues a decode of the first `voiceDataLen` bytes (copied); `ident` comes back with the clip.
    void AsyncDecodeVoice(core::Ref<core::Object> ident, std::span<const uint8_t> voiceData,
                          int32_t voiceDataLen);
    // The same decode at once on this thread; null when it gives no samples.
    core::Ref<engine::AudioClip> DecodeVoice(std::span<const uint8_t> voiceData, int32_t voiceDataLen);
    // Ends a recording that reached its length, then completes the finished tasks.
    void Update();
    // Ends the worker thread and waits for it; the recorder does nothing more afterwards.
    void Dispose();

    // Raises a recording whose loudest sample p is above 0 with 1/p > 1.2 to full scale; samples that
    // are not numbers are passed over.
    static void IncreaseVolume(std::span<float> samples);

    RecordCompleteHandler RecordComplete;
    DecodeCompleteHandler DecodeComplete;

    // The pools (tests).
    const BufferPool<float>& FloatBuffers() const { return _FloatBufferList; }
    const BufferPool<uint8_t>& ByteBuffers() const { return _ByteBufferList; }

private:
    void ProcessRecordedVoice(SegmentTask& task);
    void CompleteRecordedVoice(SegmentTask& task);
    void ProcessDecodeVoice(SegmentTask& task);
    void CompleteDecodeVoice(SegmentTask& task);
    void Queue(std::unique_ptr<SegmentTask> task);
    void EDCodeThreadProc();
    void CompleteTasks();
    // Whether real time since the start has covered the whole looping clip, so its samples wrapped.
    bool RingWrapped(const engine::AudioClip& clip) const;
    static core::Ref<engine::AudioClip> MakeClip(std::span<const float> samples);

    std::string _MicrophoneDevName;                // empty: the default device
    int32_t _VoiceSampleRate = 8000;               // samples per second
    core::Ref<engine::AudioClip> _MicrophoneClip;  // while recording
    int32_t _MaxRecordSec = 0;                     // the running recording's limit in seconds
    int32_t _StartRecordPosition = 0;              // microphone position at the start
    double _StartRecordRealtime = 0;               // engine real time at the start, seconds
    std::atomic<bool> _Disposed{false};            // ends the worker loop
    BufferPool<float> _FloatBufferList;            // sample buffers
    BufferPool<uint8_t> _ByteBufferList;           // AMR buffers
    std::mutex _ThreadTaskListLock;                // guards _ThreadTaskAppendList and the exchange
    std::condition_variable _ThreadTaskWake;       // a task or Dispose arrived
    TaskList _ThreadTaskAppendList;                // queued for the worker
    TaskList _ThreadTaskRunList;                   // run by the worker (worker only)
    std::mutex _CompleteTaskListLock;              // guards _CompleteTaskAppendList and the exchange
    TaskList _CompleteTaskAppendList;              // finished by the worker
    TaskList _CompleteTaskRunList;                 // completed on the main thread (main only)
    std::thread _TaskThread;                       // the worker, started last by the constructor
};

}  // namespace tarvix::voice
