// WWWSpeechManager: the voice-message service: recordings are encoded, uploaded and recognised;
// voices named by id are downloaded, decoded and played one after another.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Delegate.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/web/WebClient.hpp"
#include "voice/manager/VoiceState.hpp"
#include "voice/recorder/Speecher.hpp"

namespace tarvix::voice {

// A plain object made once by LogicManager.SpeechManager; scripts call its Update every frame. Every
// event is raised on the main thread, from Update or from the call that causes it. The web clients
// complete on their own threads and only queue calls for the next Update.
class WWWSpeechManager final : public core::Object {
    TARVIX_OBJECT(WWWSpeechManager)

public:
    WWWSpeechManager();
    ~WWWSpeechManager() override;

    // False when there is no recorder or a recording runs; otherwise VoiceRecordBegin, then a
    // recording of at most `maxSeconds`. A length the recorder refuses fails before the event.
    bool LaunchRecord(int32_t maxSeconds);
    void StopRecord(bool cancel);
    // Ids other than the 36-character hexadecimal form are ignored with a warning.
    void QueueVoicePlay(const std::string& voiceId);
    void DequeueVoicePlay(const std::string& voiceId);
    VoiceState GetVoiceState(const std::string& voiceId) const;
    // The queued main-thread calls, the recorder, the play queue, the upload queue.
    void Update();
    // Ends the recorder's worker and both web clients' threads, waiting for them.
    void Dispose();

    const std::string& ServerID() const { return _ServerID; }
    void SetServerID(std::string id) { _ServerID = std::move(id); }
    const std::string& VoiceUploadURL() const { return _VoiceUploadURL; }
    void SetVoiceUploadURL(std::string url) { _VoiceUploadURL = std::move(url); }
    const std::string& VoiceDownloadURL() const { return _VoiceDownloadURL; }
    void SetVoiceDownloadURL(std::string url) { _VoiceDownloadURL = std::move(url); }
    const std::string& VoiceRecognitionAPIId() const { return _VoiceRecognitonAPIId; }
    void SetVoiceRecognitionAPIId(std::string id) { _VoiceRecognitonAPIId = std::move(id); }
    const std::string& VoiceRecognitionAPIKey() const { return _VoiceRecognitonAPIKey; }
    void SetVoiceRecognitionAPIKey(std::string key) { _VoiceRecognitonAPIKey = std::move(key); }
    const std::string& VoiceRecognitionAPISecretKey() const { return _VoiceRecognitonAPI_secret_key; }
    void SetVoiceRecognitionAPISecretKey(std::string key) { _VoiceRecognitonAPI_secret_key = std::move(key); }
    // The cached speech-service token; empty while there is none.
    const std::string& AccessToken() const { return _VoiceRecognitonAccess_token; }
    void SetAccessToken(std::string token) { _VoiceRecognitonAccess_token = std::move(token); }
    engine::AudioSource* AudioSource() const { return _AudioSource.get(); }
    void SetAudioSource(core::Ref<engine::AudioSource> source) { _AudioSource = std::move(source); }
    Speecher* GetSpeecher() const { return _Speecher.get(); }

    // The recognition client's result: raises VoiceVoiceRecogniton(content, voiceId).
    void OnSpeechRecognitonEnd(const std::string& content, const std::string& voiceId);
    // Queues a call for the next Update. Any thread.
    void syncMTCall(std::function<void()> call);
    // Calls wait for the next Update. Any thread.
    bool HasQueuedCalls() const;

    core::Delegate<void()> VoiceRecordBegin;
    // The last subscriber's answer decides: false drops the recording.
    core::Delegate<bool(std::string voiceId, float seconds)> VoiceRecordEnd;
    core::Delegate<void(std::string voiceId, int32_t state)> VoiceStateChanged;
    core::Delegate<void(std::string content, std::string voiceId)> VoiceVoiceRecogniton;

private:
    using PlayList = std::list<core::Ref<ManagedVoice>>;

    void OnVoiceRecordComplete(const std::vector<uint8_t>& voiceData, int32_t voiceDataLen, float timeLength);
    void OnVoiceDecodeComplete(core::Object* ident, core::Ref<engine::AudioClip> clip);
    void startSpeechRecogniton(const std::string& voiceId, const std::vector<uint8_t>& voiceData);
    void setVoiceState(ManagedVoice* entry, VoiceState state);
    ManagedVoice* getManagedVoice(const std::string& voiceId, bool createNew);
    void uploadNextVoiceData();
    void onUploadComplete(const web::WebClient::Result& result);
    void downloadVoiceData(const core::Ref<ManagedVoice>& node);
    void onDownloadComplete(const web::WebClient::Result& result);
    void checkPlayList();
    void sweepIdleVoices(int32_t now);
    void stopCurrentPlaying();
    void removeFromPlayList(ManagedVoice* entry);
    void execMTCall();
    static bool InList(const PlayList& list, const ManagedVoice* entry);
    static bool AcceptVoiceId(const std::string& voiceId, const char* caller);

    std::unique_ptr<Speecher> _Speecher;                                   // recorder and codec
    core::Ref<engine::AudioSource> _AudioSource;                           // playback; set by the shell
    std::unordered_map<std::string, core::Ref<ManagedVoice>> _VoiceTable;  // every known voice
    PlayList _PlayList;                                                    // head: decoded or playing
    PlayList _UploadList;                                                  // head: being uploaded
    std::unique_ptr<web::WebClient> _Downloader;                           // made on the first download
    std::unique_ptr<web::WebClient> _Uploader;                             // made on the first upload
    core::Ref<ManagedVoice> _DownloadingVoiceNode;                         // whose data is being downloaded
    uint64_t _DownloadTag = 0;                                             // the current download's request
    uint64_t _UploadTag = 0;                                               // the upload in flight's request
    bool _UploadInFlight = false;                                          // until its completion is handled
    core::Ref<engine::AudioClip> _AudioClip;                               // given to the audio source
    int32_t _NextCheckMemTick = 0;                                         // tick of the next sweep
    std::string _VoiceUploadURL;                                           // upload address
    std::string _VoiceDownloadURL;                                         // download address prefix
    std::string _ServerID = "999";                                         // voice server id
    std::string _VoiceRecognitonAPIId;                                     // speech service client id
    std::string _VoiceRecognitonAPIKey;                  // speech service key (a credential)
    std::string _VoiceRecognitonAPI_secret_key;          // speech service secret (a credential)
    std::string _VoiceRecognitonAccess_token;            // the cached token
    mutable std::mutex _SyncMTCallLock;                  // guards _SyncMTCallList
    std::vector<std::function<void()>> _SyncMTCallList;  // calls waiting for the main thread
};

}  // namespace tarvix::voice
