/*
 * Drives the download scheduler against a local server and checks what reaches the cache, the
 * progress counter and the finished handler. Tests usually serve a file, set a fault for it,
 * initialise the scheduler, queue the request and step frames until it is reported. Faults with a
 * delay or a byte rate hold a transfer open long enough to act on it midway. Request counts on the
 * server show whether a file was fetched again, which the cache alone could not tell.
 */
#include <zlib.h>

#include <fstream>

#include "download_fixture.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/native/download/FileDownloader.hpp"

namespace tarvix::resources::test {
namespace {

uint32_t Crc(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The files have 3000 to 3199 bytes, so a mixed-up file shows in its length as well as its
// content. One counter is shared by the 200 requests and must end at the sum of their sizes,
// 619900.
TEST_F(DownloadTest, TwoHundredFilesWithAtMostTenInFlight) {
    std::vector<std::string> contents;
    for (int i = 0; i < 200; ++i) contents.push_back(Serve("f" + std::to_string(i), 3000 + i));
    InitScheduler();
    auto notify = core::MakeRef<DownloadNotify>();
    for (int i = 0; i < 200; ++i) {
        std::string name = "f" + std::to_string(i);
        ASSERT_TRUE(Download::instance()->addToLoadQueue(name, name, Crc(contents[i]), notify,
                                                         contents[i].size(), false));
    }
    RunUntil([&] { return finished.size() == 200; });
    EXPECT_LE(server->PeakConnections(), 10);
    EXPECT_EQ(server->TotalRequests(), 200) << "nothing is fetched twice";
    int64_t total = 0;
    for (int i = 0; i < 200; ++i) {
        // The vector is in order of completion, so entry i need not be file i; this line only uses
        // the fact that every entry must be free of errors.
        EXPECT_FALSE(finished[i]->isError);
        EXPECT_EQ(Cached("f" + std::to_string(i)), contents[i]);
        total += static_cast<int64_t>(contents[i].size());
    }
    EXPECT_EQ(notify->BytesReceived(), total);
    EXPECT_TRUE(TemporaryFiles().empty());
}

// Ten retries follow the first attempt, which makes 11 requests while tryTimes stops at 10.
TEST_F(DownloadTest, FileThatAlwaysFailsIsTriedElevenTimesAndReportedOnce) {
    Serve("broken", 100);
    server->SetFault("broken", {.status = 500});
    InitScheduler();
    Download::instance()->addToLoadQueue("broken", "broken", 0, nullptr, 100, false);
    RunUntil([&] { return !finished.empty(); });
    // A few more frames give a second report of the same failure the chance to show up before the
    // count is checked.
    for (int i = 0; i < 5; ++i) engine::FrameLoop::Step();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0]->isError);
    EXPECT_EQ(finished[0]->tryTimes, 10);
    EXPECT_EQ(server->RequestCount("broken"), 11);
    EXPECT_EQ(Cached("broken"), "<missing>");
}

struct Faulted {
    const char* what;
    tools::Fault fault;
    bool withCrc;
};

// Only the flipped byte is queued with a checksum. The other cases pass 0, with which the content
// is not compared, so they have to fail by their status or length.
TEST_F(DownloadTest, EachInjectedFaultLeavesTheCacheAsItWas) {
    const Faulted cases[] = {
        {"404", {.status = 404}, false},
        {"500", {.status = 500}, false},
        {"short body", {.shortBody = true}, false},
        {"flipped byte", {.flipBytes = true}, true},
    };
    std::string content = Serve("res", 5000);
    InitScheduler(1);
    std::filesystem::create_directories(cache);
    for (const Faulted& c : cases) {
        // The old file is written anew for each case, so damage done by one fault cannot hide
        // behind the next.
        std::ofstream(cache / "res", std::ios::binary) << "previous version";
        server->ClearFaults();
        server->SetFault("res", c.fault);
        finished.clear();
        Download::instance()->addToLoadQueue("res", "res", c.withCrc ? Crc(content) : 0, nullptr,
                                             content.size(), false);
        RunUntil([&] { return !finished.empty(); });
        EXPECT_TRUE(finished[0]->isError) << c.what;
        EXPECT_EQ(Cached("res"), "previous version") << c.what;
        EXPECT_TRUE(TemporaryFiles().empty()) << c.what;
    }
}

// A size of 0 is the manifest's request, which the manifest gives no size.
TEST_F(DownloadTest, EndlessOrTricklingBodyFailsAndLeavesTheCacheAsItWas) {
    struct Case {
        const char* what;
        tools::Fault fault;
        uint64_t size;
        std::string error;  // a part of the logged failure
    };
    const Case cases[] = {
        {"endless body of a sized file", {.endlessBody = true}, 6000, "body longer than 6000 bytes"},
        {"endless manifest",
         {.endlessBody = true},
         0,
         "body longer than " + std::to_string(EasyDownload::kUnsizedLimitBytes) + " bytes"},
        {"trickling sized file", {.bytesPerSecond = 2}, 6000, "too slow"},
        {"trickling manifest", {.bytesPerSecond = 2}, 0, "too slow"},
    };
    // At 2 bytes per second these 6000 bytes would take 3000 seconds, far beyond the 120 seconds
    // RunUntil allows, so the trickling cases pass only if the speed check ends them.
    Serve("res", 6000);
    native::FileDownloader::SetLowSpeedWindow(1);  // undone by the fixture
    // With no retries each case makes a single attempt, which is why exactly one error is expected
    // in the log.
    InitScheduler(0);
    std::filesystem::create_directories(cache);
    std::vector<std::string> errors;
    auto subscription = engine::EngineLog::Subscribe([&errors](const engine::LogMessage& message) {
        if (message.type == engine::LogType::Error) errors.push_back(message.text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(cache / "res", std::ios::binary) << "previous version";
        server->ClearFaults();
        server->SetFault("res", c.fault);
        finished.clear();
        errors.clear();
        Download::instance()->addToLoadQueue("res", "res", 0, nullptr, c.size, false);
        RunUntil([&] { return !finished.empty(); });
        EXPECT_TRUE(finished[0]->isError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(Cached("res"), "previous version");
        EXPECT_TRUE(TemporaryFiles().empty());
    }
    engine::EngineLog::Unsubscribe(subscription);
}

TEST_F(DownloadTest, RetryTakesBackItsBytesAndKeepsReporting) {
    std::string content = Serve("flaky", 200000);
    // Two attempts are cut short after half the body, then the file comes whole.
    server->SetFault("flaky", {.shortBody = true});
    InitScheduler();
    auto notify = core::MakeRef<DownloadNotify>();
    // For an ordinary request the caller adds the size to the total. When a request takes over a
    // preload, addToLoadQueue adds it, and the tests below leave this call out.
    notify->AddTotalBytes(static_cast<int64_t>(content.size()));
    Download::instance()->addToLoadQueue("flaky", "flaky", 0, notify, content.size(), false);
    // The second request proves that the first attempt has failed and its retry has begun.
    RunUntil([&] { return server->RequestCount("flaky") >= 2; });
    server->ClearFaults();
    RunUntil([&] { return !finished.empty(); });
    EXPECT_FALSE(finished[0]->isError);
    // The fault is cleared while the second attempt may already be under way, so that attempt can
    // fail or succeed; the number of retries is therefore only bounded from below.
    EXPECT_GE(finished[0]->tryTimes, 1);
    // If a failed attempt kept its bytes, one cut at half of 200000 would leave the counter at
    // 300000 at the end.
    EXPECT_EQ(notify->BytesReceived(), notify->TotalBytes()) << "progress went on through the retry";
    EXPECT_EQ(Cached("flaky"), content);
}

// No frame is stepped between the three calls, so the preload is still waiting when the request
// for the same file arrives. The request changes the waiting entry and adds none: the call returns
// false, tookOver reports the promotion, and one entry remains.
TEST_F(DownloadTest, QueuedPreloadIsPromotedByARequest) {
    std::string content = Serve("p", 4000);
    InitScheduler();
    auto notify = core::MakeRef<DownloadNotify>();
    EXPECT_TRUE(Download::instance()->addToLoadQueue("p", "p", 0, nullptr, content.size(), true));
    EXPECT_FALSE(Download::instance()->addToLoadQueue("p", "p", 0, nullptr, content.size(), true))
        << "a second preload of the same file queues nothing";
    bool tookOver = false;
    EXPECT_FALSE(Download::instance()->addToLoadQueue("p", "p", 0, notify, content.size(), false, &tookOver));
    EXPECT_TRUE(tookOver);
    EXPECT_EQ(Download::instance()->WaitingCount(), 1u);
    RunUntil([&] { return !finished.empty(); });
    for (int i = 0; i < 5; ++i) engine::FrameLoop::Step();
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0]->isPreload);
    // Both flags matter: the entry no longer counts as a preload, but it still records that it
    // began as one.
    EXPECT_TRUE(finished[0]->isStartByPreload);
    EXPECT_EQ(server->RequestCount("p"), 1);
    EXPECT_EQ(notify->TotalBytes(), 4000);
    EXPECT_EQ(notify->BytesReceived(), 4000);
    EXPECT_EQ(Download::instance()->CurrentPreloading(), 0);
}

// At 200000 bytes per second the 60000 bytes take about 0.3 seconds, which leaves time to request
// the file while its preload is running. The total must be there at once, and the bytes that
// arrived before the takeover must be counted too.
TEST_F(DownloadTest, RunningPreloadTakenOverGivesTheCounterItsBytesAndTotal) {
    std::string content = Serve("slow", 60000);
    server->SetFault("slow", {.bytesPerSecond = 200000});
    InitScheduler();
    Download::instance()->addToLoadQueue("slow", "slow", 0, nullptr, content.size(), true);
    RunUntil([&] { return server->RequestCount("slow") == 1; });
    auto notify = core::MakeRef<DownloadNotify>();
    Download::instance()->addToLoadQueue("slow", "slow", 0, notify, content.size(), false);
    EXPECT_EQ(notify->TotalBytes(), 60000);
    RunUntil([&] { return !finished.empty(); });
    EXPECT_EQ(notify->BytesReceived(), 60000);
    EXPECT_EQ(Cached("slow"), content);
}

// The preloads are queued before the request, yet the request must start and finish first. At most
// two preloads may then run next to it, hence a peak of three connections.
TEST_F(DownloadTest, PreloadsRespectTheirLimitAndWaitForRequests) {
    for (int i = 0; i < 6; ++i) Serve("pre" + std::to_string(i), 30000);
    for (int i = 0; i < 6; ++i) server->SetFault("pre" + std::to_string(i), {.delayMs = 30});
    InitScheduler(10, 2);
    for (int i = 0; i < 6; ++i) {
        std::string name = "pre" + std::to_string(i);
        Download::instance()->addToLoadQueue(name, name, 0, nullptr, 30000, true);
    }
    Serve("now", 100);
    Download::instance()->addToLoadQueue("now", "now", 0, nullptr, 100, false);
    engine::FrameLoop::Step();
    EXPECT_EQ(Download::instance()->CurrentPreloading(), 0)
        << "no preload starts in a frame with a waiting request";
    RunUntil([&] { return finished.size() == 7; });
    EXPECT_EQ(finished[0]->saveName, "now");
    EXPECT_LE(server->PeakConnections(), 3);
}

TEST_F(DownloadTest, PauseStartsNothing) {
    Serve("x", 100);
    InitScheduler();
    Download::bWatiForPlayerSure = true;
    Download::instance()->addToLoadQueue("x", "x", 0, nullptr, 100, false);
    // The request stays queued during these frames and is not dropped: once the flag is cleared,
    // the same entry must finish without being added again.
    for (int i = 0; i < 20; ++i) engine::FrameLoop::Step();
    EXPECT_EQ(server->TotalRequests(), 0);
    Download::bWatiForPlayerSure = false;
    RunUntil([&] { return !finished.empty(); });
}

TEST_F(DownloadTest, QuitAbortsLiveDownloadsAndLeavesNoPartialFile) {
    Serve("huge", 2000000);
    server->SetFault("huge", {.bytesPerSecond = 20000});  // would take 100 s
    InitScheduler();
    Download::instance()->addToLoadQueue("huge", "huge", 0, nullptr, 2000000, false);
    RunUntil([&] { return server->RequestCount("huge") == 1; });
    // The checks follow directly, with no frame in between, so the temporary file must be gone
    // when Dispose returns. An aborted download is not reported to the finished handler. The
    // fixture calls Dispose once more in TearDown, so a repeated call has to work.
    Download::Dispose();
    EXPECT_EQ(Cached("huge"), "<missing>");
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(DownloadTest, JoinAddsOneSeparator) {
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    // An empty folder adds no separator, since "/b" would be an absolute path.
    EXPECT_EQ(JoinPath("", "b"), "b");
}

}  // namespace
}  // namespace tarvix::resources::test
