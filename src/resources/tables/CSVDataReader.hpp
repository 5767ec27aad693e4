// CSVDataReader<T>, CSVDataFactory<T>: rows of a document turned into records of type T.
//
// T lists its public fields once, in declaration order, with their column names:
//     static constexpr auto CsvFields() {
//         return std::tuple{CsvField{"Name", &GlobalInfo::Name}, CsvField{"IntegerValue", &GlobalInfo::IntegerValue}};
//     }
// A field takes the column of the same name; fields without a column keep their defaults. A cell
// fills its field when the field's type holds every value of the column's type (same type, a
// wider number, float to double); any other pairing fails with InvalidCast when a row is parsed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Exception.hpp"
#include "resources/tables/CSVDocument.hpp"

namespace tarvix::resources {

template <class T, class F>
struct CsvField {
    const char* name;  // column name
    F T::*member;      // the field it fills
};

namespace detail {

// Whether every value of S converts to F without loss.
template <class F, class S>
constexpr bool kWidens = [] {
    if constexpr (std::is_same_v<F, S>) return true;
    else if constexpr (std::is_same_v<F, bool> || std::is_same_v<S, bool> || !std::is_arithmetic_v<F> ||
                       !std::is_arithmetic_v<S>) return false;
    else if constexpr (std::is_floating_point_v<F>) return std::is_integral_v<S> || sizeof(F) >= sizeof(S);
    else if constexpr (std::is_floating_point_v<S>) return false;
    else if constexpr (std::is_signed_v<F> == std::is_signed_v<S>) return sizeof(F) >= sizeof(S);
    else return std::is_signed_v<F> && sizeof(F) > sizeof(S);
}();

template <class F, class S>
void Store(F& field, S value, const CSVDocument::Column& col) {
    if constexpr (kWidens<F, S>)
        field = static_cast<F>(value);
    else
        throw core::Exception(core::ExceptionKind::InvalidCast,
                              "Column '" + col.Name() + "' cannot fill a field of another type");
}

template <class F>
void Fill(F& field, const CSVDocument::Column& col, int32_t row) {
    using VT = CSVDocument::ValueType;
    switch (col.Type()) {
        case VT::Float: return Store(field, col.GetFloat(row), col);
        case VT::Integer8: return Store(field, col.GetInteger8(row), col);
        case VT::UInteger8: return Store(field, col.GetUInteger8(row), col);
        case VT::Integer16: return Store(field, col.GetInteger16(row), col);
        case VT::UInteger16: return Store(field, col.GetUInteger16(row), col);
        case VT::Integer32: return Store(field, col.GetInteger32(row), col);
        case VT::UInteger32: return Store(field, col.GetUInteger32(row), col);
        case VT::Integer64: return Store(field, col.GetInteger64(row), col);
        case VT::UInteger64: return Store(field, col.GetUInteger64(row), col);
        case VT::String: return Store(field, col.GetString(row), col);
        case VT::Boolean: return Store(field, col.GetBoolean(row), col);
    }
}

}  // namespace detail

template <class T>
class CSVDataFactory {
public:
    // A new record filled from `row` (0-based) of the document the factory was built for.
    T Parse(int32_t row) const {
        T record{};
        for (const Binding& b : Fields) b.fill(record, *b.column, row);
        return record;
    }

private:
    template <class>
    friend struct CSVDataReader;
    struct Binding {
        core::Ref<CSVDocument::Column> column;
        std::function<void(T&, const CSVDocument::Column&, int32_t)> fill;
    };
    std::vector<Binding> Fields;  // bound fields in declaration order, each with its column
};

template <class T>
struct CSVDataReader {
    static CSVDataFactory<T> Build(const CSVDocument& loader) {
        CSVDataFactory<T> factory;
        std::apply([&](const auto&... field) { (bind(factory, loader, field), ...); }, T::CsvFields());
        return factory;
    }

private:
    template <class F>
    static void bind(CSVDataFactory<T>& factory, const CSVDocument& loader, const CsvField<T, F>& field) {
        core::Ref<CSVDocument::Column> column = loader.GetColumn(std::string_view(field.name));
        if (!column) return;
        factory.Fields.push_back({column, [member = field.member](T& record, const CSVDocument::Column& col,
                                                                  int32_t row) { detail::Fill(record.*member, col, row); }});
    }
};

}  // namespace tarvix::resources
