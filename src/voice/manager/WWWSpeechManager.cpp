// WWWSpeechManager: the voice table, the play and upload queues and the main-thread call queue.
#include "voice/manager/WWWSpeechManager.hpp"

#include <algorithm>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Guid.hpp"
#include "platform/engine/SystemTicks.hpp"
#include "shell/entry/Main.hpp"
#include "voice/manager/VoiceUpload.hpp"

namespace tarvix::voice {

// The names and numbers repeat the enum in VoiceState.hpp, so a new state has to be added in both
// places.
TARVIX_DEFINE_ENUM(VoiceState, "VoiceState", {"Undefined", 0}, {"Error", 1}, {"Ready", 2}, {"Waiting", 3},
                   {"Uploading", 4}, {"Downloading", 5}, {"Decoding", 6}, {"Playing", 7})
TARVIX_DEFINE_TYPE(ManagedVoice, "ManagedVoice", core::Object)
TARVIX_DEFINE_TYPE(WWWSpeechManager, "WWWSpeechManager", core::Object)

namespace {

using engine::SystemTicks;

// Together these let an idle entry go roughly 60 to 70 seconds after its last playTime, as the age
// is only looked at every 10 seconds.
constexpr int32_t kSweepIntervalMs = 10000;
constexpr int32_t kIdleLimitMs = 60000;

// In these states no queue step, transfer, decode or playback is under way, so sweepIdleVoices may
// consider the entry.
bool Idle(VoiceState state) {
    return state == VoiceState::Undefined || state == VoiceState::Error || state == VoiceState::Ready;
}

}  // namespace

WWWSpeechManager::WWWSpeechManager() : _Speecher(std::make_unique<Speecher>()) {
    _Speecher->RecordComplete = [this](const std::vector<uint8_t>& data, int32_t count, float seconds) {
        OnVoiceRecordComplete(data, count, seconds);
    };
    _Speecher->DecodeComplete = [this](core::Object* ident, core::Ref<engine::AudioClip> clip) {
        OnVoiceDecodeComplete(ident, std::move(clip));
    };
}

WWWSpeechManager::~WWWSpeechManager() { Dispose(); }

// The web clients are created at the first transfer, so either may still be null here. The voice
// table and the queues are left as they are.
void WWWSpeechManager::Dispose() {
    if (_Speecher) _Speecher->Dispose();
    if (_Downloader) _Downloader->Dispose();
    if (_Uploader) _Uploader->Dispose();
}

bool WWWSpeechManager::LaunchRecord(int32_t maxSeconds) {
    if (!_Speecher || _Speecher->IsRecording()) return false;
    // The length is checked before VoiceRecordBegin goes out, so a length that the check throws on
    // leaves listeners without a begin event for a recording that never starts.
    Speecher::CheckRecordLength(maxSeconds);
    VoiceRecordBegin.Invoke();
    _Speecher->StartVoiceRecording(maxSeconds);
    return true;
}

void WWWSpeechManager::StopRecord(bool cancel) {
    if (_Speecher && _Speecher->IsRecording()) _Speecher->EndVoiceRecording(cancel);
}

// The id ends up in the download address and in the upload's file name, so text that is not a GUID
// is turned away at the queue calls, with a warning naming the caller.
bool WWWSpeechManager::AcceptVoiceId(const std::string& voiceId, const char* caller) {
    if (engine::Guid::IsGuidText(voiceId)) return true;
    engine::EngineLog::LogWarning(std::string(caller) + ": ignored a voice id that is not a GUID");
    return false;
}

void WWWSpeechManager::QueueVoicePlay(const std::string& voiceId) {
    if (!AcceptVoiceId(voiceId, "QueueVoicePlay")) return;
    ManagedVoice* entry = getManagedVoice(voiceId, true);
    // An entry that is waiting, in transfer, decoding, playing or failed is left as it stands, and
    // the request is dropped.
    if (entry->state != VoiceState::Undefined && entry->state != VoiceState::Ready) return;
    setVoiceState(entry, VoiceState::Waiting);
    _PlayList.push_back(core::Ref<ManagedVoice>(entry));
    // One download runs at a time. If another is under way the entry just waits in the list, and
    // onDownloadComplete looks for it there.
    if (!_DownloadingVoiceNode && !entry->data) downloadVoiceData(_PlayList.back());
}

void WWWSpeechManager::DequeueVoicePlay(const std::string& voiceId) {
    if (!AcceptVoiceId(voiceId, "DequeueVoicePlay")) return;
    if (ManagedVoice* entry = getManagedVoice(voiceId, false)) removeFromPlayList(entry);
}

// An unknown id answers Undefined, the same as an entry without data, and the lookup creates no
// entry.
VoiceState WWWSpeechManager::GetVoiceState(const std::string& voiceId) const {
    auto found = _VoiceTable.find(voiceId);
    return found == _VoiceTable.end() ? VoiceState::Undefined : found->second->state;
}

// Finished transfers are applied first, so the play list and upload steps below already see their
// results in the same frame.
void WWWSpeechManager::Update() {
    execMTCall();
    if (_Speecher) _Speecher->Update();
    checkPlayList();
    uploadNextVoiceData();
}

void WWWSpeechManager::OnSpeechRecognitonEnd(const std::string& content, const std::string& voiceId) {
    VoiceVoiceRecogniton.Invoke(content, voiceId);
}

// The web clients' completion callbacks use this to hand their results to the main thread;
// execMTCall runs them in the next Update.
void WWWSpeechManager::syncMTCall(std::function<void()> call) {
    std::lock_guard guard(_SyncMTCallLock);
    _SyncMTCallList.push_back(std::move(call));
}

bool WWWSpeechManager::HasQueuedCalls() const {
    std::lock_guard guard(_SyncMTCallLock);
    return !_SyncMTCallList.empty();
}

// The calls are swapped out first, so a call may queue another (it runs in the next Update) and
// none runs under the lock.
void WWWSpeechManager::execMTCall() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard guard(_SyncMTCallLock);
        calls.swap(_SyncMTCallList);
    }
    for (std::function<void()>& call : calls) {
        // Each call has its own try block, so one that fails is logged and the calls after it
        // still run.
        try {
            call();
        } catch (const std::exception& failure) {
            engine::EngineLog::Log(std::string("WWWSpeechManager: a queued call failed: ") + failure.what());
        }
    }
}

