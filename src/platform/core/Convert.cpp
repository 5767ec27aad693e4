// Convert: numeric ranges, half-to-even rounding, number parsing and text forms.
#include "platform/core/Convert.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Utf8.hpp"

namespace tarvix::core {
namespace {

// A convertible source value, widened.
struct Number {
    // Tells which one of the three values below is meaningful; the others stay zero. SourceNumber
    // fills the struct by position, so the member order must not change.
    enum class Form { Signed, Unsigned, Floating } form;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double floating = 0;
};

// Being noreturn, this can end ToInteger without a return value after it.
[[noreturn]] void FailOverflow(const std::string& text, const Type& target) {
    throw Exception(ExceptionKind::Overflow, "value " + text + " is outside the range of " + target.Name());
}

// Callers pass the untrimmed text, so the message shows exactly what was given.
[[noreturn]] void FailFormat(const std::string& text, const Type& target) {
    throw Exception(ExceptionKind::Format, "'" + text + "' is not a valid " + target.Name());
}

// The result is a view into the caller's characters and must not outlive them. The casts to
// unsigned char matter because std::isspace is undefined for negative values, which UTF-8 bytes
// can be where char is signed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Comparing the sizes first also keeps b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string CharToText(char16_t c) {
    std::string out;
    utf8::Append(out, c);
    return out;
}

// One UTF-8 encoded character of the basic plane, or Format.
char16_t TextToChar(const std::string& text, const Type& target) {
    if (text.empty()) FailFormat(text, target);
    const utf8::Step step = utf8::Decode(text);
    // Decode reads one character, so a step shorter than the text means more follows: "ab" gives
    // length 1 of 2 bytes and fails. Codes from 0x10000 up would need two UTF-16 units. The text
    // is not trimmed, so a single space is a valid character.
    if (!step.valid || step.length != text.size() || step.code >= 0x10000) FailFormat(text, target);
    return static_cast<char16_t>(step.code);
}

template <class T>
std::string FloatText(T value) {
    // NaN and the infinities are spelled out here, so to_chars sees finite values only.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same T, so the
    // width of T matters: the float 0.1 gives "0.1", but widened to double it would give a long
    // tail of digits. The buffer is ample for that form.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Ties go to the even neighbour: 2.5 has floor 2, which is even, and gives 2; 3.5 has floor 3 and
// gives 4. For -2.5 the floor is -3, whose fmod is -1 and not 0, so the result is -2.
double RoundHalfToEven(double x) {
    double floor = std::floor(x);
    double fraction = x - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) return floor + 1;
    return floor;
}

// Parses text as a number of the target's form: integers for integer targets, floats otherwise.
Number ParseNumber(const std::string& text, const Type& target, bool integral) {
    std::string_view trimmed = Trim(text);
    // std::from_chars does not accept a leading plus, so it is dropped here. The empty test comes
    // afterwards so that a lone "+" fails as well, and so that front() below has a character to
    // read.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    if (trimmed.empty()) FailFormat(text, target);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    Number number{};
    std::from_chars_result result{};
    if (!integral) {
        number.form = Number::Form::Floating;
        bool negative = trimmed.front() == '-';
        std::string_view unsigned_part = negative ? trimmed.substr(1) : trimmed;
        if (EqualsIgnoringCase(unsigned_part, "Infinity")) {
            number.floating = negative ? -HUGE_VAL : HUGE_VAL;
            return number;
        }
        result = std::from_chars(first, last, number.floating);
    } else if (trimmed.front() == '-') {
        // A minus sign selects signed 64-bit parsing and anything else unsigned, which together
        // cover the full range of both int64_t and uint64_t. The fit to a narrower target is left
        // to ToInteger, so "-1" for a byte is reported as an overflow and not as bad text.
        number.form = Number::Form::Signed;
        result = std::from_chars(first, last, number.signedValue);
    } else {
        number.form = Number::Form::Unsigned;
        result = std::from_chars(first, last, number.unsignedValue);
    }
    if (result.ec == std::errc::result_out_of_range) FailOverflow(text, target);
    // Parsing stops at the first character that does not belong to the number, so the end must
    // have been reached: "12x" fails, and so does "1.5" for an integer target, where it stops at
    // the point.
    if (result.ec != std::errc() || result.ptr != last) FailFormat(text, target);
    return number;
}

std::string NumberText(const Number& number) {
    switch (number.form) {
        case Number::Form::Signed:
            return std::to_string(number.signedValue);
        case Number::Form::Unsigned:
            return std::to_string(number.unsignedValue);
        case Number::Form::Floating:
            break;
    }
    return FloatText(number.floating);
}

template <class T>
T ToInteger(const Number& number, const Type& target) {
    switch (number.form) {
        case Number::Form::Signed:
            // std::in_range compares mathematical values, so -1 does not pass for an unsigned T as
            // it could after a plain cast. A value that does not fit leaves the switch and reaches
            // FailOverflow.
            if (std::in_range<T>(number.signedValue)) return static_cast<T>(number.signedValue);
            break;
        case Number::Form::Unsigned:
            if (std::in_range<T>(number.unsignedValue)) return static_cast<T>(number.unsignedValue);
            break;
        case Number::Form::Floating: {
            // NaN and the infinities have no integer value and are reported as an overflow.
            if (!std::isfinite(number.floating)) break;
            double rounded = RoundHalfToEven(number.floating);
            // Digits leaves out the sign bit, so it is added back: int8_t has 7 + 1 = 8 bits,
            // giving an upper bound of 2^7 = 128 and a lower bound of -128. For uint8_t the bounds
            // are 256 and 0.
            constexpr int kBits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
            double upper = std::is_signed_v<T> ? std::ldexp(1.0, kBits - 1) : std::ldexp(1.0, kBits);
            double lower = std::is_signed_v<T> ? -upper : 0.0;
            // The upper bound is exclusive because 2^63 is exact in a double while 2^63 - 1 is
            // not. The test follows rounding: for int8_t, 127.4 becomes 127 and passes, while
            // 127.5 becomes 128 and fails. It must precede the cast, which is undefined for values
            // out of range.
            if (rounded >= lower && rounded < upper) return static_cast<T>(rounded);
            break;
        }
    }
    FailOverflow(NumberText(number), target);
}

// Integers beyond 2^53 in magnitude may be rounded here, as a double has 53 significant bits.
double ToDouble(const Number& number) {
    switch (number.form) {
        case Number::Form::Signed:
            return static_cast<double>(number.signedValue);
        case Number::Form::Unsigned:
            return static_cast<double>(number.unsignedValue);
        case Number::Form::Floating:
            break;
    }
    return number.floating;
}

float ToSingle(const Number& number) {
    double value = ToDouble(number);
    // Beyond the float range the result is an infinity, as IEEE narrowing gives.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // Infinities and NaN pass the test above and keep their meaning in the cast.
    return static_cast<float>(value);
}

// The value as a number; null when its kind is not numeric (text is parsed per target instead).
bool SourceNumber(const Var& value, Number& number) {
    // Unsigned kinds skip the signed field with a 0, and floating kinds skip both integer fields,
    // so that form and filled field agree.
    switch (value.Kind()) {
        case VarKind::Boolean:
            number = {Number::Form::Signed, value.Get<bool>() ? 1 : 0};
            return true;
        case VarKind::Char:
            number = {Number::Form::Unsigned, 0, value.Get<char16_t>()};
            return true;
        case VarKind::SByte:
            number = {Number::Form::Signed, value.Get<int8_t>()};
            return true;
        case VarKind::Byte:
            number = {Number::Form::Unsigned, 0, value.Get<uint8_t>()};
            return true;
        case VarKind::Int16:
            number = {Number::Form::Signed, value.Get<int16_t>()};
            return true;
        case VarKind::UInt16:
            number = {Number::Form::Unsigned, 0, value.Get<uint16_t>()};
            return true;
        case VarKind::Int32:
            number = {Number::Form::Signed, value.Get<int32_t>()};
            return true;
        case VarKind::UInt32:
            number = {Number::Form::Unsigned, 0, value.Get<uint32_t>()};
            return true;
        case VarKind::Int64:
            number = {Number::Form::Signed, value.Get<int64_t>()};
            return true;
        case VarKind::UInt64:
            number = {Number::Form::Unsigned, 0, value.Get<uint64_t>()};
            return true;
        case VarKind::Single:
            number = {Number::Form::Floating, 0, 0, value.Get<float>()};
            return true;
        case VarKind::Double:
            number = {Number::Form::Floating, 0, 0, value.Get<double>()};
            return true;
        case VarKind::Enum:
            number = {Number::Form::Signed, value.EnumNumber()};
            return true;
        default:
            // Null, text and objects end here, with number left as it was.
            return false;
    }
}

bool IsIntegerTarget(const Type& target) {
    // Types are compared by address, which relies on TypeOf answering the same object for a given
    // type each time. Enumerations are not covered, so callers test for them separately.
    return &target == &TypeOf<int8_t>() || &target == &TypeOf<uint8_t>() || &target == &TypeOf<int16_t>() ||
           &target == &TypeOf<uint16_t>() || &target == &TypeOf<int32_t>() ||
           &target == &TypeOf<uint32_t>() || &target == &TypeOf<int64_t>() ||
           &target == &TypeOf<uint64_t>() || &target == &TypeOf<char16_t>();
}

Var NumberTo(const Number& number, const Type& target) {
    if (&target == &TypeOf<bool>()) return ToDouble(number) != 0;
    // The range check uses uint16_t, so 65536 overflows; the cast back to char16_t makes the
    // result a character and not a number.
    if (&target == &TypeOf<char16_t>()) return static_cast<char16_t>(ToInteger<uint16_t>(number, target));
    if (&target == &TypeOf<int8_t>()) return ToInteger<int8_t>(number, target);
    if (&target == &TypeOf<uint8_t>()) return ToInteger<uint8_t>(number, target);
    if (&target == &TypeOf<int16_t>()) return ToInteger<int16_t>(number, target);
    if (&target == &TypeOf<uint16_t>()) return ToInteger<uint16_t>(number, target);
    if (&target == &TypeOf<int32_t>()) return ToInteger<int32_t>(number, target);
    if (&target == &TypeOf<uint32_t>()) return ToInteger<uint32_t>(number, target);
    if (&target == &TypeOf<int64_t>()) return ToInteger<int64_t>(number, target);
    if (&target == &TypeOf<uint64_t>()) return ToInteger<uint64_t>(number, target);
    if (&target == &TypeOf<float>()) return ToSingle(number);
    if (&target == &TypeOf<double>()) return ToDouble(number);
    // The number is not checked against the declared names, so an enumeration value without a name
    // can result.
    if (target.Kind() == TypeKind::Enumeration) return Var::Enum(target, ToInteger<int64_t>(number, target));
    return Var();  // not a numeric target
}

Var TextTo(const std::string& text, const Type& target) {
    if (&target == &TypeOf<bool>()) {
        std::string_view trimmed = Trim(text);
        // Only the two words are accepted, in either case and with surrounding spaces; "1" is a
        // format error here, although the number 1 converts to true.
        if (EqualsIgnoringCase(trimmed, "True")) return true;
        if (EqualsIgnoringCase(trimmed, "False")) return false;
        FailFormat(text, target);
    }
    if (&target == &TypeOf<char16_t>()) return TextToChar(text, target);
    if (target.Kind() == TypeKind::Enumeration) {
        int64_t value = 0;
        // An unknown name falls through to number parsing, so "2" becomes the value 2 of the
        // enumeration and a misspelled name ends as a format error.
        if (target.TryEnumValue(Trim(text), value)) return Var::Enum(target, value);
    }
    // For an integer target the text itself must be an integer: "1.5" fails, whereas the double
    // 1.5 is rounded to 2.
    bool integral = IsIntegerTarget(target) || target.Kind() == TypeKind::Enumeration;
    return NumberTo(ParseNumber(text, target, integral), target);
}

bool IsNumericTarget(const Type& target) {
    return IsIntegerTarget(target) || &target == &TypeOf<bool>() || &target == &TypeOf<float>() ||
           &target == &TypeOf<double>() || target.Kind() == TypeKind::Enumeration;
}

}  // namespace

