// The client's boot, end to end, with a start-up set of 1,000 files of 4 KB on the loopback resource
// server: the client runs as its own process on a data root made here, once with an empty cache
// (cold) and once with the cache the cold boot filled (warm); each boot step's time comes from the
// moment the client printed the step's first line. Beside it, curl's own parallel transfer of the same
// files is the reference for the cold download.
//
// Counters (the mean over the iterations): "files" and "bytes" the resource server served whole
// (the manifest, fetched on every boot, left out); in seconds "download_span" from the first to the
// last of those files, "past_preroll" from the end of the pre-roll to the client's exit, and one
// counter per boot step that the client's output showed.
// The warm boots with a large cache add 99,000 more records to the manifest and their files (16
// bytes each) to the cache after the boot that fills it, so that the cache holds 100,000 current
// files; one of them also puts 100,000 records of names that no manifest lists into the cache
// index before each boot. The "main" counter is the time from the scripts' start to the exit, the
// quit included.
// TARVIX_BENCH_SCALE (default 1) divides the file count, for a quick run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ReportServer.hpp"
#include "ResourceServer.hpp"
#include "mkpkg/PackageWriter.hpp"
#include "mkres/ResourceTree.hpp"
#include "mkres/TreeOutputs.hpp"
#include "resources/cache/DiskRecord.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tarvix;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 1000;
constexpr size_t kFileSize = 4096;
constexpr const char* kVersion = "1.0.0";
constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff";
constexpr int kCachedExtraFiles = 99000;  // beside the start-up set, for the large cache
constexpr int kStaleRecords = 100000;

// A boot step by the first client line that holds its marker, in boot order; it lasts until the
// next marked line or the client's exit. The client keeps its ordinary log lines with the build
// setting TARVIX_FULL_LOG.
struct Step {
    const char* counter;
    const char* marker;
};
constexpr std::array kSteps{
    Step{"preroll", "InitializeAssetBundleManager"},
    Step{"version_query", "正在获取版本号"},
    Step{"manifest", "正在获取版本信息"},
    Step{"download_lists", "Start load data ResourcesDownLoad"},
    Step{"startup_set", "正在下载必要资源"},
    Step{"scripts_tables", "Start load data\n"},  // the whole line: not the download-list line
    Step{"hand_over", "Initialize OK!!!"},
    Step{"main", "bench Main runs"},
};
constexpr size_t kPreRollEnd = 1;  // the step that follows the pre-roll

