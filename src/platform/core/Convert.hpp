// Convert: the general value conversion between booleans, characters, numbers and text.
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/Boxed.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::core {

namespace detail {
// A struct that crosses boxed: a class that is neither an Object, a Ref nor text.
template <class T>
constexpr bool kIsValueRecord =
    std::is_class_v<T> && !std::is_base_of_v<Object, T> && !std::is_same_v<T, std::string> &&
    !std::is_same_v<T, NullableString> && std::is_void_v<typename RefElement<T>::type>;
}  // namespace detail

// Rules of ChangeType:
// - the root object type, the value's own type, or a class/interface the object is an instance of:
//   the value unchanged; null stays null for reference targets and fails (InvalidCast) for value kinds;
// - between booleans, 16-bit characters, every integer width, both float widths, enumeration values
//   and text: floats round to the nearest integer with halves to even; NaN, infinities and results
//   outside the target's range fail (Overflow); text parses as the target (Format when it is none);
//   characters do not mix with booleans or floats (InvalidCast);
// - anything else converts only to its own type (InvalidCast).
class Convert {
public:
    static Var ChangeType(const Var& value, const Type& target);

    template <class T>
    static T To(const Var& value) {
        return ChangeType(value, TypeOf<T>()).template Get<T>();
    }

    // A typed value as a Var: value records are boxed, everything else is held as it is.
    template <class T>
    static Var ToVar(const T& value) {
        if constexpr (detail::kIsValueRecord<T>) {
            return Var(Box(value));
        } else {
            return Var(value);
        }
    }
    // A Var as a typed value: a value record must be boxed as exactly T; everything else converts
    // with To<T>.
    template <class T>
    static T FromVar(const Var& value) {
        if constexpr (detail::kIsValueRecord<T>) {
            if (auto* boxed = dynamic_cast<Boxed<T>*>(value.AsObject())) return boxed->Value();
            FailUnboxing(value, TypeOf<T>());
        } else {
            return To<T>(value);
        }
    }

    // The value as an object of the root type: objects as they are, null as null, every other kind
    // boxed under its own type (an enumeration value as its 32-bit number).
    static Ref<Object> ToObject(const Var& value);

    // The text form: numbers in shortest round-trip form, "True"/"False", an enumeration's member
    // name (its number when unnamed), an object's ToString(), "" for null.
    static std::string ToText(const Var& value);

private:
    [[noreturn]] static void FailUnboxing(const Var& value, const Type& target);
};

}  // namespace tarvix::core
