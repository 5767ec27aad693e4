// Configuration tables and resource formats, each beside a baseline measured in the same run:
// the table reader beside Python's csv module over the same file, the key index beside
// std::unordered_map, the byte-array pool beside new[]/delete[], the manifest parse beside memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/native/tables/CsvTables.hpp"
#include "resources/buffer/ByteArrayPool.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace {

using namespace tarvix;

// 50,000 rows of 30 columns: ids, numbers of several widths, floats, booleans and texts.
const std::string& TableText() {
    // The lambda runs once, on the first call, and every later call returns the same string, so
    // the parser and the Python baseline work on identical bytes. The fixed seed keeps the table
    // the same from run to run of one build.
    static const std::string text = [] {
        std::mt19937 rng(7);
        std::string t;
        for (int c = 0; c < 30; ++c) {
            // The type suffix repeats every six columns, so 30 columns hold five of each kind and
            // the header starts C0:i32,C1:float,C2,C3:u8. The row switch below uses the same c %
            // 6, so this order and its cases must change together.
            static const char* kTypes[] = {":i32", ":float", "", ":u8", ":i64", ":bool"};
            t += (c ? "," : "") + std::string("C") + std::to_string(c) + kTypes[c % 6];
        }
        t += "\n";
        for (int r = 0; r < 50000; ++r) {
            for (int c = 0; c < 30; ++c) {
                if (c) t += ',';
                switch (c % 6) {
                    case 0: t += std::to_string(r * 31 + c); break;
                    case 1: t += std::to_string(int(rng() % 10000)) + "." + std::to_string(int(rng() % 100)); break;
                    // Column 2 is written in quotes with a comma inside, such as "name, 4711", so
                    // a reader that merely splits at commas would get 31 fields in the row. The
                    // other text columns (8, 14, 20, 26) stay unquoted, such as text4711.
                    case 2: t += (c == 2 ? "\"name, " : "text") + std::to_string(rng() % 100000) + (c == 2 ? "\"" : ""); break;
                    case 3: t += std::to_string(rng() % 256); break;
                    // The generator gives 32-bit values, so the product stays below about 4.3e15:
                    // too wide for 32 bits, well inside int64_t.
                    case 4: t += std::to_string(int64_t(rng()) * 1000003); break;
                    default: t += (rng() & 1) ? "true" : "false"; break;
                }
            }
            t += "\n";
        }
        return t;
    }();
    return text;
}

// Times a whole document life: create, load, row count, destroy. The text is fetched before the
// loop, so generating it is not measured. The loader gets a bare C string with no length, which
// works because the table holds no zero byte.
void BM_TableParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        CsvNativeDocument* doc = CSVD_Create();
        if (!CSVD_LoadFromString(doc, text.c_str())) state.SkipWithError("table did not parse");
        benchmark::DoNotOptimize(CSVD_GetRowCount(doc));
        CSVD_Destroy(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TableParse)->Unit(benchmark::kMillisecond);

// Python's csv module reading the same file; the script times its own read, in seconds.
void BM_PythonCsvBaseline(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "tarvix_bench_table.csv";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary) << TableText();
    // The \n escapes become real line breaks inside the shell's double quotes, giving Python a
    // multi-line program. The script therefore uses single quotes throughout, since a double quote
    // would end the shell argument. Its clock covers opening, decoding and parsing, and it prints
    // one number for fscanf.
    const std::string command =
        "python3 -c \"import csv,sys,time\nt=time.perf_counter()\nn=0\n"
        "with open(sys.argv[1],newline='',encoding='utf-8') as f:\n for row in csv.reader(f): n+=len(row)\n"
        "print(time.perf_counter()-t)\" " + path.string();
    double seconds = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) state.SkipWithError("python3 did not run");
        if (pipe) pclose(pipe);
        // Reports the script's own seconds as the iteration time, so starting the shell and the
        // interpreter does not count against the baseline.
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TableText().size()));
}
// UseManualTime is what makes the benchmark take the value given to SetIterationTime. The count is
// fixed at three because each iteration launches a process.
BENCHMARK(BM_PythonCsvBaseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

std::vector<int64_t> Keys() {
    std::mt19937_64 rng(11);
    std::vector<int64_t> keys(50000);
    // The shift leaves 44 bits, so keys are never negative and most are too wide for 32 bits. The
    // fixed seed gives the index and the map the same keys in the same row order.
    for (auto& k : keys) k = int64_t(rng() >> 20);
    return keys;
}

// Builds the index outside the timed loop and measures lookups alone. Every key looked up was also
// inserted, so this is the cost of hits, not of misses.
void BM_FindIndex(benchmark::State& state) {
    const auto keys = Keys();
    CsvNativeIndex* index = CSVI_Create(7, keys.data(), int32_t(keys.size()));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSVI_FindIndex(index, keys[i]));
        // 7919 shares no factor with 50,000, so the walk visits every position once before it
        // repeats, in scattered order: 0, 7919, 15838, ... 47514, then 5433. The map baseline uses
        // the same step, so both see the same sequence of keys.
        i = (i + 7919) % keys.size();
    }
    CSVI_Destroy(index);
}
BENCHMARK(BM_FindIndex);

