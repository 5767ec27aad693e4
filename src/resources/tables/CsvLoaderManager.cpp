// CsvLoaderManager: the worker walks the current list, checking and recording under the lock.
#include "resources/tables/CsvLoaderManager.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "resources/tables/DataManager.hpp"

namespace tarvix::resources {

namespace {

struct State {
    std::mutex lock;                                                  // guards loaders and loadPaths
    std::unordered_map<std::string, core::Ref<CSVDocument>> loaders;  // tables this manager loaded
    std::shared_ptr<const std::vector<std::string>> loadPaths;         // the current preload list
    std::thread thread;                                               // the worker, main thread only
    std::atomic<bool> threadStop{false};                              // read by the worker between tables

    // The table cache is made first so that it outlives a worker joined at process end.
    State() { DataManager::IsInitCsv(); }
    ~State() {
        if (!thread.joinable()) return;
        threadStop = true;
        thread.join();
    }
};

State& S() {
    static State state;
    return state;
}

void Walk() {
    for (std::size_t i = 0;; ++i) {
        std::string name;
        {
            std::lock_guard guard(S().lock);
            if (S().threadStop || !S().loadPaths || i >= S().loadPaths->size()) return;
            name = (*S().loadPaths)[i];
            if (S().loaders.count(name)) continue;
        }
        core::Ref<CSVDocument> doc = DataManager::GetCSVLoader(name, true, true);
        std::lock_guard guard(S().lock);
        S().loaders.try_emplace(name, doc);
    }
}

}  // namespace

void CsvLoaderManager::LoadCsv(std::vector<std::string> paths) {
    StopLoadCsv();
    S().threadStop = false;
    {
        std::lock_guard guard(S().lock);
        S().loadPaths = std::make_shared<const std::vector<std::string>>(std::move(paths));
    }
    S().thread = std::thread(Walk);
}

void CsvLoaderManager::StopLoadCsv() {
    if (!S().thread.joinable()) return;
    S().threadStop = true;
    S().thread.join();
}

void CsvLoaderManager::WaitLoad() {
    if (S().thread.joinable()) S().thread.join();
}

void CsvLoaderManager::Unload() {
    std::lock_guard guard(S().lock);
    for (const auto& [name, doc] : S().loaders) DataManager::RemoveCsvCache(name);
    S().loaders.clear();
    S().loadPaths.reset();
}

std::unordered_map<std::string, core::Ref<CSVDocument>> CsvLoaderManager::Loaders() {
    std::lock_guard guard(S().lock);
    return S().loaders;
}

}  // namespace tarvix::resources
