// Downloads from the loopback resource server: the scheduler's ten downloaders, each file recorded
// in the cache index as the loader does and the run ending once the index is closed, beside curl's
// own parallel transfer of the same URLs; and the loader's frame walk over many live operations.
//
// TARVIX_BENCH_SCALE (default 1) divides the file counts, for a quick run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "ResourceServer.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/download/Download.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/operations/BaseLoadOperation.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tarvix;

// The same value goes into the index for each file, so the finish callback spends no time
// computing a checksum.
constexpr uint32_t kRecordedCrc = 0x1234ABCD;

// Text that is not a number reads as 0, and zero or negative values fall back to 1. A scale of 4
// gives 1,250 small files and 12 large ones.
int Scale() {
    const char* text = std::getenv("TARVIX_BENCH_SCALE");
    int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

// One served set of files, made once per process.
struct FileSet {
    fs::path root;
    // Paths relative to the server's root, such as "small/17", that are appended to its base URL.
    std::vector<std::string> names;
    size_t size;
};

// Removes the served and downloaded files when the process ends.
struct Cleanup {
    // Static objects are destroyed in reverse order of construction. The server is created later,
    // on first use, so it is gone before its files are removed. The error code overload keeps a
    // failed removal from throwing during shutdown. The process id in the path keeps simultaneous
    // runs apart.
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("tarvix_bench_" + std::to_string(::getpid())), ec);
    }
} g_cleanup;

// Sets are cached by label alone: once a label exists, `count` and `size` of later calls are
// ignored. The scheduler and curl benchmarks therefore have to pass the same numbers for a label.
const FileSet& Files(const std::string& label, int count, size_t size) {
    static std::map<std::string, std::unique_ptr<FileSet>> sets;
    auto& set = sets[label];
    if (set) return *set;
    set = std::make_unique<FileSet>();
    set->root = fs::temp_directory_path() / ("tarvix_bench_" + std::to_string(::getpid())) / "srv" / label;
    set->size = size;
    fs::create_directories(set->root);
    std::string content(size, 'b');
    for (int i = 0; i < count; ++i) {
        set->names.push_back(label + "/" + std::to_string(i));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the set is returned.
        std::ofstream(set->root / std::to_string(i), std::ios::binary) << content;
    }
    return *set;
}

// Starts on first use and serves the parent of the label directories, so the name "small/17"
// matches the file srv/small/17.
tools::ResourceServer& Server() {
    static std::unique_ptr<tools::ResourceServer> server;
    if (!server) {
        server = std::make_unique<tools::ResourceServer>(
            fs::temp_directory_path() / ("tarvix_bench_" + std::to_string(::getpid())) / "srv");
        server->Start();
    }
    return *server;
}

// Clears what the preceding iteration left, so downloads start with neither old files nor an old
// index.
fs::path FreshOutput(const std::string& label) {
    fs::path out = fs::temp_directory_path() / ("tarvix_bench_" + std::to_string(::getpid())) / "out" / label;
    fs::remove_all(out);
    fs::create_directories(out);
    return out;
}

