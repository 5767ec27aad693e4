// CSVDocument: loading through the native reader, column copies and typed cell reads.
#include "resources/tables/CSVDocument.hpp"

#include "platform/core/Exception.hpp"
#include "platform/native/tables/CsvTables.hpp"

namespace tarvix::resources {

// Turns a table parsed by the native reader into named, typed columns. A load runs the parser,
// then builds one column per native column, in one of two modes: copied, where the cells move into
// vectors and the native document is released, or lazy, where each column keeps a share of that
// document and asks it for a cell on demand. The getters try the copied vector first and the
// native column second. An indexer maps integer keys to rows and can only be built from copied
// cells.
TARVIX_DEFINE_TYPE(CSVDocument, "CSVDocument", core::Object)
TARVIX_DEFINE_TYPE(CSVDocument::Column, "CSVDocument.Column", core::Object)
TARVIX_DEFINE_TYPE(CSVDocument::CSVKeyIndexer, "CSVDocument.CSVKeyIndexer", core::Object)

namespace {

using core::Exception;
using core::ExceptionKind;
using VT = CSVDocument::ValueType;

// The shared pointer carries CSVD_Destroy as its deleter, so the native document goes away when
// the last holder lets go, be it the CSVDocument or a lazy column.
std::shared_ptr<CsvNativeDocument> NewNativeDocument() {
    CsvNativeDocument* doc = CSVD_Create();
    if (!doc) throw Exception(ExceptionKind::InvalidOperation, "the table reader cannot create a document");
    return std::shared_ptr<CsvNativeDocument>(doc, &CSVD_Destroy);
}

// The native copy entry and the overlay member of each numeric cell type.
template <class T>
struct CellKind;
// Ties a cell type to its two native routes: fetch copies n cells starting at row 0 for copied
// columns, and member picks the matching field of a single fetched cell for lazy ones.
#define TARVIX_CELL_KIND(T, Fetch, Member)                                                  \
    template <>                                                                                  \
    struct CellKind<T> {                                                                         \
        static int32_t fetch(const CsvNativeColumn* c, T* d, int32_t n) { return Fetch(c, d, 0, n); } \
        static T member(const CsvNativeData& d) { return d.Member; }                             \
    };
TARVIX_CELL_KIND(float, CSVC_GetValuesF32, f32)
TARVIX_CELL_KIND(int8_t, CSVC_GetValuesI8, i8)
TARVIX_CELL_KIND(uint8_t, CSVC_GetValuesU8, u8)
TARVIX_CELL_KIND(int16_t, CSVC_GetValuesI16, i16)
TARVIX_CELL_KIND(uint16_t, CSVC_GetValuesU16, u16)
TARVIX_CELL_KIND(int32_t, CSVC_GetValuesI32, i32)
TARVIX_CELL_KIND(uint32_t, CSVC_GetValuesU32, u32)
TARVIX_CELL_KIND(int64_t, CSVC_GetValuesI64, i64)
TARVIX_CELL_KIND(uint64_t, CSVC_GetValuesU64, u64)
#undef TARVIX_CELL_KIND

template <class T>
std::vector<T> FetchCells(const CsvNativeColumn* native, int32_t rows) {
    // The buffer has its full size before the call because the native side writes straight into
    // it.
    std::vector<T> values(static_cast<std::size_t>(rows));
    CellKind<T>::fetch(native, values.data(), rows);
    return values;
}

}  // namespace

int32_t CSVDocument::CSVKeyIndexer::FindIndex(int64_t id) const { return CSVI_FindIndex(m_NativePtr, id); }

// Clearing the pointer matters because the destructor calls Destroy again and must not pass on an
// index that was already freed.
void CSVDocument::CSVKeyIndexer::Destroy() {
    CSVI_Destroy(m_NativePtr);
    m_NativePtr = nullptr;
}

// The limit is this column's own row count, not the document's: with 3 rows, 0 to 2 pass, while -1
// and 3 throw.
void CSVDocument::Column::CheckRow(int32_t row) const {
    if (row < 0 || row >= m_nRowCount)
        throw Exception(ExceptionKind::IndexOutOfRange, "Row " + std::to_string(row) + " is outside column '" +
                                                            m_sName + "' of " + std::to_string(m_nRowCount) + " rows");
}

template <class T>
T CSVDocument::Column::Read(int32_t row) const {
    CheckRow(row);
    // The match is on the exact element type, so an Integer16 column does not answer GetInteger32
    // even though the value would fit.
    if (const auto* values = std::get_if<std::vector<T>>(&m_Values)) return (*values)[std::size_t(row)];
    // Copied columns have no native pointer, so one asked for another type ends here. A lazy
    // column goes on without T being compared with its type.
    if (!m_NativePtr) throw Exception(ExceptionKind::InvalidOperation, "Invalid Requested Value Type");
    CsvNativeData data{};
    // A cell the native reader does not deliver reads as 0, which callers cannot tell from a
    // stored 0.
    if (!CSVC_GetValue(m_NativePtr, &data, row)) return 0;
    return CellKind<T>::member(data);
}

float CSVDocument::Column::GetFloat(int32_t row) const { return Read<float>(row); }
int8_t CSVDocument::Column::GetInteger8(int32_t row) const { return Read<int8_t>(row); }
uint8_t CSVDocument::Column::GetUInteger8(int32_t row) const { return Read<uint8_t>(row); }
int16_t CSVDocument::Column::GetInteger16(int32_t row) const { return Read<int16_t>(row); }
uint16_t CSVDocument::Column::GetUInteger16(int32_t row) const { return Read<uint16_t>(row); }
int32_t CSVDocument::Column::GetInteger32(int32_t row) const { return Read<int32_t>(row); }
uint32_t CSVDocument::Column::GetUInteger32(int32_t row) const { return Read<uint32_t>(row); }
int64_t CSVDocument::Column::GetInteger64(int32_t row) const { return Read<int64_t>(row); }
uint64_t CSVDocument::Column::GetUInteger64(int32_t row) const { return Read<uint64_t>(row); }
// Boolean cells are stored as int8_t, so this also accepts an Integer8 column; 0 is false and any
// other value, such as 2 or -1, is true.
bool CSVDocument::Column::GetBoolean(int32_t row) const { return GetInteger8(row) != 0; }

// Unlike the numeric getters, a copied column of another type gives empty text here instead of
// throwing; only a bad row throws.
std::string CSVDocument::Column::GetString(int32_t row) const {
    CheckRow(row);
    if (const auto* texts = std::get_if<std::vector<std::string>>(&m_Values)) return (*texts)[std::size_t(row)];
    CsvNativeData data{};
    // The order counts: the pointer and type are tested before the native call, and data.str is
    // read only after that call succeeded.
    if (!m_NativePtr || m_eType != VT::String || !CSVC_GetValue(m_NativePtr, &data, row) || !data.str) return {};
    return data.str;
}

core::Var CSVDocument::Column::GetValue(int32_t row) const {
    switch (m_eType) {
        case VT::Float: return GetFloat(row);
        case VT::Integer8: return GetInteger8(row);
        case VT::UInteger8: return GetUInteger8(row);
        case VT::Integer16: return GetInteger16(row);
        case VT::UInteger16: return GetUInteger16(row);
        case VT::Integer32: return GetInteger32(row);
        case VT::UInteger32: return GetUInteger32(row);
        case VT::Integer64: return GetInteger64(row);
        case VT::UInteger64: return GetUInteger64(row);
        case VT::String: return GetString(row);
        case VT::Boolean: return GetBoolean(row);
    }
    // Reached only for a type code outside the enum; the row has not been checked on this path.
    return {};
}

core::Ref<CSVDocument::CSVKeyIndexer> CSVDocument::Column::CreateIndexer() const {
    const void* values = std::visit(
        [](const auto& v) -> const void* {
            using V = std::decay_t<decltype(v)>;
            // Strings and the empty state of a lazy column have no integer array to offer; the
            // other alternatives give the address of their first cell.
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, std::vector<std::string>>)
                return nullptr;
            else
                return v.data();
        },
        m_Values);
    const int32_t code = int32_t(m_eType);
    // The code range 1 to 8 keeps out Float (0), String (9) and Boolean (10). Boolean needs this
    // test because its cells share the int8_t vector with Integer8.
    if (code < int32_t(VT::Integer8) || code > int32_t(VT::UInteger64) || m_Values.index() == 0) return {};
    CsvNativeIndex* index = CSVI_Create(code, values, m_nRowCount);
    if (!index) return {};
    return core::MakeRef<CSVKeyIndexer>(index);
}

