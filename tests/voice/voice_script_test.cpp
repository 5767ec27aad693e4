// The voice messages from a real script: the facade's members and subscriptions, the manager through
// the generic object view, a recording from a WAV microphone uploaded and recognised, and a second
// manager playing it by id.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Guid.hpp"
#include "voice/codec/AMRCodec.hpp"
#include "voice_fixture.hpp"
#include "wav_file.hpp"

namespace tarvix::voice {
namespace {

// A 16-bit mono 8000 Hz WAV file of a tone.
std::vector<uint8_t> toneWav(int32_t samples) {
    // Each sample advances the phase by 0.2 radians, about 255 Hz at 8000 samples a second, and
    // the peak of 9000 fits in 16 bits.
    std::vector<uint8_t> data;
    for (int32_t i = 0; i < samples; ++i) {
        // The detour through int16_t keeps a negative sample's two's complement bits, so -2
        // becomes 0xFFFE and is stored as FE FF.
        const auto value = static_cast<uint16_t>(static_cast<int16_t>(std::lround(9000 * std::sin(i * 0.2))));
        data.push_back(static_cast<uint8_t>(value));
        data.push_back(static_cast<uint8_t>(value >> 8));
    }
    return testing::wavFile(1, 8000, 16, data);
}

// Adds a frame loop that drives a script's own tick(), so a test must define that function in its
// script before it waits with scriptFrames().
class VoiceScriptTest : public testing::VoiceFixture {
protected:
    // Frames that run the script's tick() until `done` holds, waiting for the threads meanwhile.
    bool scriptFrames(const std::function<bool()>& done) {
        // With at least a millisecond of sleep per frame, the limit gives the threads five seconds
        // or more of real time before the wait gives up with false.
        for (int i = 0; i < 5000; ++i) {
            stepped.clock->Advance(kFrame);
            engine::FrameLoop::Step();
            // A failing tick() ends the wait at once. `done` is asked after it, so the condition
            // sees what this frame changed.
            if (!script("tick()")) return false;
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(VoiceScriptTest, ARecordingTravelsFromTheMicrophoneToASecondManager) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tarvix_voice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 16000 samples are two seconds, more than the one second recorded below, so the clip's size
    // shows that the recording stopped on its length and not at the end of the tone.
    const std::vector<uint8_t> wav = toneWav(16000);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(dir / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), wav.size());
    std::ifstream file(dir / "tone.wav", std::ios::binary);
    // The bytes are in memory from here on, so the directory can go before the microphone gets its
    // source.
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    engine::Microphone::SetSource(engine::Microphone::FromWav(read));
    services.expectCredentials("client 1", "the key", "the secret", "tok");

    auto listener = core::MakeRef<engine::GameObject>("listener");
    auto other = core::MakeRef<WWWSpeechManager>();
    other->SetAudioSource(listener->AddComponent<engine::AudioSource>());
    global("other", core::Var(core::Ref<core::Object>(other)));
    global("up", core::Var(services.uploadUrl()));
    global("down", core::Var(services.downloadUrl()));
    // The script launches three times in a row: the first launch starts the recording, the other
    // two meet one that is already running. tick() updates the second manager once `playing` is
    // set, and notes its state when it differs from the last one noted, so 5, 5, 6 is kept as 5,
    // 6.
    ASSERT_TRUE(script(R"(
        mgr = LogicManager.SpeechManager
        Export2Lua.SetVoiceUploadURL(up)
        Export2Lua.SetVoiceDownloadURL(down)
        Export2Lua.SetVoiceServerId("7")
        Export2Lua.SetVoiceRecognitionAPIId("client 1")
        Export2Lua.SetVoiceRecognitionAPIKey("the key")
        Export2Lua.SetVoiceRecognitionSecretKey("the secret")
        began, states = 0, {}
        Export2Lua.RegisteVoiceRecordBegin(function() began = began + 1 end)
        Export2Lua.RegisteVoiceRecordEnd(function(id, seconds) recorded, length = id, seconds return true end)
        Export2Lua.RegisteVoiceStateChanged(function(id, state) states[#states + 1] = state end)
        Export2Lua.RegisteVoiceRecognitonEnd(function(text, id) heard, heardId = text, id end)
        started = Export2Lua.LaunchRecord(1)
        again = mgr:LaunchRecord(1)
        againFacade = Export2Lua.LaunchRecord(1)
        played = {}
        function tick()
            mgr:Update()
            if playing then
                other:Update()
                local state = other:GetVoiceState(recorded)
                if played[#played] ~= state then played[#played + 1] = state end
            end
        end
    )"));
    // The facade answers a refused launch with the number 0, the manager with false, and neither
    // raises the begin event again. In Lua `..` binds tighter than `==`, so the fifth case
    // compares two joined strings.
    expectCases({{"return type(started) .. ' ' .. started", "number 1"},
                 {"return type(again) .. ' ' .. tostring(again)", "boolean false"},
                 {"return againFacade", "0"},
                 {"return began", "1"},
                 {"return mgr.ServerID .. ' ' .. mgr.VoiceUploadURL == '7 ' .. up", "true"},
                 {"return mgr.VoiceRecognitionAPIId", "client 1"}});
    // Both conditions are waited for, so the checks below don't depend on whether the last state
    // or the recognised text comes first.
    ASSERT_TRUE(
        scriptFrames([&] { return run("return #states") == "3" && run("return heard ~= nil") == "true"; }));
    expectCases({{"return table.concat(states, ',')", "4,2,0"},
                 {"return heard .. ' ' .. tostring(heardId == recorded)", "hello true"},
                 {"return length >= 1.0 and length < 1.05", "true"}});
    const std::string id = run("return recorded");
    EXPECT_TRUE(engine::Guid::IsGuidText(id));
    // The clip is looked up under server "7", the id the script set through the facade, so a hit
    // also proves that the upload carried it.
    const std::optional<std::vector<uint8_t>> clip = services.stored("7", id);
    ASSERT_TRUE(clip);
    // 8000 samples are the one second asked for, at 8000 Hz.
    EXPECT_EQ(clip->size(), static_cast<size_t>(AMRCodec::EncodedSize(8000)));

    // The second manager has its own address and server id. It shares nothing with the first here
    // but the voice id, so the clip has to come from the server.
    ASSERT_TRUE(script(R"(
        other.VoiceDownloadURL = down
        other.ServerID = "7"
        other:QueueVoicePlay(recorded)
        playing = true
    )"));
    ASSERT_TRUE(scriptFrames([&] { return run("return played[#played]") == "2"; }));
    expectCases(
        {{"return table.concat(played, ',')", "5,6,7,2"}, {"return other:GetVoiceState(recorded)", "2"}});
    EXPECT_EQ(services.downloadedIds(), std::vector<std::string>{id});
    // The streamed message is evaluated when the check fails, so problems()[0] isn't read from an
    // empty list.
    EXPECT_TRUE(services.problems().empty()) << services.problems()[0];
    EXPECT_TRUE(logged(engine::LogType::Error).empty()) << logged(engine::LogType::Error)[0];
    other->Dispose();
}

// Both functions are called, and the first one's true isn't enough to keep the recording. The
// second answers `1, true`, where the true stands in second place and doesn't count.
TEST_F(VoiceScriptTest, ARecordEndFunctionThatAnswersNoTrueDropsTheRecording) {
    engine::Microphone::SetSource(engine::Microphone::Sine(200, 0.3f));
    global("up", core::Var(services.uploadUrl()));
    ASSERT_TRUE(script(R"(
        mgr = LogicManager.SpeechManager
        mgr.VoiceUploadURL = up
        asked = 0
        Export2Lua.RegisteVoiceRecordEnd(function(id, seconds) asked = asked + 1 return true end)
        Export2Lua.RegisteVoiceRecordEnd(function(id, seconds) asked = asked + 1 return 1, true end)
        function tick() mgr:Update() end
    )"));
    // One half-second recording, answered by `answers` more functions; nothing is uploaded.
    auto recordDropped = [&](const std::string& answers) {
        // A failed ASSERT in this lambda leaves the lambda alone; the test itself goes on.
        ASSERT_TRUE(script("Export2Lua.LaunchRecord(3)"));
        tick(1, 0.5);
        ASSERT_TRUE(script("Export2Lua.StopRecord(false)"));
        ASSERT_TRUE(scriptFrames([&] { return run("return asked") == answers; }));
        // Ten more frames give an upload that was started by mistake time to reach the server
        // before the list is checked.
        int frames = 0;
        scriptFrames([&] { return ++frames == 10; });
        EXPECT_TRUE(services.uploadedIds().empty());
    };
    recordDropped("2");
    // The functions add up, so the next recording asks three of them and `asked` goes from 2 to 5.
    ASSERT_TRUE(script(
        "Export2Lua.RegisteVoiceRecordEnd(function(id, seconds) asked = asked + 1 error('broken') end)"));
    recordDropped("5");  // a failing function counts as false
    // StopRecord(true) ends a recording without asking the functions, so `asked` stays at 5.
    // Queueing an id that is no GUID must not raise a script error either.
    ASSERT_TRUE(
        script("Export2Lua.LaunchRecord(3) Export2Lua.StopRecord(true) Export2Lua.QueueVoicePlay('nope')"));
    int frames = 0;
    scriptFrames([&] { return ++frames == 10; });
    EXPECT_EQ(run("return asked"), "5");
}

TEST_F(VoiceScriptTest, ARecordingLengthOutsideOneSecondToAnHourIsAnErrorBeforeTheBeginEvent) {
    ASSERT_TRUE(script(R"(
        mgr = LogicManager.SpeechManager
        began = 0
        Export2Lua.RegisteVoiceRecordBegin(function() began = began + 1 end)
    )"));
    // 0 and 3601 lie just outside the range, and the last two are the ends of a 32-bit integer.
    // They are kept as text because they are pasted into the call.
    for (const char* seconds : {"0", "-1", "3601", "2147483647", "-2147483648"}) {
        for (const char* launch : {"Export2Lua.LaunchRecord(", "mgr:LaunchRecord("}) {
            const std::string call = std::string("return ") + launch + seconds + ")";
            // run() hands back the error's text when the script fails, so the message can be
            // checked like a result.
            EXPECT_THAT(run(call), ::testing::HasSubstr("a recording lasts 1 to 3600 seconds")) << call;
        }
    }
    // The ten refused calls raised no begin event. The cases run in order: 3600, the longest
    // length allowed, starts a recording, and the last case then finds one event.
    expectCases({{"return began", "0"},
                 {"return Export2Lua.LaunchRecord(3600)", "1"},
                 {"Export2Lua.StopRecord(true) return began", "1"}});
}

}  // namespace
}  // namespace tarvix::voice
