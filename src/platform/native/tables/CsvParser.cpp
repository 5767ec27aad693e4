// CsvParser: one pass over the table text, cells straight into typed column storage.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/native/tables/detail/CsvTableData.hpp"

namespace tarvix::native::detail {

namespace {

bool ValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if ((*p & 0xE0) == 0xC0)
            extra = 1, cp = *p & 0x1F;
        else if ((*p & 0xF0) == 0xE0)
            extra = 2, cp = *p & 0x0F;
        else if ((*p & 0xF8) == 0xF0)
            extra = 3, cp = *p & 0x07;
        else
            return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (p[i] & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y;
           });
}

// Plain decimal digits with an optional '-': the common cell, parsed without the general path.
template <class T>
bool ParseSimpleInteger(std::string_view s, T& value) {
    if (s.empty() || s.size() > 18) return false;
    std::size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative) {
        if constexpr (std::is_unsigned_v<T>) return false;
        if (s.size() == 1) return false;
        i = 1;
    }
    std::int64_t n = 0;
    for (; i < s.size(); ++i) {
        const unsigned d = unsigned(s[i]) - '0';
        if (d > 9) return false;
        n = n * 10 + d;
    }
    if (negative) n = -n;
    if (n < std::int64_t(std::numeric_limits<T>::min()) || n > std::int64_t(std::numeric_limits<T>::max()))
        return false;
    value = T(n);
    return true;
}

template <class T>
bool ParseNumber(std::string_view s, T& value) {
    if constexpr (std::is_integral_v<T>)
        if (ParseSimpleInteger(s, value)) return true;
    s = Trim(s);
    if (s.empty()) {
        value = 0;
        return true;
    }
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseBoolean(std::string_view s, std::int8_t& value) {
    s = Trim(s);
    if (EqualsIgnoreCase(s, "true")) return value = 1, true;
    if (EqualsIgnoreCase(s, "false")) return value = 0, true;
    return ParseNumber(s, value);
}

template <class T>
bool AppendNumber(CsvNativeColumn& col, std::string_view cell) {
    T value;
    if (!ParseNumber(cell, value)) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    col.raw.insert(col.raw.end(), bytes, bytes + sizeof(T));
    return true;
}

bool AppendCell(CsvNativeDocument& doc, CsvNativeColumn& col, std::string_view cell) {
    switch (col.type) {
        case kFloat:
            return AppendNumber<float>(col, cell);
        case kInt8:
            return AppendNumber<std::int8_t>(col, cell);
        case kUInt8:
            return AppendNumber<std::uint8_t>(col, cell);
        case kInt16:
            return AppendNumber<std::int16_t>(col, cell);
        case kUInt16:
            return AppendNumber<std::uint16_t>(col, cell);
        case kInt32:
            return AppendNumber<std::int32_t>(col, cell);
        case kUInt32:
            return AppendNumber<std::uint32_t>(col, cell);
        case kInt64:
            return AppendNumber<std::int64_t>(col, cell);
        case kUInt64:
            return AppendNumber<std::uint64_t>(col, cell);
        case kBoolean: {
            std::int8_t value;
            if (!ParseBoolean(cell, value)) return false;
            col.raw.push_back(std::uint8_t(value));
            return true;
        }
        case kString:
            if (cell.empty()) {
                col.textOffsets.push_back(SIZE_MAX);
            } else {
                col.textOffsets.push_back(doc.textStore.size());
                doc.textStore.append(cell);
                doc.textStore.push_back('\0');
            }
            return true;
        default:
            return true;  // an unknown type keeps no values
    }
}

// The type named after the last ':' of a header cell, or -1 when the suffix names none.
int32_t TypeOfSuffix(std::string_view suffix) {
    static constexpr std::string_view kNames[] = {"float", "i8",  "u8",  "i16",    "u16", "i32",
                                                  "u32",   "i64", "u64", "string", "bool"};
    suffix = Trim(suffix);
    for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i)
        if (EqualsIgnoreCase(suffix, kNames[i])) return i;
    int32_t code;
    auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), code);
    if (!suffix.empty() && ec == std::errc() && end == suffix.data() + suffix.size() && code >= 0)
        return code;
    return -1;
}

CsvNativeColumn HeaderColumn(std::string_view cell) {
    CsvNativeColumn col;
    if (!cell.empty() && cell.front() == '#') {
        col.commented = true;
        cell.remove_prefix(1);
    }
    if (auto colon = cell.rfind(':'); colon != std::string_view::npos) {
        if (int32_t type = TypeOfSuffix(cell.substr(colon + 1)); type >= 0) {
            col.type = type;
            cell = cell.substr(0, colon);
        }
    }
    col.name.assign(cell);
    return col;
}