// Listeners hear only real changes, and the new state is stored first, so a GetVoiceState made
// from a listener already answers it. Code that writes `state` directly sends no event.
void WWWSpeechManager::setVoiceState(ManagedVoice* entry, VoiceState state) {
    if (!entry || entry->state == state) return;
    entry->state = state;
    VoiceStateChanged.Invoke(entry->voiceId, static_cast<int32_t>(state));
}

// The returned pointer is borrowed: the table owns the entry, and sweepIdleVoices may erase it
// later. Code that keeps an entry longer wraps it in a Ref.
ManagedVoice* WWWSpeechManager::getManagedVoice(const std::string& voiceId, bool createNew) {
    auto found = _VoiceTable.find(voiceId);
    if (found != _VoiceTable.end()) return found->second.get();
    if (!createNew) return nullptr;
    auto made = core::MakeRef<ManagedVoice>(voiceId);
    ManagedVoice* entry = made.get();
    _VoiceTable.emplace(voiceId, std::move(made));
    return entry;
}

void WWWSpeechManager::OnVoiceRecordComplete(const std::vector<uint8_t>& voiceData, int32_t voiceDataLen,
                                             float timeLength) {
    const std::string voiceId = engine::Guid::NewGuid();
    // A listener that answers false discards the recording before an entry is made, so it is
    // neither recognised nor uploaded. With no listeners it is kept.
    if (VoiceRecordEnd.Count() > 0 && !VoiceRecordEnd.Invoke(voiceId, timeLength)) return;
    ManagedVoice* entry = getManagedVoice(voiceId, true);
    // The reported length is held within the buffer: 500 reported for 320 bytes copies 320, and a
    // negative length copies none.
    const auto length =
        static_cast<size_t>(std::clamp<int32_t>(voiceDataLen, 0, static_cast<int32_t>(voiceData.size())));
    entry->data.emplace(voiceData.begin(), voiceData.begin() + static_cast<ptrdiff_t>(length));
    entry->state = VoiceState::Ready;
    entry->playTime = SystemTicks::TickCount();
    startSpeechRecogniton(voiceId, *entry->data);
    _UploadList.push_back(core::Ref<ManagedVoice>(entry));
}

