// WebForm: the fields of a form post, sent URL-encoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvix::web {

class WebForm {
public:
    void AddField(std::string_view name, std::string_view value);
    // An integer field carries the number's decimal text.
    void AddField(std::string_view name, int64_t value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return m_fields; }
    bool Empty() const { return m_fields.empty(); }

    // "name=value&name=value" with names and values percent-encoded (space as "+"); the empty text
    // for a form without fields.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;  // in the order added
};

// Percent-encoding of every byte outside the unreserved set (letters, digits, "-", ".", "_", "~").
std::string EscapeUrl(std::string_view text);
// The same with a space written as "+" (form encoding).
std::string EscapeFormValue(std::string_view text);

}  // namespace tarvix::web
