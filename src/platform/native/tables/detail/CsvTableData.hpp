// CsvTableData: the native document's storage, shared by the parser and the entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/tables/CsvTables.hpp"

namespace tarvix::native::detail {

// Value-type codes as the reader reports them.
enum CsvType : int32_t {
    kFloat = 0, kInt8 = 1, kUInt8 = 2, kInt16 = 3, kUInt16 = 4, kInt32 = 5,
    kUInt32 = 6, kInt64 = 7, kUInt64 = 8, kString = 9, kBoolean = 10,
};

// Bytes per cell of a stored numeric type (Boolean is one signed byte); 0 for String and unknown.
constexpr std::size_t CellWidth(int32_t type) {
    switch (type) {
        case kInt8: case kUInt8: case kBoolean: return 1;
        case kInt16: case kUInt16: return 2;
        case kFloat: case kInt32: case kUInt32: return 4;
        case kInt64: case kUInt64: return 8;
        default: return 0;
    }
}

// Result codes of a load.
enum CsvCode : int32_t {
    kNullArgument = 0, kSuccess = 1, kNoSuchFile = 2, kBadQuoting = 3, kBadCell = 4,
    kTooManyCells = 5, kNotUtf8 = 6,
};

}  // namespace tarvix::native::detail

struct CsvNativeColumn {
    std::string name;                      // header name without type and comment marks
    int32_t type = tarvix::native::detail::kString;
    bool commented = false;          // the header marked it with '#'
    int32_t rowCount = 0;            // cells held
    std::vector<std::uint8_t> raw;   // numeric cells, CellWidth(type) bytes each
    std::size_t rawUsed = 0;         // bytes of `raw` in use while parsing
    std::vector<const char*> texts;  // String cells in the document's text store, null for an empty cell
};

struct CsvNativeDocument {
    std::vector<CsvNativeColumn> columns;  // file order
    int32_t rowCount = 0;                  // data rows
    std::unique_ptr<char[]> textStore;     // every non-empty String cell, zero-terminated; never moves
    std::size_t textUsed = 0;              // bytes of `textStore` written
};

namespace tarvix::native::detail {

// Parses into `doc`, replacing its table only on success; returns a CsvCode.
int32_t LoadCsvTable(CsvNativeDocument& doc, std::string_view text);

}  // namespace tarvix::native::detail
