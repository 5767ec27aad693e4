// GlobalDataProvider: fills its lists from the two tables of the package.
#include "resources/tables/GlobalDataProvider.hpp"

#include "resources/tables/DataManager.hpp"

namespace tarvix::resources {

// Reads both tables without adding them to the shared cache, copying what it needs into the
// provider's own list and map; the download list is appended to, not replaced.
void GlobalDataProvider::Load() {
    if (auto doc = DataManager::GetCSVLoader(DownloadInfoTable, false, true)) {
        if (auto md5 = doc->GetColumn(std::string_view("MD5")))
            for (int32_t row = 0; row < md5->RowCount(); ++row) DownloadInfos.push_back(md5->GetString(row));
    }
    if (auto doc = DataManager::GetCSVLoader(LevelGlobalTable, false, true)) {
        const auto factory = CSVDataReader<GlobalInfo>::Build(*doc);
        for (int32_t row = 0; row < doc->RowCount(); ++row) {
            GlobalInfo info = factory.Parse(row);
            // The key is copied out first because the row, including its Name, is moved into the
            // map in the next statement.
            std::string name = info.Name;
            dicLevelGlobalInfo.try_emplace(std::move(name), std::move(info));
        }
    }
}

const GlobalInfo* GlobalDataProvider::GetLevelGlobalInfo(const std::string& sName) const {
    auto it = dicLevelGlobalInfo.find(sName);
    return it == dicLevelGlobalInfo.end() ? nullptr : &it->second;
}

}  // namespace tarvix::resources
