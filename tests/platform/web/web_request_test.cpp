// Web requests against the loopback report server: answers, failures, time-outs, forms, files, order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ReportServer.hpp"
#include "platform/engine/Application.hpp"
#include "platform/web/WebRequest.hpp"

namespace tarvix::web {
namespace {

using report_server::AnswerMode;
using report_server::ReportServer;
using report_server::Service;

// Runs WebRequest against a loopback server, and in the tests without this fixture against a
// server of their own, local files and package entries. A test builds a request, sets its handler
// or limits, sends it, polls IsDone until it ends, and then checks result, code, text and error.
// The fixture's server starts once for the suite and is shared through a static pointer. SetUp
// resets it before each test, and the tests that expect a single recorded request, or a normal
// answer after another test asked for status 500, rely on that.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        report_server::ServerConfig config;
        config.key = "test-key";
        // Has to stay well above the 0.2 s time-out used below, and long enough for a /text answer
        // to overtake a /slow one.
        config.slowDelay = std::chrono::milliseconds(1500);
        server = new ReportServer(config);
        ASSERT_TRUE(server->Start());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { server->Reset(); }

    // Polls until the request is done, as the frame-stepped routines do once a frame.
    static void Wait(WebRequest& request) {
        // The loop has no limit of its own, so it counts on the request ending by an answer, a
        // failure or a time-out.
        while (!request.IsDone()) {
        }
    }

