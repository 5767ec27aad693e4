// The voice manager against the loopback voice server: uploads one after another, downloads and plays
// in queue order, dequeueing, the sweep, the veto, the checked ids, the tagged completions, the bad
// addresses, the wrapping tick counter and the dropped late decode.
#include <gtest/gtest.h>

#include <map>
#include <numbers>

#include "platform/engine/Guid.hpp"
#include "voice/codec/AMRCodec.hpp"
#include "voice_fixture.hpp"

namespace tarvix::voice {
namespace {

using Answer = testing::VoiceServices::Answer;

// The tests record voices or queue stored ones, step frames, and compare the state changes the
// manager announced with what the loopback server saw. VoiceStateChanged fills a list for each id,
// and the lists use the numbers 0 Undefined, 1 Error, 2 Ready, 3 Waiting, 4 Uploading, 5
// Downloading and 7 Playing. Network and decoding threads finish in real time, but their results
// take effect in Update, so a test has to keep stepping. pump does that without moving engine
// time, which holds a playing voice in place; tick and runFrames let playback and idle times
// advance.
std::vector<uint8_t> clipOf(int32_t samples) {
    std::vector<float> pcm(static_cast<size_t>(samples));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.4f * static_cast<float>(std::sin(i * 0.05));
    std::vector<uint8_t> clip(static_cast<size_t>(AMRCodec::EncodedSize(samples)));
    AMRCodec::EncodePCMF32(pcm.data(), samples, clip.data(), static_cast<int32_t>(clip.size()));
    return clip;
}

class VoiceManagerTest : public testing::VoiceFixture {
protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        // With this flag set a recording makes no token or recognition request, so the manager's
        // uploads are the only traffic a recording causes.
        shell::SystemDefine::bPingIOS = true;  // no speech service here
        manager = &speech();
        manager->VoiceStateChanged.Combine(*core::Delegate<void(std::string, int32_t)>::FromFunction(
            [this](std::string id, int32_t state) { states[id].push_back(state); }));
        engine::Microphone::SetSource(engine::Microphone::Sine(300, 0.5f));
        trackRecordings();
    }
    void TearDown() override {
        // The flag is static and would carry over into the tests that expect speech requests.
        shell::SystemDefine::bPingIOS = false;
        VoiceFixture::TearDown();
    }
    // One recording of `seconds`, ended by the script; answers its id once the manager holds it.
    std::string recordVoice(double seconds) {
        // Cleared first, so that the wait below cannot be satisfied by the previous recording's
        // id.
        lastRecorded.clear();
        // ASSERT cannot be used in a function that returns a value; on a timeout the answer is an
        // empty id.
        EXPECT_TRUE(manager->LaunchRecord(10));
        tick(1, seconds);
        manager->StopRecord(false);
        EXPECT_TRUE(pump([&] { return !lastRecorded.empty(); }));
        return lastRecorded;
    }
    std::string storedVoice(int32_t samples = 1600) {
        std::string id = engine::Guid::NewGuid();
        // "999" is the server id the manager uses, so the clip is found under the address it asks
        // for. The fresh id is unknown to the manager, and its first play has to download.
        services.store("999", id, clipOf(samples));
        return id;
    }
    void trackRecordings() {
        manager->VoiceRecordEnd.Combine(
            *core::Delegate<bool(std::string, float)>::FromFunction([this](std::string id, float) {
                lastRecorded = id;
                // True accepts the recording; a false answer would make the manager drop it before
                // any upload.
                return true;
            }));
    }
    // Looking up an unknown id adds an empty list for it, so tests that expect states to be empty
    // must not call this first.
    std::vector<int32_t> statesOf(const std::string& id) { return states[id]; }

