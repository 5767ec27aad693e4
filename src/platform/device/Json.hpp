// Json: a strict JSON reader for the texts the device side exchanges (SDK and push messages).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvix::device {

struct JsonMember;

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;             // Bool
    std::string text;                 // Number: as written; String: the UTF-8 value
    std::vector<Json> items;          // Array
    std::vector<JsonMember> members;  // Object, in document order

    // Nothing for a text that is not one JSON value (trailing text, bad escapes, nesting beyond 64).
    static std::optional<Json> Parse(std::string_view text);

    bool IsObject() const { return kind == Kind::Object; }
    // A number written without fraction or exponent.
    bool IsInteger() const;
    // The last member of that name, or null.
    const Json* Find(std::string_view key) const;
    // A string's value; anything else as compact JSON.
    std::string TextForm() const;
};

struct JsonMember {
    std::string name;
    Json value;
};

}  // namespace tarvix::device
