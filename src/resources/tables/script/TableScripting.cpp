// TableScripting: start-up registration into the script host's tables and the binder list.
#include "resources/tables/script/TableScripting.hpp"

#include "bridge/server/BindCustom.hpp"
#include "resources/tables/CsvLoaderManager.hpp"
#include "resources/tables/DataManager.hpp"
#include "resources/tables/LuaCSVObject.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/export/GlobalExport.hpp"

namespace tarvix::resources {

namespace {

// Puts the table functions where scripts can reach them. RegisterTableScripting hands function
// addresses to the registries and calls none of the table functions itself, so no table is loaded
// by it. The load, unload and stop members are thin wrappers that take nothing and return nothing,
// and AddTableMembers attaches them to the class binder it is given.
void InitCsvData() { DataManager::LoadInitCsv(); }
void UnLoadCsvMap() { CsvLoaderManager::Unload(); }
void StopLoadCsvMap() { CsvLoaderManager::StopLoadCsv(); }

void AddTableMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"InitCsvData", &InitCsvData>()
        .staticMethod<"UnLoadCsvMap", &UnLoadCsvMap>()
        .staticMethod<"StopLoadCsvMap", &StopLoadCsvMap>();
}

}  // namespace

void RegisterTableScripting() {
    using script_api::GlobalExport;
    GlobalExport::fill("LoadCSVObject", &LoadCSVObject);
    GlobalExport::fill("LoadCSVObjectByLuaCSV", &LoadCSVObjectByLuaCSV);
    GlobalExport::fill("LoadCSV", &LoadCSV);
    GlobalExport::fill("LoadCSVEasy", &LoadCSVEasy);
    GlobalExport::fill("GetGroupServers", &GetGroupServers);
    GlobalExport::fill("GetCSVRow", &GetCSVRow);
    GlobalExport::fill("LoadCsvMap", &LoadCsvMap);
    // The members go in through a callback, as the class binder is not at hand here.
    script_api::Export2Lua::addMembers(&AddTableMembers);
    bridge::BindCustom::fill("LuaCSVObject", &LuaCSVObject::reg);
}

}  // namespace tarvix::resources