    WWWSpeechManager* manager = nullptr;
    std::map<std::string, std::vector<int32_t>> states;
    std::string lastRecorded;
};

TEST_F(VoiceManagerTest, TheShellMakesOneManagerPlayingOnThePersistentSpeechObject) {
    engine::GameObject* speechObject = engine::GameObject::Find("Speech");
    ASSERT_NE(speechObject, nullptr);
    // The manager has to play through the source on the "Speech" object, not through one of its
    // own.
    EXPECT_EQ(manager->AudioSource(), speechObject->GetComponent<engine::AudioSource>());
    EXPECT_EQ(shell::LogicManager::SpeechManager(), manager);
    EXPECT_EQ(manager->ServerID(), "999");
}

TEST_F(VoiceManagerTest, TwoRecordingsUploadOneAfterTheOther) {
    const std::string first = recordVoice(0.5);
    const std::string second = recordVoice(0.25);
    ASSERT_NE(first, second);
    EXPECT_TRUE(engine::Guid::IsGuidText(first));
    // Three changes are the whole life of an upload, so the second voice reaching them means both
    // are finished.
    ASSERT_TRUE(pump([&] { return statesOf(second).size() == 3; }))
        << ::testing::PrintToString(statesOf(first)) << ::testing::PrintToString(services.problems())
        << ::testing::PrintToString(logged(engine::LogType::Log));
    // Uploading, Ready, then Undefined: once uploaded, a recording is forgotten. Its wait for the
    // upload slot is not announced.
    EXPECT_EQ(statesOf(first), (std::vector<int32_t>{4, 2, 0}));
    EXPECT_EQ(statesOf(second), (std::vector<int32_t>{4, 2, 0}));
    EXPECT_EQ(services.uploadedIds(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(services.maxConcurrentUploads(), 1);
    // Half a second is 4000 samples, or 25 frames of 160, which gives 6 + 25 * 32 = 806 bytes.
    EXPECT_EQ(services.stored("999", first)->size(), static_cast<size_t>(AMRCodec::EncodedSize(4000)));
    EXPECT_EQ(manager->GetVoiceState(first), VoiceState::Undefined);
    EXPECT_TRUE(services.problems().empty()) << services.problems()[0];
}

TEST_F(VoiceManagerTest, ThreeUnknownVoicesDownloadAndPlayInQueueOrder) {
    // The lengths differ, with the shortest last, so the order of play cannot come from which
    // voice is ready or finished first.
    const std::vector<std::string> ids = {storedVoice(800), storedVoice(1600), storedVoice(400)};
    std::vector<std::string> played;
    manager->VoiceStateChanged.Combine(
        *core::Delegate<void(std::string, int32_t)>::FromFunction([&](std::string id, int32_t state) {
            if (state == 7) played.push_back(id);
        }));
    for (const std::string& id : ids) manager->QueueVoicePlay(id);
    // The first download starts inside QueueVoicePlay, with no Update in between; the others wait
    // because one is already under way.
    EXPECT_EQ(manager->GetVoiceState(ids[0]), VoiceState::Downloading);
    EXPECT_EQ(manager->GetVoiceState(ids[1]), VoiceState::Waiting);
    // Playback ends only as engine time passes, so this wait uses runFrames and not pump.
    ASSERT_TRUE(runFrames([&] { return statesOf(ids[2]).size() == 5; }));
    EXPECT_EQ(played, ids);
    EXPECT_EQ(services.downloadedIds(), ids);
    // Each voice waits, downloads, waits again for its turn to play, plays and stays Ready.
    for (const std::string& id : ids) EXPECT_EQ(statesOf(id), (std::vector<int32_t>{3, 5, 3, 7, 2})) << id;
    EXPECT_EQ(manager->AudioSource()->Clip(), nullptr);
    EXPECT_TRUE(services.problems().empty());
}

TEST_F(VoiceManagerTest, AReadyVoicePlaysWithoutADownloadAndQueueingAnActiveOneDoesNothing) {
    const std::string id = storedVoice();
    manager->QueueVoicePlay(id);
    manager->QueueVoicePlay(id);  // Downloading
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(id) == VoiceState::Playing; }));
    manager->QueueVoicePlay(id);  // Playing
    // 1600 samples last 0.2 s; the limit of 64 frames keeps a voice that never ends from hanging
    // the test.
    for (int i = 0; i < 64 && manager->GetVoiceState(id) != VoiceState::Ready; ++i) tick();
    ASSERT_EQ(manager->GetVoiceState(id), VoiceState::Ready);
    manager->QueueVoicePlay(id);
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(id) == VoiceState::Playing; }));
    EXPECT_EQ(services.downloadedIds().size(), 1u);
    // The replay adds only Waiting and Playing. There is no second 5, because the clip from the
    // first download is still held.
    EXPECT_EQ(statesOf(id), (std::vector<int32_t>{3, 5, 3, 7, 2, 3, 7}));
}

