// CsvParser: one pass over the table text, cells straight into typed column storage.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/core/Utf8.hpp"
#include "platform/native/tables/detail/CsvTableData.hpp"

namespace tarvix::native::detail {

namespace {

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

[[gnu::noinline]] void GrowRaw(CsvNativeColumn& col) {
    col.raw.resize(std::max<std::size_t>(64, col.raw.size() * 2));
}

// Appends one cell's bytes; the store grows by doubling and is cut to size when the parse ends.
template <class T>
void PushRaw(CsvNativeColumn& col, T value) {
    if (col.rawUsed + sizeof(T) > col.raw.size()) [[unlikely]]
        GrowRaw(col);
    std::memcpy(col.raw.data() + col.rawUsed, &value, sizeof(T));
    col.rawUsed += sizeof(T);
}

// Copies a String cell into the document's text store; an empty cell is held as null.
void StoreText(CsvNativeDocument& doc, CsvNativeColumn& col, std::string_view cell) {
    if (cell.empty()) {
        col.texts.push_back(nullptr);
        return;
    }
    char* stored = doc.textStore.get() + doc.textUsed;
    std::memcpy(stored, cell.data(), cell.size());
    stored[cell.size()] = '\0';
    doc.textUsed += cell.size() + 1;
    col.texts.push_back(stored);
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
            StoreText(doc, col, cell);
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

// Eight bytes of text at a time, the first in the lowest byte of the word.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t Broadcast(unsigned char c) { return 0x0101010101010101ull * c; }

// The high bit of the first zero byte of `word` (bits above it may be set as well).
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - Broadcast(1)) & ~word & Broadcast(0x80);
}

// The number of decimal digits that start the word (0 to 8). A byte above '9' carries into the
// next byte only, which lies after the first non-digit.
unsigned LeadingDigits(std::uint64_t word) {
    const std::uint64_t high = (word & Broadcast(0xF0)) ^ Broadcast(0x30);
    const std::uint64_t low = ((word + Broadcast(0x06)) & Broadcast(0xF0)) ^ Broadcast(0x30);
    const std::uint64_t other = high | low;
    return other ? unsigned(std::countr_zero(other)) / 8 : 8;
}

// The value of the first `count` (1 to 8) digits of the word, combined in pairs, fours and eights.
std::uint64_t DigitsValue(std::uint64_t word, unsigned count) {
    word = (word - Broadcast('0')) << (8 * (8 - count));  // leading zero digits in front
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFull;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFull;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFFull;
}

// The bytes of a short word as Load8 reads them.
constexpr std::uint64_t WordOf(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t i = text.size(); i-- > 0;) word = word << 8 | static_cast<unsigned char>(text[i]);
    return word;
}

