/*
 * Runs FileDownloader against a ResourceServer in the same process, which serves a temporary
 * folder and can be told to answer wrongly. Download returns an empty string on success and an
 * error text otherwise. Beyond that result, the tests check that the target file is either fully
 * replaced or left as it was, and that no other files stay in the cache folder. Easy_Unpack is
 * tested separately on local gzip files.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "ResourceServer.hpp"
#include "platform/native/download/EasyDL.hpp"
#include "platform/native/download/FileDownloader.hpp"

namespace tarvix::native {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, because the unopened stream yields no characters.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

uint32_t Crc(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

class FileDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("tarvix_dl_" + std::to_string(::getpid()));
        fs::create_directories(dir / "srv");
        fs::create_directories(dir / "cache");
        // The body is 4096 bytes long, and the sizes and limits of 4095 and 4096 in the tests are
        // chosen around that.
        for (int i = 0; i < 4096; ++i) body += static_cast<char>('a' + i % 26);
        WriteAll(dir / "srv" / "file", body);
        server = std::make_unique<tools::ResourceServer>(dir / "srv");
        server->Start();
    }
    void TearDown() override {
        // The server is stopped before the folder it serves from is removed. One test has already
        // stopped it by then, so Stop must bear a second call.
        server->Stop();
        fs::remove_all(dir);
    }
    // Files in the cache folder other than the target.
    int LeftOvers() const {
        int n = 0;
        // The comparison adds 1 for each entry with another name, such as a partial download left
        // behind.
        for (auto& entry : fs::directory_iterator(dir / "cache")) n += entry.path().filename() != "target";
        return n;
    }
    fs::path dir;
    std::string body;
    std::unique_ptr<tools::ResourceServer> server;
};

struct FaultCase {
    const char* what;
    tools::Fault fault;
    // A size of 0 means that no particular size is expected.
    uint64_t size;
    bool checkCrc;
};

TEST_F(FileDownloaderTest, EveryFaultLeavesTheTargetAsItWas) {
    // The flipped byte leaves the length intact, so only the CRC can reveal it. For "wrong size"
    // the server sends the correct 4096 bytes, but the caller expects 4095.
    const FaultCase cases[] = {
        {"404", {.status = 404}, 0, false},
        {"500", {.status = 500}, 0, false},
        {"short body", {.shortBody = true}, 0, false},
        {"flipped byte", {.flipBytes = true}, 0, true},
        {"wrong size", {}, 4095, false},
        {"missing file", {}, 0, false},
    };
    // One downloader serves all the cases, so each of them also shows that the failure before it
    // did no lasting harm.
    FileDownloader downloader(60);
    for (const FaultCase& c : cases) {
        WriteAll(dir / "cache" / "target", "good old copy");
        server->ClearFaults();
        server->SetFault("file", c.fault);
        // The missing file is provoked by the address, not by a fault: the server has nothing
        // under this name.
        std::string url = server->BaseUrl() + (std::string(c.what) == "missing file" ? "nothing" : "file");
        std::string error = downloader.Download(url, (dir / "cache" / "target").string(), c.size,
                                                c.checkCrc ? Crc(body) : 0, 0, {});
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(ReadAll(dir / "cache" / "target"), "good old copy") << c.what;
        EXPECT_EQ(LeftOvers(), 0) << c.what;
    }
}

TEST_F(FileDownloaderTest, BodyPastItsLimitStopsTheDownload) {
    struct Case {
        const char* what;
        bool endless;
        uint64_t size;          // expected size, 0 for none
        uint64_t unsizedLimit;  // limit without an expected size
        std::string error;      // empty: the download succeeds
    };
    // An expected size is itself the limit, even when unsizedLimit is larger; unsizedLimit applies
    // only if size is 0. The limit is inclusive: the 4096-byte file fails at 4095 and passes at
    // 4096.
    const Case cases[] = {
        {"endless body, expected size", true, 4096, 0, "body longer than 4096 bytes"},
        {"endless body, expected size under a larger limit", true, 4096, 1 << 20,
         "body longer than 4096 bytes"},
        {"endless body, unsized", true, 0, 100000, "body longer than 100000 bytes"},
        {"file past the unsized limit", false, 0, 4095, "body longer than 4095 bytes"},
        {"file at the unsized limit", false, 0, 4096, ""},
    };
    FileDownloader downloader(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(dir / "cache" / "target", "good old copy");
        // Setting the fault anew for each case also switches the endless body off for the last
        // two.
        server->SetFault("file", {.endlessBody = c.endless});
        uint64_t received = 0;
        std::string error = downloader.Download(
            server->BaseUrl() + "file", (dir / "cache" / "target").string(), c.size, 0, c.unsizedLimit,
            [&received](uint64_t current, uint64_t) { received = current; });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ReadAll(dir / "cache" / "target"), c.error.empty() ? body : "good old copy");
        // Progress must not report bytes beyond the limit, even while the server keeps on sending.
        EXPECT_LE(received, c.size != 0 ? c.size : c.unsizedLimit);
        EXPECT_EQ(LeftOvers(), 0);
    }
}

TEST_F(FileDownloaderTest, GoodAnswerReplacesTheTargetAndReportsProgress) {
    WriteAll(dir / "cache" / "target", "stale");
    FileDownloader downloader(60);
    uint64_t last = 0;
    std::string error = downloader.Download(server->BaseUrl() + "file", (dir / "cache" / "target").string(),
                                            body.size(), Crc(body), 0, [&](uint64_t current, uint64_t total) {
                                                // Progress may repeat a value but not fall back, and
                                                // it must end at the full size, which is checked
                                                // after the download.
                                                EXPECT_GE(current, last);
                                                EXPECT_EQ(total, body.size());
                                                last = current;
                                            });
    EXPECT_EQ(error, "");
    EXPECT_EQ(last, body.size());
    EXPECT_EQ(ReadAll(dir / "cache" / "target"), body);
    EXPECT_EQ(LeftOvers(), 0);
    // The handle is reused for the next download.
    EXPECT_EQ(
        downloader.Download(server->BaseUrl() + "file", (dir / "cache" / "again").string(), 0, 0, 0, {}), "");
}

// The resource server counts a file as served only when its whole body went out with a 200.
TEST_F(FileDownloaderTest, ServerCountsOnlyWholeBodiesAsServed) {
    FileDownloader downloader(60);
    std::vector<std::pair<std::string, int64_t>> served;
    // The listener runs on the server's threads, so served is not read until Stop has returned.
    server->OnServed([&](const std::string& path, int64_t bytes) { served.emplace_back(path, bytes); });
    const std::string target = (dir / "cache" / "target").string();
    EXPECT_EQ(downloader.Download(server->BaseUrl() + "file", target, 0, 0, 0, {}), "");
    // Both faults are set on the same path that was served before, so a count taken by path alone
    // would be wrong here.
    for (const tools::Fault& fault : {tools::Fault{.status = 404}, tools::Fault{.shortBody = true}}) {
        server->SetFault("file", fault);
        EXPECT_NE(downloader.Download(server->BaseUrl() + "file", target, 0, 0, 0, {}), "");
    }
    EXPECT_NE(downloader.Download(server->BaseUrl() + "nothing", target, 0, 0, 0, {}), "");
    server->Stop();  // joins the server's threads, so the listener's calls are all done
    // Of the four downloads only the first was answered with the whole file, so the count is 1 and
    // the bytes are 4096.
    EXPECT_EQ(server->ServedFiles(), 1);
    EXPECT_EQ(server->ServedBytes(), static_cast<int64_t>(body.size()));
    EXPECT_EQ(served,
              (std::vector<std::pair<std::string, int64_t>>{{"file", static_cast<int64_t>(body.size())}}));
    server->ResetCounters();
    EXPECT_EQ(server->ServedFiles(), 0);
    EXPECT_EQ(server->ServedBytes(), 0);
}

TEST_F(FileDownloaderTest, AbortedDownloaderFetchesNothing) {
    FileDownloader downloader(60);
    // Abort comes before the download starts, so Download must not clear it on entry. The request
    // count of 0 shows that the server was not even asked.
    downloader.Abort();
    EXPECT_EQ(
        downloader.Download(server->BaseUrl() + "file", (dir / "cache" / "target").string(), 0, 0, 0, {}),
        "aborted");
    EXPECT_FALSE(fs::exists(dir / "cache" / "target"));
    EXPECT_EQ(server->TotalRequests(), 0);
}

TEST_F(FileDownloaderTest, UnpackInflatesGzipAndRejectsBadInput) {
    gzFile out = gzopen((dir / "packed.gz").c_str(), "wb");
    gzwrite(out, body.data(), static_cast<unsigned>(body.size()));
    // Closing writes the remaining data and the gzip trailer; the file cannot be unpacked as a
    // whole before that.
    gzclose(out);
    EXPECT_EQ(Easy_Unpack((dir / "packed.gz").c_str(), (dir / "plain").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "plain"), body);
    // The output file already holds the good text, so these failing calls also show whether a
    // failure touches it.
    EXPECT_NE(Easy_Unpack((dir / "absent.gz").c_str(), (dir / "plain").c_str()), 0);
    // Null paths must come back as an error code, not as a crash.
    EXPECT_NE(Easy_Unpack(nullptr, nullptr), 0);
    EXPECT_EQ(ReadAll(dir / "plain"), body) << "a failed unpack keeps the old target";
}

}  // namespace
}  // namespace tarvix::native
