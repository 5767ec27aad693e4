// CSVDocument: one configuration table, typed columns copied out of the native reader.
//
// Documents are shared (Ref) and, once loaded with values copied, read-only: any thread may read
// them. A cell read outside a column's own rows throws IndexOutOfRange; reading a copied column
// with another type's getter throws "Invalid Requested Value Type". A failed load leaves the
// columns and counts as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

struct CsvNativeDocument;
struct CsvNativeColumn;
struct CsvNativeIndex;

namespace tarvix::resources {

class CSVDocument : public core::Object {
    TARVIX_OBJECT(CSVDocument)
public:
    enum class ValueType : int32_t {
        Float = 0, Integer8 = 1, UInteger8 = 2, Integer16 = 3, UInteger16 = 4, Integer32 = 5,
        UInteger32 = 6, Integer64 = 7, UInteger64 = 8, String = 9, Boolean = 10,
    };

    class CSVKeyIndexer : public core::Object {
        TARVIX_OBJECT(CSVKeyIndexer)
    public:
        explicit CSVKeyIndexer(CsvNativeIndex* index) : m_NativePtr(index) {}
        ~CSVKeyIndexer() override { Destroy(); }
        // The 0-based row holding `id`, negative when none does.
        int32_t FindIndex(int64_t id) const;
        void Destroy();

    private:
        CsvNativeIndex* m_NativePtr;  // owned native index, null once destroyed
    };

    class Column : public core::Object {
        TARVIX_OBJECT(Column)
    public:
        const std::string& Name() const noexcept { return m_sName; }
        ValueType Type() const noexcept { return m_eType; }
        bool Commented() const noexcept { return m_boCommented; }
        int32_t RowCount() const noexcept { return m_nRowCount; }

        float GetFloat(int32_t row) const;
        int8_t GetInteger8(int32_t row) const;
        uint8_t GetUInteger8(int32_t row) const;
        int16_t GetInteger16(int32_t row) const;
        uint16_t GetUInteger16(int32_t row) const;
        int32_t GetInteger32(int32_t row) const;
        uint32_t GetUInteger32(int32_t row) const;
        int64_t GetInteger64(int32_t row) const;
        uint64_t GetUInteger64(int32_t row) const;
        bool GetBoolean(int32_t row) const;
        // The text, empty (never null) for an empty cell.
        std::string GetString(int32_t row) const;
        // The cell as a value of the column's own type; null for an unknown type.
        core::Var GetValue(int32_t row) const;
        // A key index over an integer column with copied values; null otherwise.
        core::Ref<CSVKeyIndexer> CreateIndexer() const;

    private:
        friend class CSVDocument;
        using Values = std::variant<std::monostate, std::vector<float>, std::vector<int8_t>, std::vector<uint8_t>,
                                    std::vector<int16_t>, std::vector<uint16_t>, std::vector<int32_t>,
                                    std::vector<uint32_t>, std::vector<int64_t>, std::vector<uint64_t>,
                                    std::vector<std::string>>;

        void CheckRow(int32_t row) const;
        template <class T>
        T Read(int32_t row) const;

        std::shared_ptr<CsvNativeDocument> m_NativeDoc;  // kept only for lazy reads
        CsvNativeColumn* m_NativePtr = nullptr;          // native column, lazy reads only
        std::string m_sName;                             // column name (UTF-8)
        ValueType m_eType = ValueType::String;           // value type code
        int32_t m_nRowCount = 0;                         // rows of this column
        bool m_boCommented = false;                      // commented out in the file
        Values m_Values;                                 // copied cells of the column's type
    };

    CSVDocument() = default;
    ~CSVDocument() override = default;

    // Parses a package file (by MD5 name when `isMd5Name`); the native reader's code, 1 = success.
    int32_t LoadFromPkgFileWithError(const std::string& path, bool isMd5Name, bool fetchDataBack);
    // Parses table text; true on success.
    bool LoadFromString(std::string_view str, bool fetchDataBack);

    int32_t ColumnCount() const noexcept { return m_nColumnCount; }
    int32_t RowCount() const noexcept { return m_nRowCount; }
    core::Ref<Column> GetColumn(int32_t index) const;
    core::Ref<Column> GetColumn(std::string_view name) const;
    int32_t GetColumnIndex(std::string_view name) const;
    const std::vector<core::Ref<Column>>& Columns() const noexcept { return m_Columns; }
    // Frees the native document and forgets columns, names and counts. Idempotent.
    void Destroy();

private:
    template <class Parse>
    int32_t Load(Parse parse, bool fetchDataBack);
    void FetchTable(bool fetchDataBack);
    core::Ref<Column> BuildColumn(CsvNativeColumn* native, bool fetchDataBack) const;

    std::shared_ptr<CsvNativeDocument> m_NativePtr;          // kept between loads for lazy reads
    std::vector<core::Ref<Column>> m_Columns;                // file order
    int32_t m_nColumnCount = 0;
    int32_t m_nRowCount = 0;
    std::unordered_map<std::string, int32_t> m_ColNameIdxMap;  // later column of a name wins
};


}  // namespace tarvix::resources