TEST_F(VoiceManagerTest, DequeueingCancelsADownloadAndStopsPlayback) {
    const std::string playing = storedVoice(8000);
    manager->QueueVoicePlay(playing);
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(playing) == VoiceState::Playing; }));
    manager->DequeueVoicePlay(playing);
    // Stopping a voice that has its clip leaves it Ready, while cancelling one still downloading,
    // as below, takes it back to Undefined.
    EXPECT_EQ(manager->GetVoiceState(playing), VoiceState::Ready);
    EXPECT_FALSE(manager->AudioSource()->IsPlaying());
    services.answerDownloads(Answer::Stall);
    const std::string slow = storedVoice();
    manager->QueueVoicePlay(slow);
    ASSERT_TRUE(pump([&] { return services.stalled() == 1; }));
    manager->DequeueVoicePlay(slow);
    EXPECT_EQ(statesOf(slow), (std::vector<int32_t>{3, 5, 0}));
    tick(10);
    // The server's answer comes only after the cancel, and the frames around it give the stale
    // completion every chance to act.
    services.release();
    pump([&] { return services.stalled() == 0; });
    tick(10);
    EXPECT_EQ(manager->GetVoiceState(slow), VoiceState::Undefined) << "the cancelled completion is ignored";
}

TEST_F(VoiceManagerTest, ADownloadErrorSetsErrorAndTheQueueGoesOn) {
    const std::string missing = engine::Guid::NewGuid();
    const std::string present = storedVoice();
    manager->QueueVoicePlay(missing);
    manager->QueueVoicePlay(present);
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(present) == VoiceState::Playing; }));
    // The server has no such voice, so its download ends in Error, and the failure must free the
    // slot for the voice behind it.
    EXPECT_EQ(statesOf(missing), (std::vector<int32_t>{3, 5, 1}));
    EXPECT_EQ(manager->GetVoiceState(missing), VoiceState::Error);
    manager->QueueVoicePlay(missing);
    EXPECT_EQ(statesOf(missing).size(), 3u) << "an Error voice is not queued again";
}

TEST_F(VoiceManagerTest, AVoiceIdleForSixtySecondsIsForgotten) {
    const std::string id = storedVoice(400);
    manager->QueueVoicePlay(id);
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(id) == VoiceState::Playing; }));
    for (int i = 0; i < 64 && manager->GetVoiceState(id) != VoiceState::Ready; ++i) tick();
    // 58 idle seconds are still below the limit. Twelve more make 70, which leaves room for the
    // sweep, since it runs at intervals and not in every frame.
    tick(58, 1.0);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Ready);
    tick(12, 1.0);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Undefined);
    manager->QueueVoicePlay(id);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Downloading) << "a new entry downloads again";
}

TEST_F(VoiceManagerTest, TheSweepWorksAcrossTheTickCounterWrap) {
    // The counter starts 30 s below its largest value, so the 45 s frame carries it into negative
    // numbers. A plain comparison with the next sweep's tick would then hold the sweep back, and
    // only a wrapping difference gives the true idle time.
    engine::SystemTicks::SetTickCountOrigin(INT32_MAX - 30000);
    const std::string id = storedVoice(400);
    manager->QueueVoicePlay(id);
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(id) == VoiceState::Playing; }));
    for (int i = 0; i < 64 && manager->GetVoiceState(id) != VoiceState::Ready; ++i) tick();
    tick(1, 45.0);  // one long frame past the next sweep's tick and the counter's wrap
    EXPECT_LT(engine::SystemTicks::TickCount(), 0);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Ready) << "not idle for 60 s yet";
    // 45 s and 30 s make 75 s of idleness, beyond the limit.
    tick(30, 1.0);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Undefined);
}

