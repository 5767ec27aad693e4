// The client's whole boot, twice, as a child process on a stepped clock against the stand-ins.
#include <cstdio>
#include <set>

#include "boot_fixture.hpp"
#include "platform/native/common/Easy.hpp"
#include "shell/reports/ReportTexts.hpp"

namespace tarvix::boot_testing {
namespace {

// Runs the client executable as a child process and judges each boot by its exit status, its
// printed text, the requests recorded by the fixture's servers and the files left under the data
// root. A test prepares faults or ports first, then calls boot(), which returns only after the
// child has ended, and then reads the results. The first test boots twice on one root, so the
// second run meets the cache and settings that the first one left.
struct ClientRun {
    // Stays -1 when the pipe can't be opened or the child doesn't exit normally, so a check
    // against 0 or 1 fails in both cases.
    int status = -1;
    std::string output;
};

class ClientBoot : public BootFixture {
protected:
    ClientRun boot() {
        ClientRun result;
        // The shell parses this line: the quotes keep blanks in the root together, and 2>&1 joins
        // error output to the pipe, because popen captures standard output only.
        const std::string command =
            std::string(TARVIX_CLIENT) + " --data '" + root.string() + "' --dt 0.02 --frames 100000000 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        // Reads until end of file before pclose, so the child can't block on a full pipe. The
        // buffer has no terminator, hence the append by length.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256.
        // WEXITSTATUS has a meaning only when WIFEXITED holds.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Counts files directly in the folder whose names have exactly 32 characters, the length of an
    // MD5 in hex. Other files there are ignored; a missing folder throws.
    size_t cachedResources() const {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root / "persistent" / "Android"))
            if (entry.is_regular_file() && entry.path().filename().string().size() == 32) ++files;
        return files;
    }
};

// A text search, not a JSON parser: from {"log_type":"rbi"} the name log_type gives rbi. A missing
// name or an unquoted value gives an empty string.
std::string field(const std::string& record, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = record.find(key);
    if (at == std::string::npos) return {};
    const size_t start = at + key.size();
    return record.substr(start, record.find('"', start) - start);
}

TEST_F(ClientBoot, FirstRunFillsTheCacheAndReportsTheBootSecondRunDownloadsNothing) {
    const ClientRun first = boot();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(count(first.output, "Main runs at frame"), 1);
    EXPECT_EQ(count(first.output, "OnDestroy: goodbye"), 1);
    EXPECT_EQ(count(first.output, "did not end within"), 0) << "a task-pool worker was left running";
    EXPECT_EQ(count(first.output, "Error:"), 0) << first.output;
    EXPECT_NE(first.output.find("正在下载必要资源"), std::string::npos);

    const std::vector<std::string> downloaded = takeServedResources();
    ASSERT_FALSE(downloaded.empty());
    // The set drops repeats, since a resource served twice is still one cached file: a, b, a must
    // leave two.
    EXPECT_EQ(cachedResources(), std::set<std::string>(downloaded.begin(), downloaded.end()).size());

    // "active", then (on its answer) the first-run record, each once, and the six boot marks, each
    // once. On a stepped clock the pre-roll takes no real time, so the marks' posts race the
    // "active" one over separate connections: only the causal order is checked. The last marks
    // are posted just before the client quits: the wait for all eight also keeps them out of the
    // second run's record.
    const std::vector<std::string> records = telemetry(8);
    // Both hold an index into the records, with -1 for not seen yet, which serves the duplicate
    // checks and the order check alike.
    int active = -1;
    int firstRun = -1;
    // A multiset keeps repeats, so a mark posted twice makes the final comparison fail; a plain
    // set would hide it.
    std::multiset<int> marks;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string type = field(records[i], "log_type");
        if (type == "active") {
            EXPECT_EQ(active, -1) << "one activation record";
            active = static_cast<int>(i);
            continue;
        }
        EXPECT_EQ(type, "rbi");
        EXPECT_EQ(field(records[i], "mark"), "1");
        if (field(records[i], "mark_value") == "1" && field(records[i], "state") == "1") {
            EXPECT_EQ(firstRun, -1) << "one first-run record";
            firstRun = static_cast<int>(i);
        }
        if (field(records[i], "mark_value") == "2") marks.insert(std::stoi(field(records[i], "state")));
    }
    // Must come before the order check: an index still at -1 would count as less than any found
    // one.
    ASSERT_NE(active, -1);
    ASSERT_NE(firstRun, -1);
    EXPECT_LT(active, firstRun);
    EXPECT_EQ(marks, (std::multiset<int>{1, 2, 3, 4, 5, 6}));