void BM_UnorderedMapBaseline(benchmark::State& state) {
    const auto keys = Keys();
    std::unordered_map<int64_t, int32_t> map;
    // Stores the row number under its key, the answer the index is asked for; should a key occur
    // twice, the later row would replace the earlier one.
    for (std::size_t r = 0; r < keys.size(); ++r) map[keys[r]] = int32_t(r);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(keys[i]);
        benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
        i = (i + 7919) % keys.size();
    }
}
BENCHMARK(BM_UnorderedMapBaseline);

// Packet-body sizes as the connection sees them.
constexpr int32_t kSizes[] = {12, 40, 64, 100, 33, 200, 480, 16, 90, 300};

// One item is a Get and Put pair. The array is moved back into the pool, so the local must not be
// used after Put. SubmitFree runs once per round of ten sizes inside the timed loop, so its cost
// is spread over those ten items.
void BM_ByteArrayPool(benchmark::State& state) {
    resources::ByteArrayPool pool;
    for (auto _ : state) {
        for (int32_t size : kSizes) {
            auto bytes = pool.Get(size);
            benchmark::DoNotOptimize(bytes);
            pool.Put(std::move(bytes));
        }
        pool.SubmitFree();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(kSizes)));
}
BENCHMARK(BM_ByteArrayPool);

void BM_NewDeleteBaseline(benchmark::State& state) {
    for (auto _ : state) {
        for (int32_t size : kSizes) {
            auto* bytes = new uint8_t[size];
            // Letting the pointer escape keeps the compiler from removing the new and delete pair,
            // which the language allows when the memory is unused.
            benchmark::DoNotOptimize(bytes);
            delete[] bytes;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(kSizes)));
}
BENCHMARK(BM_NewDeleteBaseline);

const std::string& ManifestBytes() {
    static const std::string bytes = [] {
        std::vector<resources::ManifestRecord> records;
        char name[33];
        for (uint32_t i = 0; i < 20000; ++i) {
            // Writes 32 digits plus the terminator, which fills name exactly. The multiplier is
            // odd, so the product modulo 2^32 differs for every i: 0 gives all zeros, 1 gives 24
            // zeros and then 9e3779b1.
            std::snprintf(name, sizeof name, "%032x", i * 2654435761u);
            resources::ManifestRecord r{name, i, i * 3, {}};
            // Each value is lower than the record's own i, so the dependencies cannot form a
            // cycle: record 10 gets 9 and 5, record 1 gets 0 twice, and record 0 has none.
            if (i > 0) r.deps = {i - 1, i / 2};
            records.push_back(std::move(r));
        }
        return resources::WriteVersionInfo(records, 2000, 500);
    }();
    return bytes;
}

void BM_ManifestParse(benchmark::State& state) {
    const std::string& bytes = ManifestBytes();
    for (auto _ : state) {
        // A new object each time makes every iteration a full parse, with its destruction timed
        // too. Setup is handed a pointer and size into the static string, which outlives info.
        resources::VersionInfo info;
        info.Setup({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        benchmark::DoNotOptimize(info.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ManifestParse)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::string& bytes = ManifestBytes();
    // Allocated and zero-filled before the loop, so the timed copies write to memory that has
    // already been touched.
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