TEST_F(VoiceManagerTest, TheSweepKeepsRecordingsQueuedBehindASlowUpload) {
    services.answerUploads(Answer::Stall);
    const std::string first = recordVoice(0.25);
    ASSERT_TRUE(pump([&] { return services.stalled() == 1; }));
    const std::string second = recordVoice(0.25);
    // The second recording stays Ready for 75 s, longer than the idle limit, but it has not been
    // sent yet and forgetting it would lose it.
    tick(75, 1.0);
    EXPECT_EQ(manager->GetVoiceState(second), VoiceState::Ready);
    // Set before the release, so that the second upload, which starts as soon as the first one
    // ends, is answered normally.
    services.answerUploads(Answer::Success);
    services.release();
    ASSERT_TRUE(pump([&] { return statesOf(second).size() == 3; }));
    // The stalled upload ends in Error when it is let go, and the server never lists it as stored.
    EXPECT_EQ(statesOf(first), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(statesOf(second), (std::vector<int32_t>{4, 2, 0}));
    EXPECT_EQ(services.uploadedIds(), (std::vector<std::string>{second}));
}

TEST_F(VoiceManagerTest, AFalseVetoChangesNothing) {
    int asked = 0;
    manager->VoiceRecordEnd.Combine(*core::Delegate<bool(std::string, float)>::FromFunction(
        [&](std::string, float) { return ++asked, true; }));
    // Added last, after two delegates that answer true: the fixture's and the one above. The count
    // of two shows that both of this test's delegates were asked.
    manager->VoiceRecordEnd.Combine(*core::Delegate<bool(std::string, float)>::FromFunction(
        [&](std::string, float) { return ++asked, false; }));
    ASSERT_TRUE(manager->LaunchRecord(10));
    EXPECT_FALSE(manager->LaunchRecord(10)) << "one recording at a time";
    tick(1, 0.5);
    manager->StopRecord(false);
    ASSERT_TRUE(pump([&] { return asked == 2; }));
    // An upload would need some frames to show itself, so the empty lists are checked only after
    // these.
    tick(20);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(services.uploadedIds().empty());
}

struct IdCase {
    const char* id;
};

class VoiceIdCaseTest : public VoiceManagerTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(VoiceIdCaseTest, OnlyGuidsNameVoices) {
    const std::string id = GetParam().id;
    manager->QueueVoicePlay(id);
    manager->DequeueVoicePlay(id);
    tick(3);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(services.downloadedIds().empty());
    // One warning comes from queueing and one from dequeueing; a refused id is logged but changes
    // no state.
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 2u);
}

// Each row breaks the form in another way: nothing at all, a path, too few digits, a valid id with
// a path or a query behind it, a 'g' that is no hex digit, and a text of the right 36 characters
// with one dash moved to the end. Checking only the length or only the start would let some of
// them through.
INSTANTIATE_TEST_SUITE_P(Table, VoiceIdCaseTest,
                         ::testing::Values(IdCase{""}, IdCase{"../../secret"}, IdCase{"1234"},
                                           IdCase{"0f8fad5b-d9cb-469f-a165-70867728950e/../x"},
                                           IdCase{"0f8fad5b-d9cb-469f-a165-70867728950g"},
                                           IdCase{"0f8fad5bd9cb-469f-a165-70867728950e-"},
                                           IdCase{"0f8fad5b-d9cb-469f-a165-70867728950e?a=b"}));