    const std::string settings = readFile(root / "persistent" / "settings.tvs");
    EXPECT_NE(settings.find("FirstActive"), std::string::npos);
    EXPECT_NE(settings.find(shell::ReportTexts::RigKey(1, 1, 0, "1")), std::string::npos);
    for (int state = 1; state <= 6; ++state)
        EXPECT_NE(settings.find(shell::ReportTexts::RigKey(1, state, 0, "2")), std::string::npos) << state;

    // Drops the first run's requests, so the empty telemetry expected below speaks of the second
    // run alone.
    reports->ClearRequests();
    const ClientRun second = boot();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(count(second.output, "Main runs at frame"), 1);
    EXPECT_TRUE(takeServedResources().empty());
    EXPECT_TRUE(telemetry().empty());
    // Nothing to download: the check text at 100 % and the bar at 5 %.
    EXPECT_NE(second.output.find("loading: 正在检查配置表(100%) 5%"), std::string::npos) << second.output;
}

TEST_F(ClientBoot, RefusedVersionConnectionTakesTheFallback) {
    pointClientAt(report_server::ReportServer::UnusedPort());
    const ClientRun run = boot();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("InitializeAssetBundleManager VersionInfoName VersionInfo_1.0.0"),
              std::string::npos);
    // This fetch is the sign of the fallback; after a malformed version answer the count is
    // expected to be 0.
    EXPECT_EQ(resources->RequestCount("Android/ResVersion"), 1);
    EXPECT_EQ(count(run.output, "Main runs at frame"), 1);
}

TEST_F(ClientBoot, StartUpFilesThatAre404ShowOneDownloadDialogAndStopTheBoot) {
    tools::Fault missing;
    missing.status = 404;
    for (const auto& entry :
         std::filesystem::directory_iterator(work / "res" / "server" / "_Android" / "_Hash"))
        if (entry.path().filename().string().rfind("VersionInfo", 0) != 0)
            resources->SetFault("_Android/_Hash/" + entry.path().filename().string(), missing);
    const ClientRun run = boot();
    EXPECT_EQ(run.status, 1) << run.output;
    // Many files are faulted, yet one error line is expected: the first failure has to end the
    // boot.
    EXPECT_EQ(count(run.output, "Error: DownloadError "), 1) << run.output;
    EXPECT_NE(run.output.find("Load base source error!"), std::string::npos);
    EXPECT_EQ(count(run.output, "Main runs at frame"), 0);
}

TEST_F(ClientBoot, AFailedDownloadListPreloadEndsItsWaitWithoutADialog) {
    // Served names begin with the MD5 of the resource path, so the file is found by prefix
    // whatever follows it.
    const std::string md5 = native::Easy::MD5String("configs/oskim_ResourcesDownLoad");
    tools::Fault missing;
    missing.status = 404;
    int faulted = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(work / "res" / "server" / "_Android" / "_Hash"))
        if (entry.path().filename().string().rfind(md5, 0) == 0) {
            resources->SetFault("_Android/_Hash/" + entry.path().filename().string(), missing);
            ++faulted;
        }
    // Guards the test itself: with no file matched there would be no fault, and the checks below
    // would pass without a failed preload.
    ASSERT_EQ(faulted, 1);
    const ClientRun run = boot();
    EXPECT_EQ(run.status, 0) << "the boot goes on past the failed preload\n" << run.output;
    EXPECT_EQ(count(run.output, "Error: DownloadError"), 0) << "a preload fails silently\n" << run.output;
    EXPECT_EQ(count(run.output, "Main runs at frame"), 1);
}

}  // namespace
}  // namespace tarvix::boot_testing
