// The speech-to-text client against the loopback speech service: the token once a run, the answers'
// readings, the failures, and credentials that never reach the log.
#include <gtest/gtest.h>

#include <optional>

#include "platform/web/WebRequest.hpp"
#include "voice_fixture.hpp"

namespace tarvix::voice {
namespace {

using Answer = testing::VoiceServices::Answer;

// These tests record short takes through the fixture's speech manager and compare what it reports
// with what the loopback service counted. SetUp gives the service and the manager the same
// credentials and hooks the manager's two delegates, which fill recordedId and heard. A test sets
// the service's answers first, then calls recordOne, which returns only after the requests and the
// upload have settled, so the counters can be read at once. The credentials hold spaces, '&', '=',
// '+' and '/', characters that change meaning in a URL or form unless they are escaped.
constexpr const char* kApiId = "app 7&x=1";
constexpr const char* kKey = "key+one";
constexpr const char* kSecret = "secret two";
constexpr const char* kToken = "24.tok/en==";

struct Heard {
    std::string text;
    std::string voiceId;
};

class SpeechRecognitionTest : public testing::VoiceFixture {
protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        services.expectCredentials(kApiId, kKey, kSecret, kToken);
        manager = &speech();
        manager->SetVoiceRecognitionAPIId(kApiId);
        manager->SetVoiceRecognitionAPIKey(kKey);
        manager->SetVoiceRecognitionAPISecretKey(kSecret);
        // The delegate answers true so that the manager keeps the recording; its id is also the
        // signal recordOne waits for.
        manager->VoiceRecordEnd.Combine(
            *core::Delegate<bool(std::string, float)>::FromFunction([this](std::string id, float) {
                recordedId = id;
                return true;
            }));
        manager->VoiceVoiceRecogniton.Combine(*core::Delegate<void(std::string, std::string)>::FromFunction(
            [this](std::string text, std::string id) {
                heard.push_back({text, id});
            }));
        engine::Microphone::SetSource(engine::Microphone::Sine(250, 0.4f));
    }
    // Records a quarter of a second and, unless `quiet`, waits until the services are done with it.
    void recordOne(bool quiet = false) {
        recordedId.clear();
        // The sum covers both cases: with a token in hand only the recognition count grows, and
        // after a refused token only the token count does.
        const int before = services.tokenRequests() + services.recognitionRequests();
        // A failed ASSERT leaves only this helper, so the calling test still runs its remaining
        // lines.
        ASSERT_TRUE(manager->LaunchRecord(5));
        tick(1, 0.25);
        manager->StopRecord(false);
        ASSERT_TRUE(pump([&] { return !recordedId.empty(); }));
        if (quiet) return tick(8);
        // A counted request must be seen first; otherwise the idle count below could reach twenty
        // before the first request had started.
        ASSERT_TRUE(
            runFrames([&] { return services.tokenRequests() + services.recognitionRequests() > before; }));
        // Done once no request has run for twenty frames: the routines start the next within one.
        int idle = 0;
        ASSERT_TRUE(pump([&] {
            // One busy frame sets the count back to zero, so the gap between the token's answer
            // and the recognition request does not pass for the end.
            idle = web::WebRequest::RunningCount() == 0 ? idle + 1 : 0;
            return idle == 20;
        }));
        ASSERT_TRUE(pump([&] { return manager->GetVoiceState(recordedId) != VoiceState::Uploading; }));
    }

    WWWSpeechManager* manager = nullptr;
    std::string recordedId;
    std::vector<Heard> heard;
};

// The second take must leave the token count at 1 while the recognition count goes from 1 to 2,
// which shows that the manager reuses the token it holds.
TEST_F(SpeechRecognitionTest, TheFirstRecordingAsksForTheTokenAndTheSecondOnlyRecognises) {
    recordOne();
    EXPECT_EQ(services.tokenRequests(), 1);
    EXPECT_EQ(services.recognitionRequests(), 1);
    EXPECT_EQ(manager->AccessToken(), kToken);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "hello");
    EXPECT_EQ(heard[0].voiceId, recordedId);
    recordOne();
    EXPECT_EQ(services.tokenRequests(), 1);
    EXPECT_EQ(services.recognitionRequests(), 2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].voiceId, recordedId);
    // The streamed text is evaluated only when the check fails, so problems()[0] is not read from
    // an empty list.
    EXPECT_TRUE(services.problems().empty()) << services.problems()[0];
}

