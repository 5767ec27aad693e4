// CsvEntries: the C entries over documents and columns, every read range-checked.
#include <cstring>
#include <new>

#include "platform/native/tables/detail/CsvTableData.hpp"

using namespace tarvix::native::detail;

namespace {

// Gives C callers a document's life cycle, its loading from a string, and its cells one at a time
// or in runs. A caller creates a document, loads it, takes column pointers from it and reads
// through those; the bulk reads share CopyCells, and cell reads pass through this range check
// first. Columns and texts belong to the document, so pointers to them end with its destruction or
// its next successful load.
bool InRange(const CsvNativeColumn* col, int32_t first, int32_t count) {
    // The sum is taken in 64 bits: first 2147483647 with count 1 would overflow 32 bits and could
    // pass the check.
    return col && first >= 0 && count >= 0 && std::int64_t(first) + count <= col->rowCount;
}

// Copies cells of a column whose type is `type` (Boolean cells also read as Integer8).
template <class T>
int32_t CopyCells(const CsvNativeColumn* col, T* dst, int32_t first, int32_t count, int32_t type) {
    if (!dst || !InRange(col, first, count)) return 0;
    // No conversion takes place, so a differing type copies nothing; Boolean passes as Integer8
    // because both are stored as one signed byte.
    if (col->type != type && !(type == kInt8 && col->type == kBoolean)) return 0;
    // Cells lie packed: for int32_t, first 3 and count 2 copy 8 bytes from byte 12 on.
    if (count > 0)
        std::memcpy(dst, col->raw.data() + std::size_t(first) * sizeof(T), std::size_t(count) * sizeof(T));
    return count;
}

}  // namespace

extern "C" {

CsvNativeDocument* CSVD_Create() { return new (std::nothrow) CsvNativeDocument(); }

void CSVD_Destroy(CsvNativeDocument* doc) { delete doc; }

int32_t CSVD_LoadFromString(CsvNativeDocument* doc, const char* text) {
    if (!doc || !text) return 0;
    // The text ends at its first zero byte. A failed parse leaves the document's earlier table in
    // place.
    return LoadCsvTable(*doc, text) == kSuccess ? 1 : 0;
}

int32_t CSVD_GetColumnCount(const CsvNativeDocument* doc) { return doc ? int32_t(doc->columns.size()) : 0; }

int32_t CSVD_GetRowCount(const CsvNativeDocument* doc) { return doc ? doc->rowCount : 0; }

CsvNativeColumn* CSVD_GetColumnByIndex(CsvNativeDocument* doc, int32_t index) {
    if (!doc || index < 0 || std::size_t(index) >= doc->columns.size()) return nullptr;
    return &doc->columns[std::size_t(index)];
}

const char* CSVC_GetName(const CsvNativeColumn* col) { return col ? col->name.c_str() : nullptr; }
int32_t CSVC_GetType(const CsvNativeColumn* col) { return col ? col->type : -1; }
bool CSVC_GetCommented(const CsvNativeColumn* col) { return col && col->commented; }
int32_t CSVC_GetRowCount(const CsvNativeColumn* col) { return col ? col->rowCount : 0; }

bool CSVC_GetValue(const CsvNativeColumn* col, CsvNativeData* data, int32_t row) {
    if (!data || !InRange(col, row, 1)) return false;
    // Clears the whole value first, so that a one-byte cell does not leave old bytes beside it.
    data->u64 = 0;
    if (col->type == kString) {
        // An empty cell gives a null pointer here and still counts as a successful read.
        data->str = col->texts[std::size_t(row)];
        return true;
    }
    const std::size_t width = CellWidth(col->type);
    // A column of unknown type keeps no bytes, so there is nothing to copy.
    if (width == 0) return false;
    std::memcpy(data, col->raw.data() + std::size_t(row) * width, width);
    return true;
}

int32_t CSVC_GetValuesI8(const CsvNativeColumn* c, int8_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kInt8);
}
int32_t CSVC_GetValuesU8(const CsvNativeColumn* c, uint8_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kUInt8);
}
int32_t CSVC_GetValuesI16(const CsvNativeColumn* c, int16_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kInt16);
}
int32_t CSVC_GetValuesU16(const CsvNativeColumn* c, uint16_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kUInt16);
}
int32_t CSVC_GetValuesI32(const CsvNativeColumn* c, int32_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kInt32);
}
int32_t CSVC_GetValuesU32(const CsvNativeColumn* c, uint32_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kUInt32);
}
int32_t CSVC_GetValuesI64(const CsvNativeColumn* c, int64_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kInt64);
}
int32_t CSVC_GetValuesU64(const CsvNativeColumn* c, uint64_t* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kUInt64);
}
int32_t CSVC_GetValuesF32(const CsvNativeColumn* c, float* d, int32_t f, int32_t n) {
    return CopyCells(c, d, f, n, kFloat);
}

int32_t CSVC_GetValuesPtr(const CsvNativeColumn* col, const char** dst, int32_t first, int32_t count) {
    if (!dst || !InRange(col, first, count) || col->type != kString) return 0;
    // Copies the pointers, not the characters; empty cells arrive as null.
    if (count > 0) std::memcpy(dst, col->texts.data() + first, std::size_t(count) * sizeof(const char*));
    return count;
}
}
