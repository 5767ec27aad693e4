// GlobalDataProvider: the level-global rows by name and the background download list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "resources/tables/CSVDataReader.hpp"

namespace tarvix::resources {

// One row of the level-global table.
struct GlobalInfo {
    std::string Name;          // the key
    int32_t IntegerValue = 0;
    double DoubleValue = 0;
    std::string StringValue;
    bool BooleanValue = false;

    static constexpr auto CsvFields() {
        return std::tuple{CsvField<GlobalInfo, std::string>{"Name", &GlobalInfo::Name},
                          CsvField<GlobalInfo, int32_t>{"IntegerValue", &GlobalInfo::IntegerValue},
                          CsvField<GlobalInfo, double>{"DoubleValue", &GlobalInfo::DoubleValue},
                          CsvField<GlobalInfo, std::string>{"StringValue", &GlobalInfo::StringValue},
                          CsvField<GlobalInfo, bool>{"BooleanValue", &GlobalInfo::BooleanValue}};
    }
};

// Plain records that nothing fills or reads, kept for the scripts' view of the provider.
struct PreLoadInfo {
    std::string Action, Arg1, Arg2, Arg3, Arg4;
};
struct PlayFuncInfo {
    int32_t nType = 0;
    bool bIdleLongTimeAction = false;
};

class IBaseProvider {
public:
    virtual ~IBaseProvider() = default;
    virtual void Load() = 0;
    virtual void Build() = 0;
};

// Main thread only.
class GlobalDataProvider final : public IBaseProvider {
public:
    static constexpr const char* LevelGlobalTable = "configs/oskim_level/level_global.csv";
    static constexpr const char* DownloadInfoTable = "configs/oskim_DownloadInfo/DownloadInfo_Android.csv";

    // Loads the download list, then the level-global rows (the first row of a name wins). A
    // missing table leaves its list or map empty.
    void Load() override;
    void Build() override {}

    // The row of that name, or null.
    const GlobalInfo* GetLevelGlobalInfo(const std::string& sName) const;

    std::unordered_map<std::string, GlobalInfo> dicLevelGlobalInfo;  // rows by Name
    std::vector<std::string> DownloadInfos;                          // "MD5" column, row order
    std::vector<PreLoadInfo> PreLoadInfos;                           // never filled
};

}  // namespace tarvix::resources