void RunScheduler(benchmark::State& state, const FileSet& files) {
    auto clock = std::make_shared<engine::ManualClock>();
    for (auto _ : state) {
        state.PauseTiming();
        // With a manual clock, engine time moves just when the loop below advances it.
        engine::FrameLoop::Reset(clock);
        fs::path out = FreshOutput("tarvix");
        // Counts failed requests as well as successful ones, since the callback increments it
        // either way; otherwise one failed file would keep the frame loop waiting forever. Failed
        // files are not added to the index.
        size_t finished = 0;
        resources::DiskInfo index;
        if (!index.Setup((out / "DiskInfo").string())) state.SkipWithError("cannot open the index");
        // The callback holds references to `index` and `finished`, locals of this iteration, so
        // the downloader must be disposed before they go out of scope.
        resources::Download::instance()->Init(
            Server().BaseUrl(), 10, 10,
            [&](const std::shared_ptr<resources::ReqInfo>& req) {
                if (!req->isError) index.AddFile(req->saveName, kRecordedCrc);
                ++finished;
            },
            2, out.string());
        state.ResumeTiming();
        for (const std::string& name : files.names) {
            // Saves under the last part of the name, so "small/17" lands as "17" directly in the
            // output directory.
            resources::Download::instance()->addToLoadQueue(name, fs::path(name).filename().string(), 0,
                                                            nullptr, files.size, false);
        }
        // Frames free-running: no pacing between them.
        while (finished < files.names.size()) {
            // Adds a sixtieth of a second of engine time per step, however long the step really
            // took.
            clock->Advance(1.0 / 60);
            engine::FrameLoop::Step();
        }
        // Done when every record is on storage.
        index.Destory();
        // Teardown stays out of the measurement. Timing resumes at the end of the body because the
        // next iteration begins by pausing it again.
        state.PauseTiming();
        resources::Download::Dispose();
        engine::FrameLoop::Reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(files.names.size()));
    // The 64-bit casts matter for the large set: 50 files of 20,971,520 bytes are 1,048,576,000
    // bytes per iteration, and a third iteration would already overflow a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files.names.size() * files.size));
}

void RunCurl(benchmark::State& state, const FileSet& files) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::path out = FreshOutput("curl");
        fs::path config = out / "urls.txt";
        {
            // The inner scope closes the list, which flushes it to disk before curl reads it.
            std::ofstream list(config);
            for (const std::string& name : files.names) {
                list << "url = \"" << Server().BaseUrl() << name << "\"\n"
                     << "output = \"" << (out / fs::path(name).filename()).string() << "\"\n";
            }
        }
        // Ten parallel transfers match the scheduler's ten downloaders. --fail turns HTTP error
        // replies into a nonzero exit status, which the check below relies on, and the quotes let
        // the path contain spaces.
        std::string command = "curl --silent --no-progress-meter --fail --parallel --parallel-max 10 -K '" +
                              config.string() + "'";
        state.ResumeTiming();
        // The measured time includes starting the shell and the curl process.
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(files.names.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files.names.size() * files.size));
}

void BM_SmallFiles_Tarvix(benchmark::State& state) {
    RunScheduler(state, Files("small", 5000 / Scale(), 4096));
}
void BM_SmallFiles_Curl(benchmark::State& state) { RunCurl(state, Files("small", 5000 / Scale(), 4096)); }
void BM_LargeFiles_Tarvix(benchmark::State& state) {
    // At least ten files are kept, enough to occupy ten downloaders: a scale of 10 would give 5
    // and is raised to 10.
    RunScheduler(state, Files("large", std::max(10, 50 / Scale()), 20u << 20));
}
void BM_LargeFiles_Curl(benchmark::State& state) {
    RunCurl(state, Files("large", std::max(10, 50 / Scale()), 20u << 20));
}

// Wall time is used because a transfer is largely waiting, and curl works in a child process whose
// CPU time the benchmark thread does not show. The iteration count is fixed and small since one
// iteration downloads a whole set.
BENCHMARK(BM_SmallFiles_Tarvix)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFiles_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LargeFiles_Tarvix)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_LargeFiles_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// An operation that stays live, as one waiting for a download does.
class PendingOperation final : public resources::BaseLoadOperation {
public:
    bool Update() override { return true; }
    bool IsDone() override { return false; }
};

void BM_LoaderFrameWalk(benchmark::State& state) {
    // The manager's operations are static state. Clearing them before and after keeps the 10,
    // 1,000 and 10,000 cases from adding up.
    resources::ResourceLoaderManager::ResetForTests();
    for (int64_t i = 0; i < state.range(0); ++i) {
        resources::ResourceLoaderManager::AddOperation(core::MakeRef<PendingOperation>());
    }
    // One iteration is one frame's walk over the whole list, so the time should be read against
    // the operation count given by Arg.
    for (auto _ : state) resources::ResourceLoaderManager::Update();
    resources::ResourceLoaderManager::ResetForTests();
}
BENCHMARK(BM_LoaderFrameWalk)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
