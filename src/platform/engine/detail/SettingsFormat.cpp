/*
 * Writes a settings map as tab-separated lines and reads it back. WriteSettings puts a header
 * first, then one record per key, then an 'end' record with the count, and SettingsReader demands
 * the same frame, so a file cut short is noticed. Reading stops at the first fault: Fail throws,
 * ParseSettings turns the exception into parsed.error, and records already stored stay in
 * parsed.settings.
 */
#include "platform/engine/detail/SettingsFormat.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/engine/detail/TextFormat.hpp"

namespace tarvix::engine::detail {
namespace {

constexpr std::string_view kHeader = "tarvix-settings 1";

struct Field {
    std::string_view text;
    size_t column;  // of its first character, from 1
};

// Splits at every tab and keeps empty fields, so an empty line gives one empty field. A line of
// `i`, `lives` and `3` with tabs between them gives the columns 1, 3 and 9.
std::vector<Field> SplitFields(std::string_view line) {
    std::vector<Field> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back({line.substr(start, tab == std::string_view::npos ? tab : tab - start), start + 1});
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// True only when the whole text is a number that fits T: "12x" stops early, and an empty or
// out-of-range text fails. from_chars skips no leading space and takes no plus sign.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    return !text.empty() && failure == std::errc() && stop == end;
}

std::string NumberText(auto value) {
    char buffer[64];
    auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)failure;  // the buffer holds any int32 or shortest float
    return std::string(buffer, end);
}

class SettingsReader {
public:
    SettingsReader(std::string_view fileName, SettingsMap& settings)
        : m_file(fileName), m_settings(settings) {}

    void Read(std::string_view text) {
        size_t start = 0;
        while (start < text.size()) {
            ++m_line;
            size_t end = text.find('\n', start);
            // Each line WriteSettings makes ends in a line feed, so a tail without one means lost
            // text; the column points just past its last character.
            if (end == std::string_view::npos) {
                Fail(text.size() - start + 1, "the line has no line end; the file is cut short");
            }
            std::string_view line = text.substr(start, end - start);
            // A file edited with CR LF line ends reads the same; a CR inside a value is escaped.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ReadLine(line);
            start = end + 1;
        }
        // Only an empty text gets here with no line counted; the count becomes 1 so that the error
        // names a real line.
        if (m_line == 0) {
            m_line = 1;
            Fail(1, "the file is empty; expected the header '" + std::string(kHeader) + "'");
        }
        if (!m_ended) {
            // The missing record would stand on the line after the last one read.
            ++m_line;
            Fail(1, "the 'end' record is missing; the file is cut short");
        }
    }

private:
    [[noreturn]] void Fail(size_t column, std::string_view message) const {
        throw ParseError(m_file, m_line, column, message);
    }

    void ReadLine(std::string_view line) {
        if (m_line == 1) {
            if (line != kHeader) Fail(1, "expected the header '" + std::string(kHeader) + "'");
            return;
        }
        // Checked before the fields are split, so even a blank line after 'end' fails.
        if (m_ended) Fail(1, "text after the 'end' record");
        std::vector<Field> fields = SplitFields(line);
        std::string_view kind = fields[0].text;
        if (kind == "end") return ReadEnd(fields, line.size());
        if (kind != "i" && kind != "f" && kind != "s") {
            Fail(1, "unknown record kind '" + std::string(kind) + "' (expected i, f, s or end)");
        }
        if (fields.size() != 3) Fail(line.size() + 1, "expected a kind, a key and a value separated by tabs");
        std::string key = Unescape(fields[1]);
        // emplace would silently keep the first value, so a repeated key is refused beforehand.
        // Keys are compared unescaped, so two spellings of one key count as the same.
        if (m_settings.contains(key)) Fail(fields[1].column, "the key '" + key + "' appears twice");
        m_settings.emplace(std::move(key), ReadValue(kind[0], fields[2]));
        ++m_records;
    }

    SettingValue ReadValue(char kind, const Field& field) const {
        if (kind == 's') return Unescape(field);
        if (kind == 'i') {
            int32_t value = 0;
            if (!ParseNumber(field.text, value))
                Fail(field.column, "bad integer '" + std::string(field.text) + "'");
            return value;
        }
        float value = 0;
        if (!ParseNumber(field.text, value))
            Fail(field.column, "bad float '" + std::string(field.text) + "'");
        return value;
    }

    void ReadEnd(const std::vector<Field>& fields, size_t lineLength) {
        if (fields.size() != 2) Fail(lineLength + 1, "expected 'end', a tab and the record count");
        size_t count = 0;
        if (!ParseNumber(fields[1].text, count)) {
            Fail(fields[1].column, "bad record count '" + std::string(fields[1].text) + "'");
        }
        // Catches whole lines lost or added, which the other checks let pass: three records before
        // an 'end' count of 4 fail.
        if (count != m_records) {
            Fail(fields[1].column, "the 'end' record counts " + std::to_string(count) +
                                       " records, the file has " + std::to_string(m_records));
        }
        m_ended = true;
    }

    std::string Unescape(const Field& field) const {
        std::string out;
        size_t badOffset = 0;
        // badOffset counts from the field's first character, so adding the 1-based column gives
        // the position in the line.
        if (!UnescapeText(field.text, out, badOffset)) Fail(field.column + badOffset, "bad escape");
        return out;
    }

    std::string_view m_file;  // named in errors
    SettingsMap& m_settings;  // filled record by record
    size_t m_line = 0;        // current line, from 1
    size_t m_records = 0;     // records read so far
    bool m_ended = false;     // the 'end' record was read
};

}  // namespace

// The map is sorted by key, so equal maps give the same text. Keys and strings are escaped because
// a raw tab or line end would split the record.
std::string WriteSettings(const SettingsMap& settings) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : settings) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            text += "i\t" + EscapeText(key) + "\t" + NumberText(*number) + "\n";
        } else if (const float* real = std::get_if<float>(&value)) {
            // Every NaN is written "nan", whatever its sign and payload.
            text += "f\t" + EscapeText(key) + "\t" +
                    (std::isnan(*real) ? std::string("nan") : NumberText(*real)) + "\n";
        } else {
            text += "s\t" + EscapeText(key) + "\t" + EscapeText(std::get<std::string>(value)) + "\n";
        }
    }
    text += "end\t" + std::to_string(settings.size()) + "\n";
    return text;
}

// A malformed text is reported in `error`, not thrown; a caller must check it, as `settings` may
// then hold only part of the file.
ParsedSettings ParseSettings(std::string_view text, std::string_view fileName) {
    ParsedSettings parsed;
    try {
        SettingsReader(fileName, parsed.settings).Read(text);
    } catch (const core::Exception& failure) {
        parsed.error = failure.Message();
    }
    return parsed;
}

}  // namespace tarvix::engine::detail