namespace {

template <class K>
bool UnboxAs(const Var& value, Var& out) {
    // The cast matches only the exact boxed type, so a boxed int32_t is not taken for an int64_t.
    // On a mismatch out keeps its value, which UnboxedOneOf relies on.
    auto* boxed = dynamic_cast<Boxed<K>*>(value.AsObject());
    if (boxed) out = Var(boxed->Value());
    return boxed != nullptr;
}

// A boxed primitive or text as the inline value it holds; any other value as it is.
template <class... Kinds>
Var UnboxedOneOf(const Var& value) {
    Var out = value;
    (UnboxAs<Kinds>(value, out) || ...);
    return out;
}

Var Unboxed(const Var& value) {
    // Class instances and boxed records leave here without trying the casts below one after
    // another.
    if (value.Kind() != VarKind::Object || value.GetType()->Kind() != TypeKind::Primitive) return value;
    return UnboxedOneOf<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                        uint64_t, float, double, std::string>(value);
}

}  // namespace

Var Convert::ChangeType(const Var& boxedOrInline, const Type& target) {
    // The root type accepts anything, so this returns before unboxing and a boxed value stays
    // boxed.
    if (&target == &Object::StaticType()) return boxedOrInline;
    const Var value = Unboxed(boxedOrInline);
    // Null must be settled here, because the source type is dereferenced right after. Value kinds
    // reject it; other targets get the null back.
    if (value.IsNull()) {
        if (target.IsValueKind())
            throw Exception(ExceptionKind::InvalidCast, "null cannot be converted to " + target.Name());
        return value;
    }
    const Type& source = *value.GetType();
    if (&source == &target) return value;
    if (value.Kind() == VarKind::Object) {
        // What is still an object after unboxing converts only by type relation, never through its
        // text or a number.
        if (source.Is(target)) return value;
        throw Exception::InvalidCast(source, target);
    }
    if (&target == &TypeOf<std::string>()) return ToText(value);
    if (IsNumericTarget(target)) {
        if (value.Kind() == VarKind::String) return TextTo(value.Text(), target);
        Number number{};
        bool isChar = value.Kind() == VarKind::Char;
        bool toChar = &target == &TypeOf<char16_t>();
        bool floatOrBool = value.Kind() == VarKind::Boolean || value.Kind() == VarKind::Single ||
                           value.Kind() == VarKind::Double;
        bool targetFloatOrBool =
            &target == &TypeOf<bool>() || &target == &TypeOf<float>() || &target == &TypeOf<double>();
        // Characters convert to and from integers, so 'A' gives 65, but not to or from booleans
        // and floats. SourceNumber would accept those pairs, so they have to be stopped before it
        // is called.
        if ((isChar && targetFloatOrBool) || (toChar && floatOrBool))
            throw Exception::InvalidCast(source, target);
        if (SourceNumber(value, number)) return NumberTo(number, target);
    }
    throw Exception::InvalidCast(source, target);
}