int Scale() {
    const char* text = std::getenv("TARVIX_BENCH_SCALE");
    int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A 32-character name that no MD5 name of the start-up set takes.
std::string SyntheticName(char kind, int i) {
    char name[33];
    std::snprintf(name, sizeof name, "%c%031x", kind, i);
    return name;
}

void AppendRecords(const fs::path& index, const std::vector<resources::ManifestRecord>& records) {
    std::ofstream out(index, std::ios::binary | std::ios::app);
    for (const resources::ManifestRecord& r : records) {
        const auto record = resources::EncodeDiskRecord(r.name, r.crc);
        out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
    }
}

// The data root, the server tree and the stand-ins, made once per process and removed at its end.
struct BootSetup {
    fs::path base;
    fs::path root;
    std::vector<std::string> hashNames;             // the start-up files as the loader asks for them
    std::vector<resources::ManifestRecord> extras;  // manifest records beyond the start-up set
    std::unique_ptr<tools::ResourceServer> resources;
    std::unique_ptr<report_server::ReportServer> reports;
    struct Served {
        Clock::time_point at;
        int64_t bytes;
    };
    mutable std::mutex servedLock;
    std::vector<Served> served;  // the resource files served whole, in order (the manifest left out)

    // Takes out what was served since the last call.
    std::vector<Served> TakeServed() {
        std::lock_guard lock(servedLock);
        return std::exchange(served, {});
    }

    explicit BootSetup(int extraRecords)
        : base(fs::temp_directory_path() /
               ("tarvix_bench_boot_" + std::to_string(::getpid()) + "_" + std::to_string(extraRecords))),
          root(base / "data") {
        const fs::path source = base / "resources", out = base / "built";
        std::string side = std::string("version ") + kVersion + "\n";
        const int count = kFiles / Scale();
        for (int i = 0; i < count; ++i) {
            const std::string plain = "startup/file" + std::to_string(i) + ".bytes";
            std::string content(kFileSize, static_cast<char>('a' + i % 26));
            content.replace(0, plain.size(), plain);  // distinct bytes, so distinct CRCs
            Write(source / plain, content);
            side += "bytes " + plain + "\n";
        }
        fs::copy(fs::path(TARVIX_SOURCE_DIR) / "sample/resources/configs", source / "configs",
                 fs::copy_options::recursive);
        Write(source / "configs/oskim_ResourcesDownLoad/PreMiniDownloadAndroid.csv", "Path\n");  // none
        side +=
            "group configs/oskim_ResourcesDownLoad "
            "configs/oskim_ResourcesDownLoad/PreMiniDownloadAndroid.csv\n";
        Write(source / "resources.txt", side);
        mkres::ResourceTree tree =
            mkres::LoadResourceTree(source, mkres::ParseSideFile(side), "resources.txt");
        if (extraRecords > 0) {
            // Only the manifest and the cache know these; no boot downloads them.
            std::vector<resources::ManifestRecord> records = tree.records;
            for (int i = 0; i < extraRecords; ++i)
                extras.push_back({SyntheticName('e', i), 0x1000u + unsigned(i), 16, {}});
            records.insert(records.end(), extras.begin(), extras.end());
            tree.manifest = resources::WriteVersionInfo(records, tree.firstEnd, tree.bytesEnd);
        }
        mkres::WritePackageFolder(tree, out);
        mkres::WriteTables(tree, out);
        mkres::WriteServerTree(tree, out, "Android");
        for (size_t i = 0; i < tree.files.size(); ++i) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%x", tree.records[i].crc);
            if (tree.files[i].plainPath.starts_with("startup/"))
                hashNames.push_back("_Android/_Hash/" + tree.files[i].md5 + "_" + crc);
        }

        // The package: the sample's built-in resources and a Main.lua that quits at once.
        const fs::path package = base / "package";
        fs::create_directories(package);
        fs::copy(fs::path(TARVIX_SOURCE_DIR) / "sample/package/Resources", package / "Resources",
                 fs::copy_options::recursive);
        Write(package / "script/Main.lua",
              "function Main() print('bench Main runs') Export2Lua.ApplicationQuit() end\n");
        mkpkg::WritePackage(package, root, false);
        for (const auto& entry : fs::directory_iterator(out / "app"))
            if (entry.is_regular_file()) fs::copy_file(entry, root / "app" / entry.path().filename());
        fs::remove_all(root / "app/Pkg");
        fs::create_directories(root / "streaming");
        fs::copy(out / "streaming/Pkg", root / "streaming/Pkg", fs::copy_options::recursive);
        fs::copy_file(fs::path(TARVIX_SOURCE_DIR) / "sample/streaming/loadingbg.jpg",
                      root / "streaming/loadingbg.jpg");

        resources = std::make_unique<tools::ResourceServer>(out / "server");
        resources->OnServed([this](const std::string& path, int64_t bytes) {
            if (fs::path(path).filename().string().starts_with("VersionInfo_"))
                return;  // every boot's manifest
            std::lock_guard lock(servedLock);
            served.push_back({Clock::now(), bytes});
        });
        const int resourcePort = resources->Start();
        report_server::ServerConfig config;
        config.key = kSigningKey;
        config.manifestVersion = kVersion;
        reports = std::make_unique<report_server::ReportServer>(config);
        if (!reports->Start()) throw std::runtime_error("the report server cannot bind");
        Write(root / "app/Resources/AssetBundleServerURL.txt",
              "|http://127.0.0.1:" + std::to_string(resourcePort));
        const std::string host = "127.0.0.1:" + std::to_string(reports->Port());
        Write(root / "app/build-settings.txt",
              std::string("TARVIX_APP_ID=10001\nTARVIX_SIGNING_KEY=") + kSigningKey +
                  "\nTARVIX_SERVICE_SCHEME=http\nTARVIX_FULL_LOG=1\n" + "TARVIX_VERSION_HOST=" + host +
                  "\nTARVIX_TELEMETRY_HOST=" + host + "\nTARVIX_ERROR_REPORT_HOST=" + host + "\n");
    }
    ~BootSetup() {
        resources.reset();
        reports.reset();
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    void EmptyCache() const {
        std::error_code ec;
        fs::remove_all(root / "persistent", ec);
    }

    // The cache index that a boot made.
    fs::path CacheIndex() const {
        for (const auto& entry : fs::recursive_directory_iterator(root / "persistent"))
            if (entry.path().filename() == "DiskInfo") return entry.path();
        throw std::runtime_error("no cache index below " + (root / "persistent").string());
    }

    // Puts the extra records' files and records into the cache that a boot filled.
    void CacheExtras() const {
        const fs::path index = CacheIndex();
        for (const resources::ManifestRecord& r : extras)
            std::ofstream(index.parent_path() / r.name, std::ios::binary) << std::string(r.size, 'x');
        AppendRecords(index, extras);
    }

    void AddStaleRecords() const {
        std::vector<resources::ManifestRecord> stale;
        for (int i = 0; i < kStaleRecords; ++i) stale.push_back({SyntheticName('d', i), 7, 0, {}});
        AppendRecords(CacheIndex(), stale);
    }
};

BootSetup& Setup(int extraRecords = 0) {
    static std::map<int, std::unique_ptr<BootSetup>> setups;
    std::unique_ptr<BootSetup>& setup = setups[extraRecords];
    if (!setup) setup = std::make_unique<BootSetup>(extraRecords);
    return *setup;
}

// One client run: its exit status, the seconds of each step's first line and of the exit.
struct BootRun {
    int status = -1;
    std::array<std::optional<double>, kSteps.size()> marks;
    double exit = 0;
    std::optional<double> firstDownload, lastDownload;  // resource files served during the run
    int64_t files = 0, bytes = 0;
};

// `clientArguments` follow the data root on the client's command line.
BootRun RunClient(BootSetup& setup, const std::string& clientArguments) {
    const std::string command = std::string("'") + TARVIX_CLIENT + "' --data '" + setup.root.string() +
                                "' --frames 1000000 " + clientArguments + " 2>&1";
    BootRun run;
    const auto start = Clock::now();
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return run;
    std::array<char, 4096> line;
    while (std::fgets(line.data(), line.size(), output)) {
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string text = line.data();
        for (size_t i = 0; i < kSteps.size(); ++i)
            if (!run.marks[i] && text.find(kSteps[i].marker) != std::string::npos) run.marks[i] = at;
    }
    const int status = ::pclose(output);
    run.exit = std::chrono::duration<double>(Clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const BootSetup::Served& served : setup.TakeServed()) {
        const double at = std::chrono::duration<double>(served.at - start).count();
        if (!run.firstDownload) run.firstDownload = at;
        run.lastDownload = at;
        ++run.files;
        run.bytes += served.bytes;
    }
    return run;
}

using Sums = std::map<std::string, double>;

// Adds the run's figures to the sums of the iterations.
void Add(Sums& sums, const BootRun& run) {
    for (size_t i = 0; i < kSteps.size(); ++i) {
        if (!run.marks[i]) continue;
        double end = run.exit;
        for (size_t j = 0; j < kSteps.size(); ++j)
            if (run.marks[j] && *run.marks[j] > *run.marks[i] && *run.marks[j] < end) end = *run.marks[j];
        sums[kSteps[i].counter] += end - *run.marks[i];
    }
    sums["files"] += double(run.files);
    sums["bytes"] += double(run.bytes);
    if (run.firstDownload) sums["download_span"] += *run.lastDownload - *run.firstDownload;
    if (run.marks[kPreRollEnd]) sums["past_preroll"] += run.exit - *run.marks[kPreRollEnd];
}

// `extraRecords` manifest records are cached beyond the start-up set; `staleRecords` puts index
// records of unknown names into the cache before each boot.
void RunBoots(benchmark::State& state, bool warm, const std::string& clientArguments = {},
              int extraRecords = 0, bool staleRecords = false) {
    BootSetup& setup = Setup(extraRecords);
    if (warm) {
        setup.EmptyCache();
        if (RunClient(setup, clientArguments).status != 0)
            state.SkipWithError("the boot that fills the cache failed");
        else
            setup.CacheExtras();
    }
    setup.TakeServed();
    Sums sums;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) setup.EmptyCache();
        if (staleRecords) setup.AddStaleRecords();
        state.ResumeTiming();
        const BootRun run = RunClient(setup, clientArguments);
        if (run.status != 0) {
            state.SkipWithError("the client ended with a failure");
            break;
        }
        Add(sums, run);
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

void BM_Boot_ColdCache(benchmark::State& state) { RunBoots(state, false); }
void BM_Boot_WarmCache(benchmark::State& state) { RunBoots(state, true); }
void BM_Boot_WarmCache_100kCached(benchmark::State& state) { RunBoots(state, true, {}, kCachedExtraFiles); }
void BM_Boot_WarmCache_100kCached_StaleRecords(benchmark::State& state) {
    RunBoots(state, true, {}, kCachedExtraFiles, true);
}
// The cold boot on a stepped clock: frames follow each other about 1 ms apart instead of at 60 Hz, so
// the part of the download time that waits on frames shows (the pre-roll then takes 240 quick frames).
void BM_Boot_ColdCache_UnpacedFrames(benchmark::State& state) { RunBoots(state, false, "--dt 0.0166667"); }

// curl's parallel transfer of the same start-up files, ten at a time like the boot's preloads.
void BM_Curl_Parallel(benchmark::State& state) {
    BootSetup& setup = Setup();
    const fs::path out = setup.base / "curl";
    const std::string base = setup.resources->BaseUrl();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        {
            std::ofstream list(out / "urls.txt");
            for (const std::string& name : setup.hashNames)
                list << "url = \"" << base << name << "\"\noutput = \""
                     << (out / fs::path(name).filename()).string() << "\"\n";
        }
        const std::string command =
            "curl --silent --no-progress-meter --fail --parallel --parallel-max 10 -K '" +
            (out / "urls.txt").string() + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(setup.hashNames.size()));
}

BENCHMARK(BM_Boot_ColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Boot_WarmCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Boot_WarmCache_100kCached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Boot_WarmCache_100kCached_StaleRecords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Boot_ColdCache_UnpacedFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Curl_Parallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
