// Fuzzes the table reader: any bytes load or fail with a code, and every cell of a loaded table
// reads back within its column.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/native/tables/CsvTables.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CsvNativeDocument* doc = CSVD_Create();
    if (CSVD_LoadFromString(doc, text.c_str())) {
        const int32_t rows = CSVD_GetRowCount(doc);
        for (int32_t c = 0; c < CSVD_GetColumnCount(doc); ++c) {
            CsvNativeColumn* col = CSVD_GetColumnByIndex(doc, c);
            CsvNativeData cell{};
            for (int32_t r = 0; r < rows; ++r) {
                if (CSVC_GetValue(col, &cell, r) && CSVC_GetType(col) == 9 && cell.str) (void)std::string(cell.str);
            }
            if (CSVC_GetValue(col, &cell, rows)) __builtin_trap();
            int64_t keys[8];
            if (rows > 0 && rows <= 8 && CSVC_GetValuesI64(col, keys, 0, rows) == rows) {
                CsvNativeIndex* index = CSVI_Create(7, keys, rows);
                if (CSVI_FindIndex(index, keys[rows - 1]) != rows - 1) __builtin_trap();
                CSVI_Destroy(index);
            }
        }
    }
    CSVD_Destroy(doc);
    return 0;
}
