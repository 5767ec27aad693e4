// Telemetry records: golden texts and signatures, the once-per-installation rule, first activation.

#include <gtest/gtest.h>

#include "platform/web/WebRequest.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/reports/ReportTexts.hpp"
#include "shell/reports/report_fixture.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell::testing {
namespace {

using report_server::AnswerMode;
using report_server::Service;

// Sends telemetry through the entry component and checks what the server recorded: the complete
// JSON texts, the signatures, and how often a record goes out. The fixture's fixed clock, key and
// device values make the texts repeatable, so they can be compared character by character. What
// must be sent once is remembered in PersistentPrefs, and the tests read those keys directly or
// restart the run to see that they last.
class TelemetryTest : public ReportFixture {
protected:
    // The "data" field of every telemetry post so far.
    std::vector<std::string> records() const {
        std::vector<std::string> texts;
        for (const auto& request : server->Requests(Service::Telemetry)) {
            EXPECT_EQ(request.form.size(), 1u);
            // An empty form gives an empty text, so the failed expectation above is reported
            // without reading a field that is not there.
            texts.push_back(request.form.empty() ? "" : request.form[0].second);
        }
        return texts;
    }
};

TEST_F(TelemetryTest, SignaturesAreGolden) {
    EXPECT_EQ(ReportTexts::RecordSign(10001, kTime, kKey), "7de25fe4005083a1fa2748ee9e7e8f10");
    EXPECT_EQ(ReportTexts::VersionSign(kKey, kTime, 123456), "81df4804778bf8bb9b6e6820af58338e");
    // No test here writes a channel text, so spid carries the default channel. The sign in the
    // address is the VersionSign value checked above for the same time and random number.
    EXPECT_EQ(ReportTexts::VersionUrl(kTime, 123456),
              server->BaseUrl() +
                  "/res/version.php?spid=synctest&cpp=16843030&group_id=az&v=2"
                  "&sign=81df4804778bf8bb9b6e6820af58338e&time=1700000000&random=123456");
}

TEST_F(TelemetryTest, VersionQueryIsSignedAsTheServiceChecks) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A fresh optional for each attempt: a failed request passes no text and leaves it empty,
        // so the wait below ends early only on a real answer.
        std::optional<std::string> answer;
        entry->Get(ReportTexts::GetVersionUrl(),
                   [&](const std::optional<std::string>& text) { answer = text; });
        ASSERT_TRUE(framesUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, "|1");
    }
    auto queries = server->Requests(Service::Version);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_TRUE(queries[0].signatureValid && queries[1].signatureValid);
    int random = std::stoi(queries[0].query["random"]);
    // Both limits are inclusive, so the number has six digits and 999999 itself is not expected.
    EXPECT_GE(random, 100000);
    EXPECT_LE(random, 999998);
}

TEST_F(TelemetryTest, RbiRecordIsGolden) {
    SystemDefine::serverId = 7;
    LogicManager::sAccountId = "acc";
    LogicManager::sCharID = "role";
    // The arguments become mark, mark_value, state and mark_nums, in this order. The value holds
    // quotes and a final backslash to prove that the JSON escapes both.
    entry->Rig(4, "step \"one\"\\", 2, 3);
    ASSERT_TRUE(framesUntilRecorded(Service::Telemetry, 1));
    // The sign equals the RecordSign value of the first test, since it depends only on app id,
    // time and key. Account, role and mark do not enter it.
    EXPECT_EQ(records(),
              std::vector<std::string>{
                  "{\"log_type\":\"rbi\",\"appid\":\"10001\",\"group_id\":\"az\",\"channel_id\":\"synctest\","
                  "\"date\":\"1700000000\",\"version\":\"16843030\",\"device_operators\":\"CHINA MOBILE\","
                  "\"device_os_ver\":\"Android OS 12\",\"device_net_info\":\"Wifi\","
                  "\"device_name\":\"Maker Phone 9\",\"device_resolution\":\"1080*1920\","
                  "\"device_id\":\"dev-42\",\"sign\":\"7de25fe4005083a1fa2748ee9e7e8f10\","
                  "\"user_id\":\"acc\",\"role_id\":\"role\",\"mark\":\"4\","
                  "\"mark_value\":\"step \\\"one\\\"\\\\\",\"state\":\"2\",\"server_id\":\"7\","
                  "\"mark_nums\":\"3\",\"ver\":\"1\"}"});
    EXPECT_TRUE(server->Requests(Service::Telemetry)[0].signatureValid);
}

