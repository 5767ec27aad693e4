// CsvPackageLoad: CSVD_LoadFromPkgFile, a table parsed straight from the package read's buffer.
#include "platform/native/package/EasyPackage.hpp"
#include "platform/native/tables/detail/CsvTableData.hpp"

using namespace tarvix::native::detail;

// Loads a table from a package file, with separate codes for a null argument and an unreadable
// file; a parse failure returns the parser's code.
extern "C" int32_t CSVD_LoadFromPkgFile(CsvNativeDocument* doc, const char* fileName, bool isMd5Name) {
    if (!doc || !fileName) return kNullArgument;
    uint32_t size = 0;
    uint8_t* data = Easy_GetPkgFileData(fileName, &size, isMd5Name);
    if (!data) return kNoSuchFile;
    const int32_t code = LoadCsvTable(*doc, std::string_view(reinterpret_cast<const char*>(data), size));
    // The parser has copied the cells it keeps, so the buffer can go whatever the result.
    Easy_ReleasePkgFileData(data);
    return code;
}