void WWWSpeechManager::startSpeechRecogniton(const std::string& voiceId,
                                             const std::vector<uint8_t>& voiceData) {
    shell::Main* entry = shell::Main::main;
    if (!entry) return;
    if (_VoiceRecognitonAccess_token.empty())
        entry->PostGetVoiceRecognitonToken(voiceId, voiceData);
    else
        entry->PostGetVoiceRecogniton(_VoiceRecognitonAccess_token, voiceId, voiceData);
}

void WWWSpeechManager::uploadNextVoiceData() {
    // The entry being uploaded stays at the front of the list until onUploadComplete takes it out,
    // so this flag is what stops each frame from sending it again.
    if (_UploadInFlight) return;
    while (!_UploadList.empty() && !_UploadList.front()->data) _UploadList.pop_front();  // swept meanwhile
    if (_UploadList.empty()) return;
    if (!_Uploader) _Uploader = std::make_unique<web::WebClient>();
    ManagedVoice* head = _UploadList.front().get();
    const std::string boundary = VoiceUpload::NewBoundary();
    try {
        _UploadTag = _Uploader->UploadDataAsync(
            _VoiceUploadURL, "POST", VoiceUpload::Body(boundary, _ServerID, head->voiceId, *head->data),
            VoiceUpload::Headers(boundary), [this](const web::WebClient::Result& result) {
                // The result is copied into the queued call, because it is handled only after this
                // callback has returned.
                syncMTCall([this, result] { onUploadComplete(result); });
            });
    } catch (...) {
        // Nothing stays in flight: the recording is given up.
        setVoiceState(head, VoiceState::Error);
        _UploadList.pop_front();
        throw;
    }
    // Set only once the start has succeeded. The completion merely queues a call for a later
    // Update, so even a very quick one finds the flag and the tag in place.
    _UploadInFlight = true;
    setVoiceState(head, VoiceState::Uploading);
}

void WWWSpeechManager::onUploadComplete(const web::WebClient::Result& result) {
    // The tag ties a result to the upload started last; a late result of an earlier one is
    // ignored.
    if (!_UploadInFlight || result.tag != _UploadTag) return;
    _UploadInFlight = false;
    // A cancelled upload keeps its entry at the front, so the next uploadNextVoiceData starts it
    // again.
    if (result.cancelled || _UploadList.empty()) return;
    core::Ref<ManagedVoice> head = std::move(_UploadList.front());
    _UploadList.pop_front();
    if (!result.error.empty()) return setVoiceState(head.get(), VoiceState::Error);
    // Listeners hear Ready while the clip is still held and Undefined once it is gone. From then
    // on QueueVoicePlay has to download it.
    setVoiceState(head.get(), VoiceState::Ready);
    head->data.reset();  // it lives on the server only now
    setVoiceState(head.get(), VoiceState::Undefined);
}