constexpr std::uint64_t kPow10[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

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
        if (PlainText(cell, last)) return kSuccess;
        if (int32_t code = Quoted(cell); code != kSuccess) return code;
        return EndCell(last);
    }

    // An unquoted cell, read in place; false (nothing consumed) for a quoted one.
    bool PlainText(std::string_view& cell, bool& last) {
        if (At(pos_) == '"') return false;
        const std::size_t start = pos_;
        pos_ = UnquotedEnd(pos_);
        cell = text_.substr(start, pos_ - start);
        EndCell(last);
        return true;
    }

    std::size_t Position() const noexcept { return pos_; }
    void Rewind(std::size_t position) noexcept { pos_ = position; }

    // A cell of an optional '-' and 1 to 18 digits, read in place; false (nothing consumed) for
    // any other cell.
    bool PlainInteger(std::int64_t& value, bool& last) {
        const bool negative = At(pos_) == '-';
        const std::size_t digits = pos_ + negative;
        std::uint64_t n = 0;
        const std::size_t count =
            DigitRun(digits, 18, n);  // 19 digits or more: the general path checks the range
        if (count == 0 || count > 18 || !EndsCell(digits + count)) return false;
        pos_ = digits + count;
        value = negative ? -std::int64_t(n) : std::int64_t(n);
        EndCell(last);
        return true;
    }

    // A cell of an optional '-', digits and an optional fraction whose digits fit a float exactly
    // (at most 2^24 and 9 digits in all), read in place and rounded once; false otherwise.
    bool PlainFloat(float& value, bool& last) {
        static constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
        constexpr std::size_t kDigits = 9;
        const bool negative = At(pos_) == '-';
        std::size_t i = pos_ + negative;
        std::uint64_t whole = 0, fraction = 0;
        const std::size_t wholeDigits = DigitRun(i, kDigits, whole);
        if (wholeDigits > kDigits) return false;
        i += wholeDigits;
        std::size_t fractionDigits = 0;
        if (At(i) == '.') {
            fractionDigits = DigitRun(++i, kDigits - wholeDigits, fraction);
            if (fractionDigits > kDigits - wholeDigits) return false;
            i += fractionDigits;
        }
        const std::uint64_t m = whole * kPow10[fractionDigits] + fraction;
        if (wholeDigits + fractionDigits == 0 || m > (1u << 24) || !EndsCell(i)) return false;
        pos_ = i;
        value = float(m) / kPow10f[fractionDigits];
        if (negative) value = -value;
        EndCell(last);
        return true;
    }

    // A cell of exactly "true" or "false", read in place; false (nothing consumed) otherwise.
    bool PlainBoolean(std::int8_t& value, bool& last) {
        const std::uint64_t word = Load8(pos_);
        std::size_t length = 0;
        static constexpr std::uint64_t kTrue = WordOf("true"), kFalse = WordOf("false");
        if ((word & 0xFFFFFFFFull) == kTrue)
            length = 4;
        else if ((word & 0xFFFFFFFFFFull) == kFalse)
            length = 5;
        if (length == 0 || !EndsCell(pos_ + length)) return false;
        value = length == 4;
        pos_ += length;
        EndCell(last);
        return true;
    }

private:
    // The byte at `at`, or zero at the end of the text.
    char At(std::size_t at) const noexcept { return at < text_.size() ? text_[at] : '\0'; }

    // Whether a cell ends at `at`: the end of the text, a comma or a line end.
    bool EndsCell(std::size_t at) const noexcept {
        return at >= text_.size() || kEndsCell[static_cast<unsigned char>(text_[at])];
    }

    // Eight bytes from `at` on, zero past the end of the text. The short tail is gathered byte by
    // byte: a memcpy call there made the word readers spill their registers around it.
    std::uint64_t Load8(std::size_t at) const noexcept {
        std::uint64_t word = 0;
        if (text_.size() - at >= 8) [[likely]] {
            std::memcpy(&word, text_.data() + at, 8);
            return word;
        }
        for (std::size_t i = text_.size(); i-- > at;) word = word << 8 | static_cast<unsigned char>(text_[i]);
        return word;
    }

    // The first comma or line end from `at` on, or the end of the text, eight bytes a step.
    std::size_t UnquotedEnd(std::size_t at) const noexcept {
        for (; at < text_.size(); at += 8) {
            const std::uint64_t word = Load8(at);
            const std::uint64_t ends = ZeroBytes(word ^ Broadcast(',')) | ZeroBytes(word ^ Broadcast('\n')) |
                                       ZeroBytes(word ^ Broadcast('\r'));
            if (ends) return at + unsigned(std::countr_zero(ends)) / 8;  // never in the zeros past the end
        }
        return text_.size();
    }

    // Reads the run of decimal digits at `at` into `value` and returns its length; a run longer
    // than `limit` (at most 18) returns limit + 1 and leaves `value` unusable.
    std::size_t DigitRun(std::size_t at, std::size_t limit, std::uint64_t& value) const noexcept {
        value = 0;
        for (std::size_t count = 0;; count += 8) {
            const std::uint64_t word = Load8(at + count);
            const unsigned digits = LeadingDigits(word);
            if (count + digits > limit) return limit + 1;
            if (digits > 0) value = value * kPow10[digits] + DigitsValue(word, digits);
            if (digits < 8) return count + digits;
        }
    }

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