template <class Parse>
int32_t CSVDocument::Load(Parse parse, bool fetchDataBack) {
    // A document left from an earlier lazy load is parsed into again rather than replaced.
    if (!m_NativePtr) m_NativePtr = NewNativeDocument();
    const int32_t code = parse(m_NativePtr.get());
    if (code == 1) FetchTable(fetchDataBack);
    // The release must follow FetchTable, which reads from the native document. After a failure
    // the document is dropped too, but the columns and counts are not touched.
    if (code != 1 || fetchDataBack) m_NativePtr.reset();
    return code;
}

int32_t CSVDocument::LoadFromPkgFileWithError(const std::string& path, bool isMd5Name, bool fetchDataBack) {
    return Load([&](CsvNativeDocument* doc) { return CSVD_LoadFromPkgFile(doc, path.c_str(), isMd5Name); },
                fetchDataBack);
}

bool CSVDocument::LoadFromString(std::string_view str, bool fetchDataBack) {
    // A string_view need not end in a null character, and the native call takes a bare char
    // pointer, so the text is copied first.
    const std::string text(str);
    // Any nonzero result becomes 1, the only code Load treats as success.
    return Load([&](CsvNativeDocument* doc) { return CSVD_LoadFromString(doc, text.c_str()) != 0 ? 1 : 0; },
                fetchDataBack) == 1;
}

