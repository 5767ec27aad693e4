// DataManager: cache lookups under one lock, parses outside it, first insert wins.
#include "resources/tables/DataManager.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <pugixml.hpp>
#include <unordered_map>

#include "platform/engine/EngineLog.hpp"
#include "platform/native/common/Easy.hpp"

namespace tarvix::resources {

namespace {

using engine::EngineLog;

// Serves configuration tables and files from the package or, in local mode, from a folder on disk.
// A table request looks in the shared cache, parses on a miss without holding the lock, then locks
// again to store the result. The provider is filled once, either at once or in frame steps, and
// both ways share one flag. This state sits behind S(); the lock covers just the table map, so the
// remaining fields belong to the main thread, and the local settings should be in place before
// other threads start loading.
struct State {
    std::mutex cacheLock;                                                // guards configLoaders
    std::unordered_map<std::string, core::Ref<CSVDocument>> configLoaders;  // the shared cache
    std::unique_ptr<pugi::xml_document> serverListXml;                   // main thread
    std::unique_ptr<GlobalDataProvider> provider = std::make_unique<GlobalDataProvider>();
    bool localCSV = false;                                               // development switch
    std::string csvPath;                                                 // local table root
    bool bIsInitCsv = false;                                             // provider loaded
};

// Built on first use. CsvLoaderManager touches it while constructing its own state, so this one is
// destroyed later and a worker joined at exit can still use the cache.
State& S() {
    static State state;
    return state;
}

core::Ref<CSVDocument> Cached(const std::string& name) {
    std::lock_guard lock(S().cacheLock);
    auto it = S().configLoaders.find(name);
    return it == S().configLoaders.end() ? core::Ref<CSVDocument>() : it->second;
}

// The local file of a table name; nothing for a name that would leave the table folder.
std::optional<std::string> LocalPath(const std::string& name) {
    // Absolute names and names with a ".." part anywhere, such as "a/../b.csv", are refused. With
    // csvPath "/work", the name "configs/a.csv" becomes "/work/data/configs/a.csv".
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return S().csvPath.empty() ? "../../data/" + name : S().csvPath + "/data/" + name;
}

// The column and row figures in the message are fixed text; only the name, code and mode vary.
void LogParseFailure(const std::string& name, int32_t code) {
    EngineLog::LogError("GetCSVLoader " + name + " failure, parse error errorcdoe=" + std::to_string(code) +
                        " ==nColCode=-1, nRowC=-1, localCSV = " + (S().localCSV ? "True" : "False"));
}

// Parses the table from the package or the local folder; null after logging a failure.
core::Ref<CSVDocument> Parse(const std::string& name) {
    auto doc = core::MakeRef<CSVDocument>();
    if (!S().localCSV) {
        // Cells are copied back, so the native document is already released when the table is
        // returned and threads can share it for reading.
        const int32_t code = doc->LoadFromPkgFileWithError(name, true, true);
        if (code == 1) return doc;
        LogParseFailure(name, code);
        return {};
    }
    std::optional<std::string> text;
    // A refused name leaves the text unset and is logged just like a missing file.
    if (auto path = LocalPath(name)) text = DataManager::ReadAllText(*path);
    if (!text) {
        EngineLog::LogError("GetCSVLoader " + name + " failure, can't find the config");
        return {};
    }
    if (doc->LoadFromString(*text, true)) return doc;
    // LoadFromString reports only true or false, so -1 stands in for the native code.
    LogParseFailure(name, -1);
    return {};
}

class InitRoutine final : public core::IEnumerator {
public:
    bool MoveNext() override {
        // The step advances before the work runs: the first call loads, the second builds and the
        // third returns false. If the provider was already initialised, the first call returns
        // false at once.
        switch (m_step++) {
            case 0:
                if (S().bIsInitCsv) return false;
                S().bIsInitCsv = true;
                S().provider->Load();
                return true;
            case 1:
                S().provider->Build();
                return true;
            default:
                return false;
        }
    }
    core::Var Current() const override { return {}; }

private:
    int m_step = 0;  // 0 load, 1 build, 2 done
};

}  // namespace

// The unnamed last argument has no effect, as Parse copies the cells regardless. A failure is not
// remembered, so asking again parses and logs again.
core::Ref<CSVDocument> DataManager::GetCSVLoader(const std::string& configName, bool cache, bool) {
    if (auto doc = Cached(configName)) return doc;
    core::Ref<CSVDocument> doc = Parse(configName);
    if (!doc || !cache) return doc;
    std::lock_guard lock(S().cacheLock);
    // Two threads may miss and parse the same table together. The first to get here stores its
    // copy; the second finds the entry, destroys its own unshared copy and returns the stored one,
    // so both hold the same table.
    auto [it, added] = S().configLoaders.try_emplace(configName, doc);
    if (!added) doc->Destroy();
    return it->second;
}

bool DataManager::RemoveCsvCache(const std::string& configName) {
    std::lock_guard lock(S().cacheLock);
    return S().configLoaders.erase(configName) > 0;
}

core::Ref<core::IEnumerator> DataManager::Init() { return core::MakeRef<InitRoutine>(); }

// The flag is shared with the stepped routine, so whichever starts first does the work.
void DataManager::LoadInitCsv() {
    if (S().bIsInitCsv) return;
    S().bIsInitCsv = true;
    S().provider->Load();
    S().provider->Build();
}

std::optional<std::string> DataManager::GetConfigText(const std::string& name) {
    if (!S().localCSV) return native::Easy::GetPkgFileDataAsString(name, true);
    auto path = LocalPath(name);
    return path ? ReadAllText(*path) : std::nullopt;
}

std::optional<std::vector<uint8_t>> DataManager::GetConfigByte(const std::string& name) {
    if (!S().localCSV) return native::Easy::GetPkgFileData(name, true);
    auto path = LocalPath(name);
    return path ? ReadAllBytes(*path) : std::nullopt;
}

void DataManager::OnServerListLoaded() {
    auto text = GetConfigText("oskim_configs/ServerList.xml");
    if (!text) return;
    // Parsing into a separate document is what lets a failed parse leave the current one in place.
    // A successful one replaces it, which ends the life of pointers handed out by ServerListXml.
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(text->data(), text->size());
    if (!result) {
        EngineLog::LogError(std::string("ServerList.xml: ") + result.description() + " at offset " +
                            std::to_string(result.offset));
        return;
    }
    S().serverListXml = std::move(doc);
}

const pugi::xml_document* DataManager::ServerListXml() { return S().serverListXml.get(); }

// The bytes are taken as they are, with no decoding or line-ending change.
std::optional<std::string> DataManager::ReadAllText(const std::string& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> DataManager::ReadAllBytes(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a failed query as false instead of throwing. Missing paths and
    // directories give nothing, while an empty file gives an empty vector.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    // A short last read sets the stream's fail state but still has a count, hence the second loop
    // test: 5000 bytes arrive as 4096, then 904, then 0 ends the loop.
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.insert(bytes.end(), block, block + in.gcount());
    return bytes;
}

GlobalDataProvider& DataManager::globalDataProvider() { return *S().provider; }

void DataManager::SetLocalCsv(bool on, std::string csvPath) {
    S().localCSV = on;
    S().csvPath = std::move(csvPath);
}

// The flag is raised before Load begins, so true does not mean that Build has run.
bool DataManager::IsInitCsv() { return S().bIsInitCsv; }

void DataManager::ResetForTests() {
    {
        std::lock_guard lock(S().cacheLock);
        S().configLoaders.clear();
    }
    S().serverListXml.reset();
    // References from globalDataProvider and row pointers taken from the old provider are invalid
    // after this.
    S().provider = std::make_unique<GlobalDataProvider>();
    S().localCSV = false;
    S().csvPath.clear();
    S().bIsInitCsv = false;
}

}  // namespace tarvix::resources