void WWWSpeechManager::downloadVoiceData(const core::Ref<ManagedVoice>& node) {
    if (!_Downloader) _Downloader = std::make_unique<web::WebClient>();
    _DownloadingVoiceNode = node;
    try {
        // Nothing is inserted between the base address and the server id, so the base must bring
        // its own separator: server 7 gives the base, then "7/", the voice id and ".amr".
        _DownloadTag =
            _Downloader->DownloadDataAsync(_VoiceDownloadURL + _ServerID + "/" + node->voiceId + ".amr",
                                           [this](const web::WebClient::Result& result) {
                                               syncMTCall([this, result] { onDownloadComplete(result); });
                                           });
    } catch (...) {
        // Nothing stays in flight, and the entry leaves the play queue at the next frame.
        _DownloadingVoiceNode = nullptr;
        setVoiceState(node.get(), VoiceState::Error);
        throw;
    }
    setVoiceState(node.get(), VoiceState::Downloading);
}

void WWWSpeechManager::onDownloadComplete(const web::WebClient::Result& result) {
    // removeFromPlayList clears the node before it cancels, so the result of a download given up
    // that way ends here.
    if (result.cancelled || !_DownloadingVoiceNode || result.tag != _DownloadTag) return;
    core::Ref<ManagedVoice> node = _DownloadingVoiceNode;
    if (!result.error.empty()) {
        setVoiceState(node.get(), VoiceState::Error);
    } else {
        // An entry still in the play list goes on waiting for its turn; one that is not there is
        // simply ready for a later request.
        setVoiceState(node.get(), InList(_PlayList, node.get()) ? VoiceState::Waiting : VoiceState::Ready);
        node->data = result.data;
        node->playTime = SystemTicks::TickCount();
    }
    // The search for the next download starts behind the finished entry, so one that just failed,
    // and still has no data, is not picked again. With A, B, C queued and B finished, only C is
    // looked at. If the entry is no longer listed, the search starts at the front.
    auto after = std::find(_PlayList.begin(), _PlayList.end(), node);
    after = after == _PlayList.end() ? _PlayList.begin() : std::next(after);
    auto next = std::find_if(after, _PlayList.end(),
                             [](const core::Ref<ManagedVoice>& entry) { return !entry->data; });
    // Cleared before the next download starts, because downloadVoiceData stores its own node here.
    _DownloadingVoiceNode = nullptr;
    if (next != _PlayList.end()) downloadVoiceData(*next);
}

void WWWSpeechManager::checkPlayList() {
    if (!_AudioSource) return;
    // The end of playback is found by polling: the source still holds the manager's clip but no
    // longer plays. Comparing the clips keeps a different clip on the source from being taken for
    // the finished one.
    if (!_PlayList.empty() && _AudioClip && _AudioSource->Clip() == _AudioClip.get() &&
        !_AudioSource->IsPlaying())
        stopCurrentPlaying();
    // A null _AudioClip means nothing is playing, so the head may move on. This runs in the same
    // frame in which the previous clip ended.
    if (!_AudioClip && !_PlayList.empty()) {
        ManagedVoice* head = _PlayList.front().get();
        switch (head->state) {
            case VoiceState::Uploading:
            case VoiceState::Downloading:
            case VoiceState::Decoding:
                break;
            case VoiceState::Ready:
            case VoiceState::Waiting:
                // A waiting head without data is left for its download to fill in; later entries
                // do not overtake it.
                if (!head->data) break;
                // Set before the decode starts, since OnVoiceDecodeComplete accepts only an entry
                // in this state. It also keeps the next frame from decoding the same clip again.
                // The direct write sends no event.
                head->state = VoiceState::Decoding;
                _Speecher->AsyncDecodeVoice(core::Ref<core::Object>(head), *head->data,
                                            static_cast<int32_t>(head->data->size()));
                break;
            default:
                removeFromPlayList(head);
                break;
        }
    }
    const int32_t now = SystemTicks::TickCount();
    if (SystemTicks::Elapsed(now, _NextCheckMemTick) < 0) return;
    // The sum is made unsigned so that it wraps with the tick counter instead of overflowing:
    // 2147480000 + 10000 becomes -2147477296.
    _NextCheckMemTick = static_cast<int32_t>(static_cast<uint32_t>(now) + kSweepIntervalMs);
    sweepIdleVoices(now);
}

