// CsvTables: the native library's configuration-table reader (documents, columns, key indexes).
//
// A document parses table text (dialect in docs/formats.md) into typed columns; column handles and
// cell texts belong to the document and live until it is freed or loaded again. Result codes of
// the loads: 1 success, 2 no such package file, 3 bad quoting, 4 a cell that does not fit its
// column's type, 5 a row with more cells than the header, 6 text that is not UTF-8, 0 a null
// argument. A failed load leaves the document's earlier table in place. Every read checks its row
// range and fails (false, 0 copied) outside the column. Different documents may be used from
// different threads at once; one document is not locked.
#pragma once

#include <cstdint>

extern "C" {

struct CsvNativeDocument;
struct CsvNativeColumn;
struct CsvNativeIndex;

// The 8-byte cell overlay of CSVC_GetValue: every member starts at offset 0.
union CsvNativeData {
    int8_t i8;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    float f32;
    const char* str;  // the cell's text, null for an empty cell
};

CsvNativeDocument* CSVD_Create();
void CSVD_Destroy(CsvNativeDocument* doc);
// Parses a package file; with `isMd5Name` the plain path is looked up under its MD5 name.
int32_t CSVD_LoadFromPkgFile(CsvNativeDocument* doc, const char* fileName, bool isMd5Name);
// Parses zero-terminated text: non-zero on success.
int32_t CSVD_LoadFromString(CsvNativeDocument* doc, const char* text);
int32_t CSVD_GetColumnCount(const CsvNativeDocument* doc);
int32_t CSVD_GetRowCount(const CsvNativeDocument* doc);
// Null for an index outside the columns.
CsvNativeColumn* CSVD_GetColumnByIndex(CsvNativeDocument* doc, int32_t index);

const char* CSVC_GetName(const CsvNativeColumn* col);
int32_t CSVC_GetType(const CsvNativeColumn* col);
bool CSVC_GetCommented(const CsvNativeColumn* col);
int32_t CSVC_GetRowCount(const CsvNativeColumn* col);
// Writes the cell into the overlay member of the column's type; false outside the rows.
bool CSVC_GetValue(const CsvNativeColumn* col, CsvNativeData* data, int32_t row);
// Copy `count` cells from row `first`; each returns the number copied, 0 when the column's type
// has another width or the range leaves the column.
int32_t CSVC_GetValuesI8(const CsvNativeColumn* col, int8_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesU8(const CsvNativeColumn* col, uint8_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesI16(const CsvNativeColumn* col, int16_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesU16(const CsvNativeColumn* col, uint16_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesI32(const CsvNativeColumn* col, int32_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesU32(const CsvNativeColumn* col, uint32_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesI64(const CsvNativeColumn* col, int64_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesU64(const CsvNativeColumn* col, uint64_t* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesF32(const CsvNativeColumn* col, float* dst, int32_t first, int32_t count);
int32_t CSVC_GetValuesPtr(const CsvNativeColumn* col, const char** dst, int32_t first, int32_t count);

// A key index over `rowCount` integers of the type `valueType` (1 to 8); null for another type, a
// null array or a negative count. A key held by several rows finds the last of them.
CsvNativeIndex* CSVI_Create(int32_t valueType, const void* values, int32_t rowCount);
// The row holding `key`, or -1.
int32_t CSVI_FindIndex(const CsvNativeIndex* index, int64_t key);
void CSVI_Destroy(CsvNativeIndex* index);
}
