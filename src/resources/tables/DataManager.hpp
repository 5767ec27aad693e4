// DataManager: the shared configuration-table cache, the data provider and plain file reads.
//
// GetCSVLoader and RemoveCsvCache may be called from any thread (the cache has its own lock and
// parsing runs outside it); the provider, the server list and the settings are main-thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "resources/tables/CSVDocument.hpp"
#include "resources/tables/GlobalDataProvider.hpp"

namespace pugi {
class xml_document;
}

namespace tarvix::resources {

class DataManager {
public:
    DataManager() = delete;

    // The shared table of that name, or the table parsed now (stored when `cache` and no other
    // thread stored one first); null, with an error logged, when it is missing or does not parse.
    static core::Ref<CSVDocument> GetCSVLoader(const std::string& configName, bool cache, bool fetchDataBack);
    // True when the name was cached; the table stays valid for its holders.
    static bool RemoveCsvCache(const std::string& configName);

    // A frame-stepped routine loading the provider (load, a frame, build, a frame), once per run.
    static core::Ref<core::IEnumerator> Init();
    // The same work at once.
    static void LoadInitCsv();
    static void InitStaticInfo() {}

    // A whole package file by MD5 name (in local mode the local file), or nothing.
    static std::optional<std::string> GetConfigText(const std::string& name);
    static std::optional<std::vector<uint8_t>> GetConfigByte(const std::string& name);
    // Reads "oskim_configs/ServerList.xml" into the server-list document; a document that does not
    // parse is logged and the earlier one kept.
    static void OnServerListLoaded();
    // The server-list document, or null before one was read.
    static const pugi::xml_document* ServerListXml();

    static std::optional<std::string> ReadAllText(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);

    static GlobalDataProvider& globalDataProvider();
    // Development switch: tables from "{csvPath}/data/{name}" ("../../data/{name}" without a path).
    static void SetLocalCsv(bool on, std::string csvPath = {});
    static bool IsInitCsv();

    // Empties the cache and the provider as a new process would have them (tests).
    static void ResetForTests();
};

}  // namespace tarvix::resources