void CSVDocument::FetchTable(bool fetchDataBack) {
    CsvNativeDocument* native = m_NativePtr.get();
    m_nColumnCount = CSVD_GetColumnCount(native);
    m_nRowCount = CSVD_GetRowCount(native);
    m_ColNameIdxMap.clear();
    m_Columns.clear();
    // A table without columns still counts as loaded and keeps the row count just read.
    if (m_nColumnCount < 1) return;
    m_Columns.reserve(std::size_t(m_nColumnCount));
    for (int32_t i = 0; i < m_nColumnCount; ++i) {
        m_Columns.push_back(BuildColumn(CSVD_GetColumnByIndex(native, i), fetchDataBack));
        // With columns Id, Name, Id the map ends with Id at 2; the first Id stays reachable by
        // index 0.
        m_ColNameIdxMap[m_Columns.back()->m_sName] = i;
    }
}

core::Ref<CSVDocument::Column> CSVDocument::BuildColumn(CsvNativeColumn* native, bool fetchDataBack) const {
    auto col = core::MakeRef<Column>();
    const char* name = CSVC_GetName(native);
    col->m_sName = name ? name : "";
    col->m_eType = VT(CSVC_GetType(native));
    col->m_nRowCount = CSVC_GetRowCount(native);
    col->m_boCommented = CSVC_GetCommented(native);
    if (!fetchDataBack) {
        // This share keeps the native column pointer valid after the CSVDocument is destroyed or
        // drops its own share.
        col->m_NativeDoc = m_NativePtr;
        col->m_NativePtr = native;
        return col;
    }
    const int32_t rows = col->m_nRowCount;
    switch (col->m_eType) {
        case VT::Float: col->m_Values = FetchCells<float>(native, rows); break;
        case VT::Integer8:
        case VT::Boolean: col->m_Values = FetchCells<int8_t>(native, rows); break;
        case VT::UInteger8: col->m_Values = FetchCells<uint8_t>(native, rows); break;
        case VT::Integer16: col->m_Values = FetchCells<int16_t>(native, rows); break;
        case VT::UInteger16: col->m_Values = FetchCells<uint16_t>(native, rows); break;
        case VT::Integer32: col->m_Values = FetchCells<int32_t>(native, rows); break;
        case VT::UInteger32: col->m_Values = FetchCells<uint32_t>(native, rows); break;
        case VT::Integer64: col->m_Values = FetchCells<int64_t>(native, rows); break;
        case VT::UInteger64: col->m_Values = FetchCells<uint64_t>(native, rows); break;
        case VT::String: {
            // The pointers refer to text held by the native side, so the strings are copied out
            // here, before Load releases the document. A null pointer becomes an empty string.
            std::vector<const char*> pointers(static_cast<std::size_t>(rows));
            CSVC_GetValuesPtr(native, pointers.data(), 0, rows);
            std::vector<std::string> texts;
            texts.reserve(pointers.size());
            for (const char* p : pointers) texts.emplace_back(p ? p : "");
            col->m_Values = std::move(texts);
            break;
        }
        default: break;  // an unknown type copies nothing
    }
    return col;
}

// An index out of range gives a null Ref rather than an exception. The lookup by name relies on
// this, since an unknown name arrives here as -1.
core::Ref<CSVDocument::Column> CSVDocument::GetColumn(int32_t index) const {
    if (index < 0 || index >= int32_t(m_Columns.size())) return {};
    return m_Columns[std::size_t(index)];
}

core::Ref<CSVDocument::Column> CSVDocument::GetColumn(std::string_view name) const {
    return GetColumn(GetColumnIndex(name));
}

int32_t CSVDocument::GetColumnIndex(std::string_view name) const {
    auto it = m_ColNameIdxMap.find(std::string(name));
    return it == m_ColNameIdxMap.end() ? -1 : it->second;
}

// Columns that callers still hold stay readable, from their copied cells or their own share of the
// native document.
void CSVDocument::Destroy() {
    m_NativePtr.reset();
    m_Columns.clear();
    m_ColNameIdxMap.clear();
    m_nColumnCount = 0;
    m_nRowCount = 0;
}

}  // namespace tarvix::resources
