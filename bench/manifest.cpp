// The manifest parse at 100,000 records beside a plain read of the same records into structs, and
// the lookup of every name beside the same lookups in std::unordered_map, in the same run.
//
// The manifest takes over the bytes it parses, as the loader hands them over; each iteration
// parses a fresh copy, made with the timing paused. The baseline reads the same bytes into a
// vector of fixed structs and the dependency indexes into one vector of numbers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/common/LittleEndian.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace {

using namespace tarvix;
using resources::ReadU32LE;
using resources::VersionInfo;

// Times two jobs over one generated manifest: turning its bytes into records, and finding records
// by name, with a plainer way of doing the same job next to each. The bytes are built once, on
// first use, and the four benchmarks share them unchanged, so their per-record rates can be
// compared. Code that must own the bytes gets its own copy, and the lookups take their names from
// the stored records.
constexpr std::uint32_t kRecords = 100000;

// The static is filled by the first call. The benchmarks make that call before their timing loops,
// so the build is not measured.
const std::vector<std::uint8_t>& ManifestBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<resources::ManifestRecord> records;
        // Four groups of eight hex digits make 32 characters, and snprintf adds the terminator.
        // The second group is i itself, so no two names are equal.
        char name[33];
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            std::snprintf(name, sizeof name, "%08x%08x%08x%08x", i * 2654435761u, i, ~i, i * 40503u);
            resources::ManifestRecord r{name, i, i * 3, {}};
            // Records take 0 to 3 dependencies in turn, 150,000 in all, and the modulo keeps each
            // index inside the manifest. Record 3 gets 21, 34 and 47.
            for (std::uint32_t d = 0; d < i % 4; ++d) r.deps.push_back((i * 7 + d * 13) % kRecords);
            records.push_back(std::move(r));
        }
        const std::string text = resources::WriteVersionInfo(records, 3000, 1000);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

void BM_Manifest_Parse(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = ManifestBytes();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> copy = bytes;
        state.ResumeTiming();
        // Declared inside the loop, so destroying the parsed manifest is timed along with the
        // parse.
        VersionInfo info;
        info.Setup(std::move(copy));
        benchmark::DoNotOptimize(info.Count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

struct PlainRecord {
    char name[32];
    std::uint32_t crc;
    std::uint32_t size;
    std::uint8_t depCount;
};

void BM_Manifest_PlainReadBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = ManifestBytes();
    for (auto _ : state) {
        const std::uint8_t* p = bytes.data();
        const std::uint32_t n = ReadU32LE(p + 4);
        std::vector<PlainRecord> records(n);
        std::size_t depWords = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t* r = p + VersionInfo::HeaderSize + std::size_t(i) * VersionInfo::RecordSize;
            std::memcpy(records[i].name, r, 32);
            records[i].crc = ReadU32LE(r + 32);
            records[i].size = ReadU32LE(r + 36);
            records[i].depCount = r[40];
            // The sum lets the dependency vector be allocated once at its final size, and it
            // bounds the second loop.
            depWords += records[i].depCount;
        }
        std::vector<std::uint32_t> deps(depWords);
        // The dependency words start right after the last record. Widening n before the
        // multiplication computes the offset in size_t.
        const std::uint8_t* d = p + VersionInfo::HeaderSize + std::size_t(n) * VersionInfo::RecordSize;
        for (std::size_t i = 0; i < depWords; ++i) deps[i] = ReadU32LE(d + i * 4);
        benchmark::DoNotOptimize(records.data());
        benchmark::DoNotOptimize(deps.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

// Copies the names out in stored record order. The length is passed because a full 32-character
// name leaves no room for a terminator.
std::vector<std::string> Names() {
    const std::vector<std::uint8_t>& bytes = ManifestBytes();
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < kRecords; ++i)
        names.emplace_back(reinterpret_cast<const char*>(bytes.data()) + VersionInfo::HeaderSize +
                               std::size_t(i) * VersionInfo::RecordSize,
                           VersionInfo::NameSize);
    return names;
}

void BM_Manifest_Lookup(benchmark::State& state) {
    VersionInfo info;
    info.Setup(std::vector<std::uint8_t>(ManifestBytes()));
    const std::vector<std::string> names = Names();
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(info.GetResourceInfo(name));
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void BM_Manifest_LookupUnorderedMapBaseline(benchmark::State& state) {
    const std::vector<std::string> names = Names();
    // The keys are views into names, so names must stay unchanged and outlive the map; being
    // declared first, it is destroyed last.
    std::unordered_map<std::string_view, std::uint32_t> map;
    for (std::uint32_t i = 0; i < kRecords; ++i) map.emplace(names[i], i);
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(map.find(name));
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

BENCHMARK(BM_Manifest_Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Manifest_PlainReadBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Manifest_Lookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Manifest_LookupUnorderedMapBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
