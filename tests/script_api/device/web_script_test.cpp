// GlobalExport.Get, Post and GetTexture from real scripts against the loopback report server.

#include <gtest/gtest.h>

#include "device_script_fixture.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::script_api::testing {
namespace {

using report_server::Service;

// Scripts start web requests against the loopback server, and their callbacks leave results in Lua
// globals. Since answers arrive while frames are stepped, each test waits with framesUntilGlobal
// before it reads them. A successful request passes its text or texture to the callback; a failed
// one calls back with no arguments at all, which select('#', ...) tells apart from a nil.
class WebScriptTest : public DeviceScriptFixture {};

TEST_F(WebScriptTest, UnreachableAddressLogsOneErrorAndCallsBackWithoutArguments) {
    std::vector<std::string> errors;
    auto subscription = engine::EngineLog::Subscribe([&](const engine::LogMessage& message) {
        if (message.type == engine::LogType::Error) errors.push_back(message.text);
    });
    ASSERT_TRUE(
        script("GlobalExport.Get('http://127.0.0.1:1/x', function(...) COUNT = select('#', ...) end)"));
    ASSERT_TRUE(framesUntilGlobal("COUNT"));
    EXPECT_EQ(run("return COUNT"), "0");
    // The subscriber holds a reference to the local `errors`, so it must be gone before the test
    // returns.
    engine::EngineLog::Unsubscribe(subscription);
    size_t lines = 0;
    // Each match adds 1. The space after the address belongs to the pattern, so a longer address
    // does not count.
    for (const std::string& line : errors)
        lines += line.find("_Get error http://127.0.0.1:1/x ") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(WebScriptTest, FailuresAnswerWithoutArguments) {
    // 0.3 seconds is well below the server's slow delay of 1500 ms, so the /slow request times
    // out. TearDown sets the default back to 60.
    web::WebRequest::SetDefaultTimeout(0.3);
    ASSERT_TRUE(script(R"(
        results = {}
        GlobalExport.Get(BASE .. '/missing', function(...) results.missing = select('#', ...) end)
        GlobalExport.Get(BASE .. '/slow', function(...) results.slow = select('#', ...) end)
        GlobalExport.Post(BASE .. '/missing', {a = 1}, function(...) results.post = select('#', ...) end)
        GlobalExport.GetTexture(BASE .. '/text', function(...) results.texture = select('#', ...) end)
        GlobalExport.Get(BASE .. '/text')
        GlobalExport.Post(BASE .. '/text', 'not a table', function() results.wrong = true end)
    )"));
    // The order of these waits does not matter, as a result that is already there ends its wait at
    // once.
    ASSERT_TRUE(framesUntilGlobal("results.slow"));
    ASSERT_TRUE(framesUntilGlobal("results.texture"));
    ASSERT_TRUE(framesUntilGlobal("results.post"));
    ASSERT_TRUE(framesUntilGlobal("results.missing"));
    // Four zeros stand for four callbacks without arguments, among them the text that is no image.
    // The final nil shows that a Post whose form is not a table had not called back.
    EXPECT_EQ(run("return results.missing .. results.slow .. results.post .. results.texture .. "
                  "tostring(results.wrong)"),
              "0000nil");
}

TEST_F(WebScriptTest, PostSendsTextIntegerAndEmptyForms) {
    ASSERT_TRUE(script(R"(
        GlobalExport.Post(BASE .. '/text', {name = 'a b', count = 42, other = {}}, function(text) A = text end)
        GlobalExport.Post(BASE .. '/text', {}, function(text) B = text end)
    )"));
    ASSERT_TRUE(framesUntilGlobal("A"));
    ASSERT_TRUE(framesUntilGlobal("B"));
    EXPECT_EQ(run("return B"), "");
    auto posts = reportServer->Requests(Service::Text);
    ASSERT_EQ(posts.size(), 2u);
    std::map<std::string, std::string> fields(posts[0].form.begin(), posts[0].form.end());
    // The two posts may arrive in either order; the swap puts the one with fields first, and the
    // map is then built again from it.
    if (posts[0].form.empty()) std::swap(posts[0], posts[1]);
    fields = std::map<std::string, std::string>(posts[0].form.begin(), posts[0].form.end());
    // The integer 42 goes out as "42", and the table given for `other` as "0".
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"name", "a b"}, {"count", "42"}, {"other", "0"}}));
    EXPECT_TRUE(posts[1].body.empty());
    EXPECT_EQ(posts[1].method, "POST");
}

TEST_F(WebScriptTest, ImagesArriveAsTextures) {
    ASSERT_TRUE(script(
        "GlobalExport.GetTexture(BASE .. '/image', function(t) SIZE = t.width .. 'x' .. t.height end)"));
    ASSERT_TRUE(framesUntilGlobal("SIZE"));
    EXPECT_EQ(run("return SIZE"), "3x2");
}

// The slow request starts first yet must call back last. The two quick ones may finish either way
// round, so both orders are accepted for them.
TEST_F(WebScriptTest, CallbacksComeInCompletionOrder) {
    ASSERT_TRUE(script(R"(
        order = {}
        GlobalExport.Get(BASE .. '/slow', function(text) order[#order + 1] = text end)
        GlobalExport.Get(BASE .. '/text', function(text) order[#order + 1] = text end)
        GlobalExport.Post(BASE .. '/text', {k = 'v'}, function(text) order[#order + 1] = text end)
    )"));
    ASSERT_TRUE(framesUntilGlobal("order[3]"));
    std::string fast = run("return order[1] .. ',' .. order[2]");
    EXPECT_TRUE(fast == "hello,k=v" || fast == "k=v,hello") << fast;
    EXPECT_EQ(run("return order[3]"), "slow");
}

}  // namespace
}  // namespace tarvix::script_api::testing