// Does not return: null is reported apart because it has no type to name, and the second throw
// dereferences that type.
void Convert::FailUnboxing(const Var& value, const Type& target) {
    if (value.IsNull())
        throw Exception(ExceptionKind::InvalidCast, "null cannot be converted to " + target.Name());
    throw Exception::InvalidCast(*value.GetType(), target);
}

// Each inline kind goes into a Boxed of its exact C++ type, the same types Unboxed looks for, so a
// primitive or text put in a box here comes out with its kind unchanged.
Ref<Object> Convert::ToObject(const Var& value) {
    switch (value.Kind()) {
        case VarKind::Null:
            return nullptr;
        case VarKind::Boolean:
            return Box(value.Get<bool>());
        case VarKind::Char:
            return Box(value.Get<char16_t>());
        case VarKind::SByte:
            return Box(value.Get<int8_t>());
        case VarKind::Byte:
            return Box(value.Get<uint8_t>());
        case VarKind::Int16:
            return Box(value.Get<int16_t>());
        case VarKind::UInt16:
            return Box(value.Get<uint16_t>());
        case VarKind::Int32:
            return Box(value.Get<int32_t>());
        case VarKind::UInt32:
            return Box(value.Get<uint32_t>());
        case VarKind::Int64:
            return Box(value.Get<int64_t>());
        case VarKind::UInt64:
            return Box(value.Get<uint64_t>());
        case VarKind::Single:
            return Box(value.Get<float>());
        case VarKind::Double:
            return Box(value.Get<double>());
        case VarKind::String:
            return Box(value.Text());
        case VarKind::Enum:
            // The box holds a plain int32_t, so it later unboxes as a number and no longer as the
            // enumeration.
            return Box(static_cast<int32_t>(value.EnumNumber()));
        case VarKind::Object:
            break;
    }
    return Ref<Object>(value.AsObject());
}

std::string Convert::ToText(const Var& value) {
    switch (value.Kind()) {
        case VarKind::Null:
            return "";
        case VarKind::Boolean:
            return value.Get<bool>() ? "True" : "False";
        case VarKind::Char:
            return CharToText(value.Get<char16_t>());
        case VarKind::Single:
            // Formats at float width; going through the double in Number would show digits the
            // float does not have.
            return FloatText(value.Get<float>());
        case VarKind::Double:
            return FloatText(value.Get<double>());
        case VarKind::String:
            return value.Text();
        case VarKind::Enum: {
            // A number without a declared name is written in digits.
            const std::string* name = value.GetType()->EnumName(value.EnumNumber());
            return name ? *name : std::to_string(value.EnumNumber());
        }
        case VarKind::Object:
            return value.AsObject()->ToString();
        default:
            break;
    }
    Number number{};
    // The answer can be ignored: only the integer kinds get past the switch, and SourceNumber
    // handles each of them.
    SourceNumber(value, number);
    return NumberText(number);
}

}  // namespace tarvix::core