// Entries still waiting for their upload keep their data.
void WWWSpeechManager::sweepIdleVoices(int32_t now) {
    for (auto it = _VoiceTable.begin(); it != _VoiceTable.end();) {
        ManagedVoice& entry = *it->second;
        // An entry last used at tick 5000 is kept at 64999 and removed from 65000 on, provided
        // that it is idle and not in the upload list.
        if (!Idle(entry.state) || SystemTicks::Elapsed(now, entry.playTime) < kIdleLimitMs ||
            InList(_UploadList, &entry)) {
            ++it;
            continue;
        }
        // Another Ref may outlive the table's own, so the data is released explicitly and such a
        // holder finds none.
        entry.data.reset();
        it = _VoiceTable.erase(it);
    }
}

// `ident` is the entry that checkPlayList passed to the decoder, and it is compared by address
// with the current head.
void WWWSpeechManager::OnVoiceDecodeComplete(core::Object* ident, core::Ref<engine::AudioClip> clip) {
    if (!_AudioSource) return;
    // A decode whose entry left the head of the queue meanwhile is dropped.
    if (_PlayList.empty() || _PlayList.front().get() != ident ||
        _PlayList.front()->state != VoiceState::Decoding)
        return;
    ManagedVoice* entry = _PlayList.front().get();
    // From here on checkPlayList takes the head as playing and starts no other entry until
    // stopCurrentPlaying clears this.
    _AudioClip = clip;
    engine::EngineLog::LogWarning("OnVoiceDecodeComplete " + std::to_string(clip->Samples()));
    _AudioSource->SetClip(clip);
    entry->playTime = SystemTicks::TickCount();
    setVoiceState(entry, VoiceState::Playing);
    _AudioSource->Play();
}

// Needs a non-empty play list. The copied reference keeps the head alive after the pop, and
// clearing _AudioClip lets checkPlayList start the next entry.
void WWWSpeechManager::stopCurrentPlaying() {
    core::Ref<ManagedVoice> head = _PlayList.front();
    _AudioClip = nullptr;
    if (_AudioSource) {
        _AudioSource->Stop();
        _AudioSource->SetClip(nullptr);
    }
    _PlayList.pop_front();
    // A failed entry keeps its Error state. One that had reached decoding or playing returns to
    // Ready and can be queued again; any other becomes Undefined.
    if (head->state == VoiceState::Error) return;
    const bool decoded = head->state == VoiceState::Decoding || head->state == VoiceState::Playing;
    setVoiceState(head.get(), decoded ? VoiceState::Ready : VoiceState::Undefined);
}

void WWWSpeechManager::removeFromPlayList(ManagedVoice* entry) {
    // Keeps the entry alive while the lists and the download node drop their references to it.
    core::Ref<ManagedVoice> held(entry);
    if (_DownloadingVoiceNode.get() == entry) {
        // The node is cleared ahead of the cancel, so onDownloadComplete ignores the cancelled
        // result.
        _DownloadingVoiceNode = nullptr;
        _Downloader->CancelAsync();
        setVoiceState(entry, VoiceState::Undefined);
    }
    // The head may already be decoding or playing, so its removal also has to stop the source and
    // clear the clip.
    if (!_PlayList.empty() && _PlayList.front().get() == entry) return stopCurrentPlaying();
    auto found = std::find(_PlayList.begin(), _PlayList.end(), held);
    if (found == _PlayList.end()) return;
    _PlayList.erase(found);
    setVoiceState(entry, entry->data ? VoiceState::Ready : VoiceState::Undefined);
}

// Compares addresses, not voice ids, so it finds this very entry and not another one made for the
// same id.
bool WWWSpeechManager::InList(const PlayList& list, const ManagedVoice* entry) {
    return std::any_of(list.begin(), list.end(),
                       [entry](const core::Ref<ManagedVoice>& held) { return held.get() == entry; });
}

}  // namespace tarvix::voice