// The bytes that end an unquoted cell.
constexpr auto kEndsCell = [] {
    std::array<bool, 256> ends{};
    ends[','] = ends['\n'] = ends['\r'] = true;
    return ends;
}();

// Splits records and cells: commas between cells, CR LF, LF or CR between records, RFC 4180
// quoting. Empty lines hold no record.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Skips empty lines; false at the end of the text.
    bool StartRecord() {
        while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
        return pos_ < text_.size();
    }

    // Reads one cell into `cell` (valid until the next call); `last` tells whether it ended the
    // record. Returns kSuccess or kBadQuoting.
    int32_t Cell(std::string_view& cell, bool& last) {
        const std::size_t size = text_.size();
        if (pos_ < size && text_[pos_] == '"') {
            if (int32_t code = Quoted(cell); code != kSuccess) return code;
        } else {
            const std::size_t start = pos_;
            const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
            while (pos_ < size && !kEndsCell[p[pos_]]) ++pos_;
            cell = text_.substr(start, pos_ - start);
        }
        return EndCell(last);
    }

private:
    int32_t Quoted(std::string_view& cell) {
        const std::size_t start = ++pos_;
        bool escaped = false;
        scratch_.clear();
        for (;;) {
            const void* q = std::memchr(text_.data() + pos_, '"', text_.size() - pos_);
            if (!q) return kBadQuoting;
            const std::size_t at = std::size_t(static_cast<const char*>(q) - text_.data());
            if (at + 1 < text_.size() && text_[at + 1] == '"') {
                scratch_.append(text_.substr(pos_, at + 1 - pos_));
                pos_ = at + 2;
                escaped = true;
                continue;
            }
            if (escaped) {
                scratch_.append(text_.substr(pos_, at - pos_));
                cell = scratch_;
            } else {
                cell = text_.substr(start, at - start);
            }
            pos_ = at + 1;
            return kSuccess;
        }
    }

    int32_t EndCell(bool& last) {
        if (pos_ >= text_.size()) return last = true, kSuccess;
        const char c = text_[pos_];
        if (c == ',') return ++pos_, last = false, kSuccess;
        if (c == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            return last = true, kSuccess;
        }
        if (c == '\n') return ++pos_, last = true, kSuccess;
        return kBadQuoting;  // text after a closing quote
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string scratch_;  // unescaped text of a quoted cell with doubled quotes
};

int32_t ParseCsvTable(std::string_view text, CsvNativeDocument& out) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!ValidUtf8(text)) return kNotUtf8;
    Scanner scanner(text);
    std::string_view cell;
    bool last = false;
    if (!scanner.StartRecord()) return kSuccess;  // no header: no columns, no rows
    do {
        if (int32_t code = scanner.Cell(cell, last); code != kSuccess) return code;
        out.columns.push_back(HeaderColumn(cell));
    } while (!last);

    const std::size_t columns = out.columns.size();
    out.textStore.reserve(text.size());
    std::int64_t rows = 0;
    while (scanner.StartRecord()) {
        std::size_t j = 0;
        do {
            if (int32_t code = scanner.Cell(cell, last); code != kSuccess) return code;
            if (j < columns) {
                if (!AppendCell(out, out.columns[j], cell)) return kBadCell;
            } else if (!cell.empty()) {
                return kTooManyCells;
            }
            ++j;
        } while (!last);
        for (; j < columns; ++j) AppendCell(out, out.columns[j], {});
        if (++rows > INT32_MAX) return kBadCell;
    }

    out.rowCount = int32_t(rows);
    for (CsvNativeColumn& col : out.columns) col.rowCount = out.rowCount;
    return kSuccess;
}

// Text pointers are made once the store has its final place (a move may relocate short strings).
void PointAtTexts(CsvNativeDocument& doc) {
    for (CsvNativeColumn& col : doc.columns) {
        if (col.type != kString) continue;
        col.texts.reserve(col.textOffsets.size());
        for (std::size_t offset : col.textOffsets)
            col.texts.push_back(offset == SIZE_MAX ? nullptr : doc.textStore.data() + offset);
        col.textOffsets = {};
    }
}

}  // namespace

int32_t LoadCsvTable(CsvNativeDocument& doc, std::string_view text) {
    CsvNativeDocument fresh;
    const int32_t code = ParseCsvTable(text, fresh);
    if (code != kSuccess) return code;
    doc = std::move(fresh);
    PointAtTexts(doc);
    return code;
}

}  // namespace tarvix::native::detail