// An integer cell in its plain form stored as T; false (nothing consumed) leaves it to the
// general path, which also reports a value out of T's range.
template <class T>
bool FastInteger(Scanner& scanner, CsvNativeColumn& col, bool& last) {
    const std::size_t start = scanner.Position();
    const bool wasLast = last;
    std::int64_t n;
    if (!scanner.PlainInteger(n, last)) return false;
    if (PutInteger<T>(col, n)) return true;
    scanner.Rewind(start);
    last = wasLast;
    return false;
}

// Cells in their plain form, read without the general path; false leaves the cell to it.
bool FastCell(Scanner& scanner, CsvNativeDocument& doc, CsvNativeColumn& col, bool& last) {
    switch (col.type) {
        case kFloat: {
            float value;
            if (!scanner.PlainFloat(value, last)) return false;
            PushRaw(col, value);
            return true;
        }
        case kBoolean: {
            std::int8_t value;
            if (!scanner.PlainBoolean(value, last)) return false;
            PushRaw(col, value);
            return true;
        }
        case kString: {
            std::string_view cell;
            if (!scanner.PlainText(cell, last)) return false;
            StoreText(doc, col, cell);
            return true;
        }
        case kInt8:
            return FastInteger<std::int8_t>(scanner, col, last);
        case kUInt8:
            return FastInteger<std::uint8_t>(scanner, col, last);
        case kInt16:
            return FastInteger<std::int16_t>(scanner, col, last);
        case kUInt16:
            return FastInteger<std::uint16_t>(scanner, col, last);
        case kInt32:
            return FastInteger<std::int32_t>(scanner, col, last);
        case kUInt32:
            return FastInteger<std::uint32_t>(scanner, col, last);
        case kInt64:
            return FastInteger<std::int64_t>(scanner, col, last);
        default:
            return false;
    }
}

// Sizes every column for `rows` cells at once, instead of growing it step by step.
void ReserveRows(CsvNativeDocument& doc, std::size_t rows) {
    for (CsvNativeColumn& col : doc.columns) {
        if (col.type == kString)
            col.texts.reserve(rows);
        else if (const std::size_t bytes = rows * CellWidth(col.type); bytes > col.raw.size())
            col.raw.resize(bytes);
    }
}

int32_t ParseCsvTable(std::string_view text, CsvNativeDocument& out) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (core::utf8::ValidPrefix(text) != text.size()) return kNotUtf8;
    Scanner scanner(text);
    std::string_view cell;
    bool last = false;
    if (!scanner.StartRecord()) return kSuccess;  // no header: no columns, no rows
    do {
        if (int32_t code = scanner.Cell(cell, last); code != kSuccess) return code;
        out.columns.push_back(HeaderColumn(cell));
    } while (!last);

    const std::size_t columns = out.columns.size();
    // Each stored cell and its zero take no more bytes than the cell and the byte after it in the
    // text (or the end of the text), so the store never grows.
    out.textStore.reset(new char[text.size() + 1]);
    std::int64_t rows = 0;
    while (scanner.StartRecord()) {
        const std::size_t rowStart = scanner.Position();
        std::size_t j = 0;
        do {
            if (j < columns && FastCell(scanner, out, out.columns[j], last)) {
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
        // The first row's length tells about how many rows the rest of the text holds.
        if (rows == 1) ReserveRows(out, (text.size() - rowStart) / (scanner.Position() - rowStart) + 1);
    }

    out.rowCount = int32_t(rows);
    for (CsvNativeColumn& col : out.columns) {
        col.rowCount = out.rowCount;
        col.raw.resize(col.rawUsed);
        // Up to a quarter left unused costs less than copying the column into a tight block.
        if (col.raw.capacity() - col.rawUsed > col.rawUsed / 4) col.raw.shrink_to_fit();
    }
    return kSuccess;
}

}  // namespace

int32_t LoadCsvTable(CsvNativeDocument& doc, std::string_view text) {
    CsvNativeDocument fresh;
    const int32_t code = ParseCsvTable(text, fresh);
    if (code != kSuccess) return code;
    doc = std::move(fresh);  // the text store moves with its cells in place
    return code;
}

}  // namespace tarvix::native::detail
