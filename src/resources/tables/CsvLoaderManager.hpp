// CsvLoaderManager: preloads tables named by the scripts into the shared cache on a worker.
//
// One worker at a time: LoadCsv stops and joins a running worker (between two tables), clears the
// stop flag and starts a new one over the new list. StopLoadCsv and Unload come from the main
// thread; the worker only parses and records.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "resources/tables/CSVDocument.hpp"

namespace tarvix::resources {

class CsvLoaderManager {
public:
    CsvLoaderManager() = delete;

    static void LoadCsv(std::vector<std::string> paths);
    // Sets the stop flag and joins the worker; nothing without one.
    static void StopLoadCsv();
    // Waits until the worker has walked its whole list (or stopped); nothing without one.
    static void WaitLoad();
    // Drops every table this manager loaded from the shared cache and forgets the list.
    static void Unload();

    // Fixed answers nothing calls, kept for the scripts' view of the class.
    static void LoadFsPkgData(const std::string&) {}
    static const std::vector<uint8_t>* GetCsvBytes(const std::string&) { return nullptr; }
    static bool IsLoadFsPkg(const std::string&) { return false; }
    static bool InitMemDataComplete() { return true; }

    // Copy of the tables recorded so far (a failed table is recorded as null).
    static std::unordered_map<std::string, core::Ref<CSVDocument>> Loaders();
};

}  // namespace tarvix::resources