// A finished download posts its result to be run by the next Update. By then the first voice is
// cancelled and the second is in flight, so the result has to be matched to its own download.
TEST_F(VoiceManagerTest, ACompletionQueuedBeforeACancelNeverLandsOnTheNextDownload) {
    const std::string first = storedVoice();
    const std::string second = storedVoice();
    manager->QueueVoicePlay(first);
    // Wait without Update, so that the first download's completion stays queued.
    for (int i = 0; i < 5000 && !manager->HasQueuedCalls(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(manager->HasQueuedCalls());
    manager->DequeueVoicePlay(first);
    services.answerDownloads(Answer::Stall);
    manager->QueueVoicePlay(second);
    ASSERT_TRUE(pump([&] { return services.stalled() == 1; }));
    // The second answer is stalled, so leaving Downloading here could only come from the first
    // voice's result.
    EXPECT_EQ(manager->GetVoiceState(second), VoiceState::Downloading);
    EXPECT_EQ(manager->GetVoiceState(first), VoiceState::Undefined);
}

// Update runs the calls that were queued when it began. One added meanwhile waits for the next
// Update, so a call that keeps queueing itself cannot hold a frame forever; 3 therefore runs
// before 2.
TEST_F(VoiceManagerTest, AQueuedCallThatQueuesAnotherRunsItInTheNextUpdate) {
    std::vector<int> ran;
    manager->syncMTCall([&] {
        ran.push_back(1);
        manager->syncMTCall([&] { ran.push_back(2); });
    });
    // The exception must not keep the calls behind it from running, nor leave Update, nor appear
    // as an error in the log.
    manager->syncMTCall([&] { throw core::Exception(core::ExceptionKind::Other, "boom"); });
    manager->syncMTCall([&] { ran.push_back(3); });
    manager->Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    manager->Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

TEST_F(VoiceManagerTest, ABadUploadAddressRaisesOnceAndLeavesNothingInFlight) {
    manager->SetVoiceUploadURL("not an address");
    ASSERT_TRUE(manager->LaunchRecord(10));
    tick(1, 0.25);
    manager->StopRecord(false);
    bool raised = false;
    for (int i = 0; i < 5000 && !raised; ++i) {
        try {
            // Update is called directly inside the try, so that the exception can be caught and
            // its kind examined.
            manager->Update();
        } catch (const core::Exception& failure) {
            raised = true;
            EXPECT_EQ(failure.Kind(), core::ExceptionKind::Argument);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(raised);
    // The address fails before the upload begins, so the list goes straight to Error with no
    // Uploading before it.
    EXPECT_EQ(statesOf(lastRecorded), (std::vector<int32_t>{1}));
    EXPECT_NO_THROW(tick(5));
    // A good address does not bring the failed recording back: it has left the queue, and the
    // server receives nothing.
    manager->SetVoiceUploadURL(services.uploadUrl());
    EXPECT_NO_THROW(tick(5));
    EXPECT_TRUE(services.uploadedIds().empty());
}

TEST_F(VoiceManagerTest, ABadDownloadAddressRaisesOnceAndTheQueueGoesOn) {
    manager->SetVoiceDownloadURL("ftp://somewhere/");
    const std::string id = storedVoice();
    // The download starts within this call, so the script that queued the voice gets the
    // exception, not a later Update.
    EXPECT_THROW(manager->QueueVoicePlay(id), core::Exception);
    EXPECT_EQ(statesOf(id), (std::vector<int32_t>{3, 1}));
    EXPECT_NO_THROW(tick(3));
    manager->SetVoiceDownloadURL(services.downloadUrl());
    const std::string next = storedVoice();
    manager->QueueVoicePlay(next);
    // Had the failed voice kept the download slot, this one would stay Waiting.
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(next) == VoiceState::Playing; }));
}

TEST_F(VoiceManagerTest, ADecodeThatCompletesAfterItsEntryLeftIsDropped) {
    const std::string id = storedVoice();
    manager->QueueVoicePlay(id);
    // pump stops in the frame that enters Decoding, before an Update has delivered the decoded
    // clip.
    ASSERT_TRUE(pump([&] { return manager->GetVoiceState(id) == VoiceState::Decoding; }));
    manager->DequeueVoicePlay(id);
    EXPECT_EQ(manager->GetVoiceState(id), VoiceState::Ready);
    // The worker gets time to finish its decode, and the frames after it deliver the late result,
    // which must not start playback.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tick(5);
    EXPECT_EQ(manager->AudioSource()->Clip(), nullptr);
    // Decoding was reached but is not in the list: the manager enters it without announcing it.
    // The last 2 is the dequeue, which keeps the downloaded voice Ready.
    EXPECT_EQ(statesOf(id), (std::vector<int32_t>{3, 5, 3, 2}));
}

TEST_F(VoiceManagerTest, DisposingWhileADownloadStallsEndsTheThreads) {
    services.answerDownloads(Answer::Stall);
    manager->QueueVoicePlay(storedVoice());
    ASSERT_TRUE(pump([&] { return services.stalled() == 1; }));
    // Nothing releases the stalled answer first, so Dispose has to end the request itself; if it
    // only waited for the download to finish, the test would hang here.
    manager->Dispose();
    SUCCEED();
}

}  // namespace
}  // namespace tarvix::voice