    static ReportServer* server;
};

ReportServer* WebRequestTest::server = nullptr;

TEST_F(WebRequestTest, AnswersAndFailuresOfGet) {
    struct Case {
        const char* name;
        std::string url;
        bool succeeds;
        long code;
        std::string textOrError;  // the body on success, a part of the error otherwise
    };
    const std::string base = server->BaseUrl();
    // Code 0 marks a request that got no HTTP answer at all: refused, malformed or of another
    // scheme. A 404 is an answer, so its code is kept although the request counts as failed.
    const std::vector<Case> cases = {
        {"good answer", base + "/text", true, 200, "hello"},
        {"not found", base + "/missing", false, 404, "HTTP error 404"},
        {"refused", "http://127.0.0.1:" + std::to_string(ReportServer::UnusedPort()) + "/text", false, 0,
         "connect"},
        {"malformed address", "http://[::1", false, 0, "URL"},
        {"other scheme", "ftp://127.0.0.1/x", false, 0, "protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.url);
        // Counts handler calls, since a failed request has to complete exactly once just like a
        // good one.
        int completions = 0;
        request->OnComplete([&](WebRequest&) { ++completions; });
        request->Send();
        Wait(*request);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(request->Succeeded(), c.succeeds);
        EXPECT_EQ(request->ResponseCode(), c.code);
        if (c.succeeds) {
            EXPECT_EQ(request->Text(), c.textOrError);
            EXPECT_TRUE(request->Error().empty());
        } else {
            // Matches a part of the message, as the rest of the wording may differ; the full text
            // is printed on a mismatch.
            EXPECT_NE(request->Error().find(c.textOrError), std::string::npos) << request->Error();
        }
    }
}

TEST_F(WebRequestTest, Status500IsAFailure) {
    server->SetAnswer(Service::Text, AnswerMode::ServerError);
    auto request = WebRequest::Get(server->BaseUrl() + "/text");
    request->Send();
    Wait(*request);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->ResponseCode(), 500);
    EXPECT_EQ(request->Error(), "HTTP error 500");
}

TEST_F(WebRequestTest, SlowAnswerPastTheTimeOutFails) {
    auto request = WebRequest::Get(server->BaseUrl() + "/slow");
    // The time-out is in seconds: 0.2 s runs out long before the server's delay of 1500 ms.
    request->SetTimeout(0.2);
    request->Send();
    Wait(*request);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("Timeout"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, PostSendsTheFormFieldsInOrder) {
    WebForm form;
    // Space, ampersand and equals sign have a meaning of their own in a form body, so this value
    // comes back whole only if it is escaped on the way out.
    form.AddField("name", "a b&c=d");
    form.AddField("count", int64_t{-42});
    // Six bytes outside ASCII, which have to arrive unchanged.
    form.AddField("text", "\xe4\xbd\xa0\xe5\xa5\xbd");
    auto request = WebRequest::Post(server->BaseUrl() + "/text", form);
    request->Send();
    Wait(*request);
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    auto recorded = server->Requests(Service::Text);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The fields are compared as a list of pairs, not a map, so their order is checked as well.
    EXPECT_EQ(recorded[0].form,
              (Fields{{"name", "a b&c=d"}, {"count", "-42"}, {"text", "\xe4\xbd\xa0\xe5\xa5\xbd"}}));
    // The answer joins the decoded fields without escaping them again, so the ampersand inside the
    // first value looks like a separator here.
    EXPECT_EQ(request->Text(), "name=a b&c=d&count=-42&text=\xe4\xbd\xa0\xe5\xa5\xbd");
}

TEST_F(WebRequestTest, EmptyFormIsStillAPost) {
    // A form without fields must not turn the request into a GET: the method stays POST and the
    // body is empty.
    auto request = WebRequest::Post(server->BaseUrl() + "/text", WebForm{});
    request->Send();
    Wait(*request);
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    auto recorded = server->Requests(Service::Text);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_TRUE(recorded[0].body.empty());
}

TEST_F(WebRequestTest, CompletionsComeInTheOrderTheTransfersEnd) {
    // Declared before the requests, so it outlives them: their handlers hold a reference to it.
    std::vector<std::string> order;
    auto slow = WebRequest::Get(server->BaseUrl() + "/slow");
    auto fast = WebRequest::Get(server->BaseUrl() + "/text");
    slow->OnComplete([&](WebRequest& r) { order.push_back(r.Text()); });
    fast->OnComplete([&](WebRequest& r) { order.push_back(r.Text()); });
    slow->Send();
    fast->Send();
    // Waits for the slow request first on purpose. The fast one's handler has to run during this
    // wait, not when the fast request is itself polled, or "slow" would come first in the list.
    Wait(*slow);
    Wait(*fast);
    EXPECT_EQ(order, (std::vector<std::string>{"hello", "slow"}));
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
}

TEST_F(WebRequestTest, AbortFailsOnceAndLeavesThePool) {
    auto request = WebRequest::Get(server->BaseUrl() + "/slow");
    int completions = 0;
    request->OnComplete([&](WebRequest&) { ++completions; });
    request->Send();
    // No wait follows, so the abort itself has to end the request. The second call meets a request
    // that is already done and must not run the handler again: the count stays 1.
    request->Abort();
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
}

// The server compresses its text answers for a client that accepts it: the limit counts decoded bytes.
TEST(WebBodyLimitTest, AnswerPastTheBodyLimitFailsAndKeepsNoBody) {
    report_server::ServerConfig config;
    config.key = "test-key";
    // One byte more than the default limit allows. A run of one letter also compresses to a small
    // part of its size, so a limit on the bytes received would let it pass.
    config.text = std::string(WebRequest::kDefaultMaxBodyBytes + 1, 'a');
    ReportServer server(config);
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* name;
        size_t limit;  // 0: the default
        bool succeeds;
    };
    // The first two limits lie below the answer's size. The last equals it and succeeds, so the
    // limit itself is still allowed.
    const Case cases[] = {
        {"default limit", 0, false},
        {"small limit", 1 << 20, false},
        {"limit of the answer's size", config.text.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(server.BaseUrl() + "/text");
        // Left unset for 0, so that the built-in default is what gets tested.
        if (c.limit != 0) request->SetMaxBodyBytes(c.limit);
        request->Send();
        while (!request->IsDone()) {
        }
        EXPECT_EQ(request->Succeeded(), c.succeeds) << request->Error();
        if (c.succeeds) {
            EXPECT_EQ(request->Text().size(), config.text.size());
        } else {
            // MaxBodyBytes gives the limit in force, so the same check fits the default and a
            // limit set by hand.
            EXPECT_EQ(request->Error(),
                      "Answer longer than " + std::to_string(request->MaxBodyBytes()) + " bytes");
            EXPECT_TRUE(request->Text().empty());
        }
    }
}

TEST(WebFileTest, FileAddressesReadLocalFiles) {
    // The process id in the name keeps test runs that overlap from sharing a folder.
    auto folder =
        std::filesystem::temp_directory_path() / ("tarvix_web_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the bytes are written out before a request reads
        // them. Binary mode keeps the line end as given on platforms that would translate it.
        std::ofstream out(folder / "v.txt", std::ios::binary);
        out << "1.1.1.22|a\r\n";
    }
    auto present = WebRequest::Get("file://" + (folder / "v.txt").string());
    auto missing = WebRequest::Get("file://" + (folder / "none.txt").string());
    present->Send();
    missing->Send();
    while (!present->IsDone() || !missing->IsDone()) {
    }
    EXPECT_TRUE(present->Succeeded()) << present->Error();
    EXPECT_EQ(present->Text(), "1.1.1.22|a\r\n");
    EXPECT_FALSE(missing->Succeeded());
    std::filesystem::remove_all(folder);
}

TEST(WebFileTest, AHandlerThatAbortsAnotherEndedRequestLeavesItAborted) {
    auto folder =
        std::filesystem::temp_directory_path() / ("tarvix_web_abort_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "a.txt", std::ios::binary);
        out << "a";
    }
    auto first = WebRequest::Get("file://" + (folder / "a.txt").string());
    auto second = WebRequest::Get("file://" + (folder / "a.txt").string());
    int completions = 0;
    // Whichever handler runs first aborts the other request, whose own handler then aborts back.
    // That second abort hits a request that has already ended well and must leave its result
    // alone.
    first->OnComplete([&](WebRequest&) { ++completions, second->Abort(); });
    second->OnComplete([&](WebRequest&) { ++completions, first->Abort(); });
    first->Send();
    second->Send();
    while (!first->IsDone() || !second->IsDone()) {
    }
    EXPECT_EQ(completions, 2);
    // Which request ends first is not fixed, so the test asks that exactly one succeeded, then
    // picks the other for the error check.
    EXPECT_NE(first->Succeeded(), second->Succeeded());
    EXPECT_EQ((first->Succeeded() ? second : first)->Error(), "Request aborted");
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
    std::filesystem::remove_all(folder);
}

// The device names a package entry by its place inside the package; here the package's assets are the
// streaming folder.
TEST(WebFileTest, PackageEntriesInTheDeviceFormReadTheStreamingFolder) {
    auto root =
        std::filesystem::temp_directory_path() / ("tarvix_web_package_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    std::filesystem::remove_all(root);
    engine::Application::SetRoot(root);
    std::filesystem::create_directories(root / "streaming" / "sub");
    std::filesystem::create_directories(root / "secret");
    // Each file holds its own relative path as text, so the body read back tells which file was
    // opened.
    for (const char* name : {"streaming/loadingbg.jpg", "streaming/sub/v.txt", "secret/key.txt"}) {
        std::ofstream out(root / name, std::ios::binary);
        out << name;
    }
    const std::string package = "jar:file://" + engine::Application::DataPath() + "!/assets/";
    struct Case {
        std::string url;
        bool succeeds;
        std::string text;  // the body read on success
    };
    // The four failures are an entry that does not exist, a path that climbs out of the streaming
    // folder to a file that does exist, a package other than the application's, and an entry
    // outside the assets folder.
    const Case cases[] = {
        {package + "loadingbg.jpg", true, "streaming/loadingbg.jpg"},
        {package + "sub/v.txt", true, "streaming/sub/v.txt"},
        {package + "none.jpg", false, ""},
        {package + "../secret/key.txt", false, ""},
        {"jar:file://" + (root / "other.apk").string() + "!/assets/loadingbg.jpg", false, ""},
        {"jar:file://" + engine::Application::DataPath() + "!/lib/loadingbg.jpg", false, ""},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->Send();
        while (!request->IsDone()) {
        }
        EXPECT_EQ(request->Succeeded(), c.succeeds) << c.url << ": " << request->Error();
        if (c.succeeds) {
            EXPECT_EQ(request->Text(), c.text) << c.url;
        }
        // Reading from the streaming folder must not show in the request: Url still returns the
        // package form.
        EXPECT_EQ(request->Url(), c.url) << "the address stays as given";
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tarvix::web
