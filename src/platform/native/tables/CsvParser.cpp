// CsvParser: one pass over the table text, cells straight into typed column storage.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/core/Utf8.hpp"
#include "platform/native/tables/detail/CsvTableData.hpp"

namespace tarvix::native::detail {

namespace {

// Runs of ASCII are skipped eight bytes at a time; everything else goes through the one decoder.
bool ValidUtf8(std::string_view s) {
    while (!s.empty()) {
        if (s.size() >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data(), 8);
            if ((word & 0x8080808080808080ull) == 0) {
                s.remove_prefix(8);
                continue;
            }
        }
        const core::utf8::Step step = core::utf8::Decode(s);
        if (!step.valid) return false;
        s.remove_prefix(step.length);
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

// Appends one cell's bytes; the store grows by doubling and is cut to size when the parse ends.
template <class T>
void PushRaw(CsvNativeColumn& col, T value) {
    if (col.rawUsed + sizeof(T) > col.raw.size()) col.raw.resize(std::max<std::size_t>(64, col.raw.size() * 2));
    std::memcpy(col.raw.data() + col.rawUsed, &value, sizeof(T));
    col.rawUsed += sizeof(T);
}

template <class T>
bool AppendNumber(CsvNativeColumn& col, std::string_view cell) {
    T value;
    if (!ParseNumber(cell, value)) return false;
    PushRaw(col, value);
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
            PushRaw(col, value);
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

    std::size_t Position() const noexcept { return pos_; }
    void Rewind(std::size_t position) noexcept { pos_ = position; }

    // A cell of an optional '-' and 1 to 18 digits, read in place; false (nothing consumed) for
    // any other cell.
    bool PlainInteger(std::int64_t& value, bool& last) {
        const std::size_t size = text_.size();
        std::size_t i = pos_;
        const bool negative = i < size && text_[i] == '-';
        if (negative) ++i;
        const std::size_t digits = i;
        std::int64_t n = 0;
        for (unsigned d; i < size && i - digits < 19 && (d = unsigned(text_[i]) - '0') <= 9; ++i) {
            if (i - digits == 18) return false;  // 19 digits or more: the general path checks the range
            n = n * 10 + d;
        }
        if (i == digits || (i < size && !kEndsCell[static_cast<unsigned char>(text_[i])]))
            return false;
        pos_ = i;
        value = negative ? -n : n;
        EndCell(last);
        return true;
    }

    // A cell of an optional '-', digits and an optional fraction whose digits fit a float exactly
    // (at most 2^24 and 10 fraction digits), read in place and rounded once; false otherwise.
    bool PlainFloat(float& value, bool& last) {
        static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        const std::size_t size = text_.size();
        std::size_t i = pos_;
        const bool negative = i < size && text_[i] == '-';
        if (negative) ++i;
        std::uint64_t m = 0;
        std::size_t digits = 0, fraction = 0;
        for (unsigned d; i < size && (d = unsigned(text_[i]) - '0') <= 9 && digits < 9; ++i, ++digits) m = m * 10 + d;
        if (i < size && text_[i] == '.') {
            ++i;
            for (unsigned d; i < size && (d = unsigned(text_[i]) - '0') <= 9 && digits < 9; ++i, ++digits, ++fraction)
                m = m * 10 + d;
        }
        if (digits == 0 || m > (1u << 24) || fraction > 10 ||
            (i < size && !kEndsCell[static_cast<unsigned char>(text_[i])]))
            return false;
        pos_ = i;
        value = float(m) / kPow10[fraction];
        if (negative) value = -value;
        EndCell(last);
        return true;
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

template <class T>
bool PutInteger(CsvNativeColumn& col, std::int64_t n) {
    if (n < std::int64_t(std::numeric_limits<T>::min())) return false;
    if constexpr (sizeof(T) < 8 || std::is_signed_v<T>)
        if (n > std::int64_t(std::numeric_limits<T>::max())) return false;
    PushRaw(col, T(n));
    return true;
}

// Numeric cells in their plain form, read without the general path; false leaves the cell to it.
bool FastCell(Scanner& scanner, CsvNativeColumn& col, bool& last) {
    if (col.type == kFloat) {
        float value;
        if (!scanner.PlainFloat(value, last)) return false;
        PushRaw(col, value);
        return true;
    }
    if (col.type < kInt8 || col.type > kInt64) return false;
    const std::size_t start = scanner.Position();
    const bool wasLast = last;
    std::int64_t n;
    if (!scanner.PlainInteger(n, last)) return false;
    bool stored = false;
    switch (col.type) {
        case kInt8: stored = PutInteger<std::int8_t>(col, n); break;
        case kUInt8: stored = PutInteger<std::uint8_t>(col, n); break;
        case kInt16: stored = PutInteger<std::int16_t>(col, n); break;
        case kUInt16: stored = PutInteger<std::uint16_t>(col, n); break;
        case kInt32: stored = PutInteger<std::int32_t>(col, n); break;
        case kUInt32: stored = PutInteger<std::uint32_t>(col, n); break;
        default: stored = PutInteger<std::int64_t>(col, n); break;
    }
    if (!stored) {
        scanner.Rewind(start);  // the general path reports the cell
        last = wasLast;
    }
    return stored;
}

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
            if (j < columns && FastCell(scanner, out.columns[j], last)) {
                ++j;
                continue;
            }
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
    for (CsvNativeColumn& col : out.columns) {
        col.rowCount = out.rowCount;
        col.raw.resize(col.rawUsed);
        col.raw.shrink_to_fit();
    }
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
