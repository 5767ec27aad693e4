// Error reports from the engine log: limits per text, development channels, threads, form fields.

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/EngineLog.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/reports/report_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using report_server::Service;

// Logs errors through the engine log or directly on the entry component, steps frames until the
// loopback server has recorded the posts, and then compares the posted form fields and the entry's
// md5Error counters. The set-up writes channel "prod01" first, because the development channels
// post nothing. Waiting for a record also waits until no web request is running, and the extra
// frames after it give a surplus post the chance to show up before the count is checked.
class ErrorReportTest : public ReportFixture {
protected:
    // The channel text is written after the entry component exists, so these tests rely on the
    // channel being read when an error is reported and not when the entry is created.
    void SetUp() override {
        ReportFixture::SetUp();
        setChannel("prod01");
    }
    // The first field of that name wins. "<missing>" keeps an absent field apart from an empty
    // one, which matters for the role field, where an empty text is a valid expectation.
    std::string field(const report_server::RecordedRequest& request, const std::string& name) const {
        for (const auto& [key, value] : request.form) {
            if (key == name) return value;
        }
        return "<missing>";
    }
};

TEST_F(ErrorReportTest, OneTextIsPostedAtMostTwoHundredTimesARun) {
    for (int i = 0; i < 250; ++i) engine::EngineLog::LogError("boom");
    ASSERT_TRUE(framesUntilRecorded(Service::ErrorReport, 200));
    // framesUntilRecorded is satisfied by 200 or more records, so these frames would let a late
    // 201st post arrive and break the exact count below.
    frames(5);
    auto posts = server->Requests(Service::ErrorReport);
    ASSERT_EQ(posts.size(), 200u);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The form is compared as an ordered list, so moving a field breaks the test as well as
    // changing one. The description ends after "stackTrace:" because LogError was given no stack.
    EXPECT_EQ(posts[0].form, (Fields{{"projectId", "21"},
                                     {"profileName", "Android OS 12"},
                                     {"version", "16843030"},
                                     {"bugDesc", "logString:boom\r\nstackTrace:"},
                                     {"role", ""}}));
    ASSERT_EQ(entry->md5Error.size(), 1u);
    // The counter stops at the limit: 250 calls leave it at 200, not at 250.
    EXPECT_EQ(entry->md5Error.begin()->second, 200);
}

TEST_F(ErrorReportTest, TextsDifferingInOuterBlanksShareACounter) {
    // The loop makes 300 calls, 150 for each spelling. Separate counters would stay below the
    // limit and let all 300 through; one shared counter stops them at 200.
    for (int i = 0; i < 150; ++i) {
        entry->LogError("same text");
        entry->LogError("  same text\t");
    }
    ASSERT_TRUE(framesUntilRecorded(Service::ErrorReport, 200));
    frames(5);
    EXPECT_EQ(server->Requests(Service::ErrorReport).size(), 200u);
    EXPECT_EQ(entry->md5Error.size(), 1u);
}

// The empty md5Error shows that a development channel is turned away before anything is counted,
// so these errors do not use up the limit of their text.
TEST_F(ErrorReportTest, DevelopmentChannelsPostNothing) {
    for (const char* channel : {"synctest", "test", "develop", "publish", "weixin"}) {
        SCOPED_TRACE(channel);
        setChannel(channel);
        engine::EngineLog::LogError("boom");
        engine::EngineLog::LogException("thrown", "at here");
        frames(5);
        EXPECT_TRUE(server->Requests(Service::ErrorReport).empty());
        EXPECT_TRUE(entry->md5Error.empty());
    }
}

TEST_F(ErrorReportTest, OnlyErrorsOfTheMainThreadAreReported) {
    std::thread worker([] {
        engine::EngineLog::LogError("from a worker");
        engine::EngineLog::LogException("thrown on a worker");
    });
    // Joining first puts the worker's two messages ahead of those of the main thread, so one
    // wrongly accepted would appear in the posts checked below.
    worker.join();
    engine::EngineLog::LogWarning("a warning");
    engine::EngineLog::Log("a line");
    // An assertion on the main thread is reported like an error, while the warning and the plain
    // line before it are not. It is the one expected post.
    engine::EngineLog::LogAssertion("asserted");
    ASSERT_TRUE(framesUntilRecorded(Service::ErrorReport, 1));
    frames(10);
    auto posts = server->Requests(Service::ErrorReport);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(field(posts[0], "bugDesc"), "logString:asserted\r\nstackTrace:");
}

TEST_F(ErrorReportTest, RoleFieldPrefersTheRoleId) {
    struct Case {
        const char* account;
        const char* role;
        const char* expected;
    };
    // The role id is used unless it is "0", and then the account id takes its place: "12345" with
    // "0" gives "12345", but with "678" it gives "678". With no account either, the field is still
    // sent, but empty.
    for (const Case& c : {Case{"12345", "0", "12345"}, Case{"12345", "678", "678"}, Case{"", "0", ""}}) {
        SCOPED_TRACE(c.expected);
        // Dropping the earlier records makes index 0 below the post of this case.
        server->ClearRequests();
        LogicManager::sAccountId = c.account;
        LogicManager::sCharID = c.role;
        entry->LogError(std::string("role case ") + c.account + c.role);
        ASSERT_TRUE(framesUntilRecorded(Service::ErrorReport, 1));
        EXPECT_EQ(field(server->Requests(Service::ErrorReport)[0], "role"), c.expected);
    }
}

TEST_F(ErrorReportTest, AFailedGetLogsOneErrorThatBecomesOneReport) {
    std::string url = "http://127.0.0.1:" + std::to_string(report_server::ReportServer::UnusedPort()) + "/x";
    int calls = 0;
    // Starts as true so that only a callback that received no text can turn it false.
    bool answered = true;
    entry->Get(url, [&](const std::optional<std::string>& text) {
        ++calls;
        answered = text.has_value();
    });
    // The test itself logs no error. Get logs its failure, and that log line is what sends the
    // report.
    ASSERT_TRUE(framesUntilRecorded(Service::ErrorReport, 1));
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answered);
    auto errors = logged(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the start up to the blank after the address is fixed; the rest of the text is left open
    // and reused as logged in the check of the post.
    EXPECT_TRUE(errors[0].starts_with("_Get error " + url + " ")) << errors[0];
    auto posts = server->Requests(Service::ErrorReport);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(field(posts[0], "bugDesc"), "logString:" + errors[0] + "\r\nstackTrace:");
}

TEST_F(ErrorReportTest, FailedPostsAreLoggedQuietlyAndSpendTheCount) {
    // Nothing listens on the unused port, so the post fails and the server records nothing. That
    // is why the wait below watches the running requests instead of the records.
    SystemDefine::errorUploadPath =
        "http://127.0.0.1:" + std::to_string(report_server::ReportServer::UnusedPort());
    entry->LogError("lost");
    ASSERT_TRUE(framesUntil([] { return web::WebRequest::RunningCount() == 0; }));
    frames(2);
    bool quiet = false;
    for (const std::string& line : logged(engine::LogType::Log))
        quiet = quiet || line.starts_with("error log error");
    EXPECT_TRUE(quiet);
    // The failure has to be logged as a plain line: an error line would itself be reported, and
    // its post would fail in the same way.
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
    // The attempt counts even though nothing was delivered, so failing posts also run into the
    // limit per text.
    EXPECT_EQ(entry->md5Error.begin()->second, 1);
}

}  // namespace
}  // namespace tarvix::shell::testing