TEST_F(TelemetryTest, ClientMarksAreSentOncePerInstallation) {
    struct Case {
        int32_t mark;
        const char* value;
        int32_t state;
        int32_t count;
        size_t posts;     // after two calls
        const char* key;  // stored key, or null
    };
    const std::vector<Case> cases = {
        {1, "2", 3, 0, 1, "Ri1302"},
        {1, "x", 20, 0, 2, nullptr},  // state above 19
        {1, "x", 3, 10, 2, nullptr},  // count above 9
        {4, "x", 3, 0, 2, nullptr},   // not a client mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + std::to_string(c.mark) + std::to_string(c.state));
        server->ClearRequests();
        entry->Rig(c.mark, c.value, c.state, c.count);
        // The repeat follows before any frame has run, so the single post of the first case shows
        // that the key is stored when the mark is sent and not when the answer arrives.
        entry->Rig(c.mark, c.value, c.state, c.count);
        ASSERT_TRUE(framesUntilRecorded(Service::Telemetry, c.posts));
        // The wait accepts more posts than asked for, so the exact number is checked separately.
        EXPECT_EQ(server->Requests(Service::Telemetry).size(), c.posts);
        if (c.key) {
            EXPECT_EQ(PersistentPrefs::GetInt(c.key), 1);
        }
    }
}

TEST_F(TelemetryTest, FirstActivationIsSentOnceAcrossRuns) {
    entry->SendFirstActive();
    // One call sends two records: the activation itself and then client mark 1 with value "1" and
    // state 1.
    ASSERT_TRUE(framesUntilRecorded(Service::Telemetry, 2));
    std::vector<std::string> sent = records();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        sent[0],
        "{\"log_type\":\"active\",\"appid\":\"10001\",\"group_id\":\"az\",\"server_id\":\"0\","
        "\"channel_id\":\"synctest\",\"date\":\"1700000000\",\"version\":\"16843030\","
        "\"device_operators\":\"CHINA MOBILE\",\"device_os_ver\":\"Android OS 12\","
        "\"device_net_info\":\"Wifi\",\"device_name\":\"Maker Phone 9\",\"device_resolution\":\"1080*1920\","
        "\"device_id\":\"dev-42\",\"sign\":\"7de25fe4005083a1fa2748ee9e7e8f10\"}");
    EXPECT_NE(sent[1].find("\"mark\":\"1\",\"mark_value\":\"1\",\"state\":\"1\""), std::string::npos);
    EXPECT_TRUE(entry->bFirstActiveState);
    EXPECT_EQ(PersistentPrefs::GetInt("FirstActive"), 1);

    // The new entry component starts without the state of the old one, so only the values saved to
    // disk can hold the records back.
    restartRun();
    server->ClearRequests();
    entry->SendFirstActive();
    // This is the mark that the activation sent in the first run. It stays silent because its key,
    // "Ri1101", was stored then.
    entry->Rig(1, "1", 1, 0);
    // There is no record to wait for, so a fixed number of frames gives a wrong post time to
    // arrive.
    frames(50);
    EXPECT_TRUE(server->Requests(Service::Telemetry).empty());
}

TEST_F(TelemetryTest, RejectedActivationIsRetriedEveryFiveSeconds) {
    // The answer mode stays in force until it is changed, so both records of the first attempt get
    // the malformed answer.
    server->SetAnswer(Service::Telemetry, AnswerMode::Malformed);
    entry->SendFirstActive();
    ASSERT_TRUE(framesUntilRecorded(Service::Telemetry, 2));
    // A malformed answer counts as not delivered: neither the flag nor the stored value is set,
    // which leaves the retry open.
    EXPECT_FALSE(entry->bFirstActiveState);
    EXPECT_EQ(PersistentPrefs::GetInt("FirstActive"), 0);
    entry->CheckSendFirstActive(4.0f);  // not yet 5 s after the last retry (0)
    frames(20);
    EXPECT_EQ(server->Requests(Service::Telemetry).size(), 2u);
    server->SetAnswer(Service::Telemetry, AnswerMode::Good);
    // The argument is the current time in seconds. 4.0 was less than 5 s after 0 and sent nothing;
    // 5.5 is past it and sends the activation again.
    entry->CheckSendFirstActive(5.5f);
    // The post is recorded before its answer has been handled, so the wait watches the flag as
    // well as the running requests.
    ASSERT_TRUE(
        framesUntil([&] { return entry->bFirstActiveState && web::WebRequest::RunningCount() == 0; }));
    EXPECT_EQ(PersistentPrefs::GetInt("FirstActive"), 1);
    // The retry's client mark was stored on the first attempt, so only the activation went out again.
    EXPECT_EQ(server->Requests(Service::Telemetry).size(), 3u);
    bool reported = false;
    for (const std::string& line : logged(engine::LogType::Log))
        reported = reported || line.starts_with("error log active:");
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace tarvix::shell::testing