struct AnswerCase {
    Answer answer;
    std::vector<std::string> results;
    std::string json;
    // Empty optional means the delegate must not be called at all; an empty string means it must
    // be called with no text.
    std::optional<std::string> reported;
};

class RecognitionAnswerCaseTest : public SpeechRecognitionTest,
                                  public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RecognitionAnswerCaseTest, ReportsWhatTheAnswerHolds) {
    const AnswerCase c = GetParam();
    services.answerRecognition(c.answer, c.results, c.json);
    recordOne();
    EXPECT_EQ(services.recognitionRequests(), 1);
    if (c.reported) {
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].text, *c.reported);
    } else {
        EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(manager->GetVoiceState(recordedId), VoiceState::Undefined) << "uploaded, whatever the answer";
}

// Of several results the first is reported. A JSON answer without a usable result still reports an
// empty text, even when its "result" holds "x" but the message is an error or absent, or when the
// root is an array. A server error, a refusal or a body that is not JSON reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RecognitionAnswerCaseTest,
    ::testing::Values(
        AnswerCase{Answer::Success, {"first", "second"}, {}, "first"},
        AnswerCase{Answer::Success, {}, {}, ""},
        AnswerCase{Answer::Success, {}, R"({"err_msg": "speech quality error.", "result": ["x"]})", ""},
        AnswerCase{Answer::Success, {}, R"({"result": ["x"]})", ""},
        AnswerCase{Answer::Success, {}, R"([1, 2])", ""},
        AnswerCase{Answer::ServerError, {}, {}, std::nullopt},
        AnswerCase{Answer::Unauthorized, {}, {}, std::nullopt},
        AnswerCase{Answer::NotJson, {}, {}, std::nullopt}));

// Unlike a failed recognition, which stays silent, a failed token calls the delegate with an empty
// text. The failure is not remembered, so the next take asks for a token again.
TEST_F(SpeechRecognitionTest, AFailedTokenReportsAnEmptyTextAndTheNextRecordingAsksAgain) {
    services.answerToken(Answer::Unauthorized);
    recordOne();
    EXPECT_EQ(services.tokenRequests(), 1);
    EXPECT_EQ(services.recognitionRequests(), 0) << "no request without a token";
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "");
    EXPECT_EQ(manager->AccessToken(), "");
    const std::vector<std::string> lines = logged(engine::LogType::Log);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("getStrAccess error ", 0) == 0;
    }));
    services.answerToken(Answer::Success);
    recordOne();
    EXPECT_EQ(services.tokenRequests(), 2);
    EXPECT_EQ(services.recognitionRequests(), 1);
    // The failed take left its empty entry at the front, so the new text is the last one.
    EXPECT_EQ(heard.back().text, "hello");
}

// The takes go through a token answer that cannot be parsed and then through failed recognitions
// made with a valid token, the paths where a log line could quote a request or an answer.
TEST_F(SpeechRecognitionTest, TheCredentialsAndTheTokenNeverReachTheLog) {
    services.answerToken(Answer::NotJson);
    recordOne();
    services.answerToken(Answer::Success);
    services.answerRecognition(Answer::ServerError);
    recordOne();
    recordOne();
    for (engine::LogType type : {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error})
        for (const std::string& line : logged(type))
            for (const char* secret : {kKey, kSecret, kToken, "tok%2Fen"})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(SpeechRecognitionTest, TheReviewBuildSendsNothing) {
    shell::SystemDefine::bPingIOS = true;
    // No request will come, so the quiet form runs eight frames instead of waiting for a counter
    // to move.
    recordOne(true);
    shell::SystemDefine::bPingIOS = false;
    EXPECT_EQ(services.tokenRequests() + services.recognitionRequests(), 0);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace tarvix::voice
