// Comparer<T>: an ordering of values, the default one or one given as a function.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Type.hpp"

namespace tarvix::core {

// Compare answers below zero, zero or above zero for a before, equal to, or after b.
template <class T>
class Comparer final : public Object {
public:
    using Function = std::function<int32_t(const T& a, const T& b)>;

    explicit Comparer(Function compare) : m_compare(std::move(compare)) {}

    // Numbers by value (NaN before every other float), characters and enumerations by number, booleans
    // false first, text by byte order with null text first.
    static Ref<Comparer> Default() {
        static const Ref<Comparer> comparer = MakeRef<Comparer>(&DefaultCompare);
        return comparer;
    }
    static Ref<Comparer> Create(Function compare) { return MakeRef<Comparer>(std::move(compare)); }

    int32_t Compare(const T& a, const T& b) const { return m_compare(a, b); }

    static const Type& StaticType() {
        static const Type& type =
            detail::GenericType("System.Collections.Comparer", {&TypeOf<T>()}, Object::StaticType());
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

private:
    template <class>
    friend class Comparer;  // the nullable text order reuses the text order

    static int32_t DefaultCompare(const T& a, const T& b) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                          std::is_same_v<T, NullableString> || std::is_same_v<T, char16_t>,
                      "the default ordering covers primitives, enumerations and text");
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
        }
        if constexpr (std::is_same_v<T, NullableString>) {
            if (!a || !b) return a ? 1 : (b ? -1 : 0);
            return Comparer<std::string>::DefaultCompare(*a, *b);
        } else if constexpr (std::is_same_v<T, std::string>) {
            int result = a.compare(b);
            return result < 0 ? -1 : (result > 0 ? 1 : 0);
        } else {
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }

    Function m_compare;
};

}  // namespace tarvix::core
