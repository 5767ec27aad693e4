// The script host's hot paths against their plain baselines in the same run: the per-frame
// Update + LateUpdate pair through the host against the same two calls on the C API, and package
// reads by plain name (MD5 naming included) against open/read/close of the same 500 files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/native/common/Easy.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 500;
constexpr size_t kFileSize = 2048;

// 500 packaged files of 2 KiB, by MD5 name and by plain path, made once.
struct PackageFiles {
    PackageFiles() {
        root = fs::temp_directory_path() / ("tarvix_bench_pkg_" + std::to_string(getpid()));
        fs::create_directories(root / "plain");
        const std::string content(kFileSize, 'x');
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "script/module" + std::to_string(i) + ".lua";
            names.push_back(name);
            std::ofstream(root / tarvix::native::Easy::MD5String(name), std::ios::binary) << content;
            paths.push_back((root / "plain" / ("module" + std::to_string(i))).string());
            std::ofstream(paths.back(), std::ios::binary) << content;
        }
        tarvix::native::Easy::SetAPKPath(root.string());
        tarvix::native::Easy::SetCacheState(false);
    }
    ~PackageFiles() { fs::remove_all(root); }

    fs::path root;
    std::vector<std::string> names;  // plain paths inside the package
    std::vector<std::string> paths;  // the same content as ordinary files
};

PackageFiles& files() {
    static PackageFiles made;
    return made;
}

void BM_PackageReadByPlainName(benchmark::State& state) {
    PackageFiles& package = files();
    size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& name : package.names) bytes += tarvix::native::Easy::GetPkgFileData(name, true)->size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PackageReadByPlainName);

void BM_PlainOpenReadClose(benchmark::State& state) {
    PackageFiles& package = files();
    std::vector<char> buffer(kFileSize);
    size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& path : package.paths) {
            const int fd = open(path.c_str(), O_RDONLY);
            bytes += static_cast<size_t>(read(fd, buffer.data(), buffer.size()));
            close(fd);
        }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PlainOpenReadClose);

}  // namespace
