/*
 * Checks the CSV loader and its key index through their C entry points. A typical test loads a
 * text into a document, takes a column by position, then reads cells one by one through
 * CsvNativeData or as a typed block. Load expects success, so texts that must be refused go to
 * CSVD_LoadFromString directly. Type codes are plain numbers shared by header, columns and index.
 * The index is built from a bare key array, apart from any document, and is destroyed by the test
 * itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/utf8_cases.hpp"
#include "platform/native/tables/CsvTables.hpp"

namespace {

// Lets unique_ptr destroy the document on each way out of a test, including the early return of a
// failed ASSERT. Column pointers are not freed separately.
struct DocDeleter {
    void operator()(CsvNativeDocument* d) const { CSVD_Destroy(d); }
};
using Doc = std::unique_ptr<CsvNativeDocument, DocDeleter>;

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed load is
// reported, and the document is still handed to the caller.
Doc Load(const std::string& text) {
    Doc doc(CSVD_Create());
    EXPECT_EQ(CSVD_LoadFromString(doc.get(), text.c_str()), 1) << text;
    return doc;
}

// Turns a null string, which is how an empty cell reads, into "<null>", so that expected values
// can be compared as ordinary strings.
std::string Text(CsvNativeColumn* col, int32_t row) {
    CsvNativeData data{};
    EXPECT_TRUE(CSVC_GetValue(col, &data, row));
    return data.str ? data.str : "<null>";
}

TEST(CsvTablesTest, HeaderDeclaresTypesAndComments) {
    // A name may be followed by a colon and a type, given as a word in either case or as a number.
    // A leading # marks the column as commented and is dropped from the name. In "a:b" the b is no
    // type, so the whole text stays the name.
    Doc doc = Load("Id:i32,Name,#Note:string,Rate:FLOAT,Flag:bool,Odd:11,Small:u8,Neg:i8,a:b\n1,x,y,0.5,2,z,200,-56,c\n");
    ASSERT_EQ(CSVD_GetColumnCount(doc.get()), 9);
    struct Want {
        const char* name;
        int32_t type;
        bool commented;
    };
    // Codes seen here: 0 float, 1 i8, 2 u8, 5 i32, 9 string, 10 bool. A column without a type is a
    // string, and 11 is kept as given although no type has it.
    const Want want[] = {{"Id", 5, false},  {"Name", 9, false}, {"Note", 9, true},
                         {"Rate", 0, false}, {"Flag", 10, false}, {"Odd", 11, false},
                         {"Small", 2, false}, {"Neg", 1, false}, {"a:b", 9, false}};
    for (int32_t i = 0; i < 9; ++i) {
        CsvNativeColumn* col = CSVD_GetColumnByIndex(doc.get(), i);
        EXPECT_STREQ(CSVC_GetName(col), want[i].name);
        EXPECT_EQ(CSVC_GetType(col), want[i].type) << want[i].name;
        EXPECT_EQ(CSVC_GetCommented(col), want[i].commented) << want[i].name;
        // Holds for the column of unknown type too: it counts its row even though reading a value
        // from it fails below.
        EXPECT_EQ(CSVC_GetRowCount(col), 1);
    }
    CsvNativeData data{};
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 6), &data, 0));
    EXPECT_EQ(data.u8, 200);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 7), &data, 0));
    EXPECT_EQ(data.i8, -56);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 4), &data, 0));
    // The boolean cell held the number 2 and comes back as 2, not reduced to 1, so callers should
    // test for nonzero.
    EXPECT_EQ(data.i8, 2);
    EXPECT_FALSE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 5), &data, 0)) << "unknown type keeps no values";
    EXPECT_EQ(CSVD_GetColumnByIndex(doc.get(), 9), nullptr);
    EXPECT_EQ(CSVD_GetColumnByIndex(doc.get(), -1), nullptr);
}

struct CellCase {
    const char* what;
    std::string text;                // a one-column String table
    std::vector<std::string> cells;  // "<null>" for an empty cell
};

TEST(CsvTablesTest, Rfc4180RecordsAndQuoting) {
    // Inside quotes, commas and line ends are text and a doubled quote stands for one, so the cell
    // """" reads as a single quote mark. A quoted empty cell reads as null, just like an unquoted
    // one. Empty lines add no row: "h\n\n\na\n\n" has one.
    const std::vector<CellCase> cases = {
        {"CR LF", "h\r\na\r\nb\r\n", {"a", "b"}},
        {"LF without a final line end", "h\na\nb", {"a", "b"}},
        {"lone CR", "h\ra\rb", {"a", "b"}},
        {"byte order mark", "\xEF\xBB\xBFh\na", {"a"}},
        {"quoted comma and line end", "h\n\"a,b\r\nc\"\nd", {"a,b\r\nc", "d"}},
        {"doubled quotes", "h\n\"say \"\"hi\"\"\"\n\"\"\"\"", {"say \"hi\"", "\""}},
        {"empty quoted cell", "h\n\"\"\nx", {"<null>", "x"}},
        {"spaces kept", "h\n a \n", {" a "}},
        {"quote inside an unquoted cell", "h\nab\"c", {"ab\"c"}},
        {"empty lines hold no record", "h\n\n\na\n\n", {"a"}},
        {"UTF-8 text", "h\n\xE6\xB8\xB8\xE6\x88\x8F", {"\xE6\xB8\xB8\xE6\x88\x8F"}},
    };
    for (const CellCase& c : cases) {
        Doc doc = Load(c.text);
        // Must stop the test on a mismatch, because the loop below takes its row numbers from the
        // expected cells.
        ASSERT_EQ(CSVD_GetRowCount(doc.get()), int32_t(c.cells.size())) << c.what;
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            EXPECT_EQ(Text(CSVD_GetColumnByIndex(doc.get(), 0), int32_t(r)), c.cells[r]) << c.what;
    }
}

TEST(CsvTablesTest, ShortRowsFillEmptyCellsAndEmptyTextHasNoColumns) {
    // The row "7" lacks two cells, which read as null and false. The row "8,x,," splits into four
    // cells for three columns and still loads, as the surplus one is empty; "1,2,3" under two
    // columns is refused in the next test.
    Doc doc = Load("a:i32,b,c:bool\n7\n8,x,,\n");
    ASSERT_EQ(CSVD_GetRowCount(doc.get()), 2);
    int32_t ints[2];
    EXPECT_EQ(CSVC_GetValuesI32(CSVD_GetColumnByIndex(doc.get(), 0), ints, 0, 2), 2);
    EXPECT_EQ(ints[1], 8);
    const char* texts[2];
    EXPECT_EQ(CSVC_GetValuesPtr(CSVD_GetColumnByIndex(doc.get(), 1), texts, 0, 2), 2);
    EXPECT_EQ(texts[0], nullptr);
    EXPECT_STREQ(texts[1], "x");
    // Filled with 5 so that the 0 checked below must have been written by the call.
    int8_t flags[2] = {5, 5};
    EXPECT_EQ(CSVC_GetValuesI8(CSVD_GetColumnByIndex(doc.get(), 2), flags, 0, 2), 2);
    EXPECT_EQ(flags[0], 0);

    Doc empty = Load("");
    EXPECT_EQ(CSVD_GetColumnCount(empty.get()), 0);
    EXPECT_EQ(CSVD_GetRowCount(empty.get()), 0);
}

struct FailCase {
    const char* what;
    std::string text;
};

TEST(CsvTablesTest, MalformedTextFailsAndKeepsTheEarlierTable) {
    // Each text breaks one rule: 256 is one more than a u8 holds, the byte C3 needs a continuation
    // byte where "(" stands, and C0 80 is a two-byte form of a character that fits in one.
    const std::vector<FailCase> cases = {
        {"unterminated quote", "h\n\"abc"},
        {"text after a closing quote", "h\n\"a\"b"},
        {"number out of range", "h:u8\n256"},
        {"negative unsigned", "h:u16\n-1"},
        {"not a number", "h:i32\n12x"},
        {"not a boolean", "h:bool\nyes"},
        {"too many cells", "a,b\n1,2,3"},
        {"invalid UTF-8", "h\n\xC3("},
        {"overlong UTF-8", "h\n\xC0\x80"},
    };
    for (const FailCase& c : cases) {
        // The earlier table differs from the failing texts in its column name, so the checks below
        // can tell a kept table from a half-replaced one.
        Doc doc = Load("kept:i32\n42\n");
        EXPECT_EQ(CSVD_LoadFromString(doc.get(), c.text.c_str()), 0) << c.what;
        ASSERT_EQ(CSVD_GetColumnCount(doc.get()), 1) << c.what;
        EXPECT_STREQ(CSVC_GetName(CSVD_GetColumnByIndex(doc.get(), 0)), "kept") << c.what;
        EXPECT_EQ(CSVD_GetRowCount(doc.get()), 1) << c.what;
    }
}

// A string cell loads exactly when the framework's one decoder finds it well-formed.
TEST(CsvTablesTest, CellsAreCheckedByTheOneUtf8Decoder) {
    for (const auto& c : tarvix::core::testing::Utf8Cases()) {
        if (c.bytes.find('\0') != std::string::npos) continue;  // the loader reads a C string
        // The decoder puts U+FFFD in place of malformed bytes, so its presence in the expected
        // UTF-16 marks the case as one the loader must refuse.
        const bool wellFormed = c.utf16.find(u'\uFFFD') == std::u16string::npos;
        // Each case runs alone and again after eight ASCII bytes, so the bytes under test are also
        // met further into a cell.
        for (const std::string& cell : {c.bytes, "eight ok" + c.bytes}) {
            Doc doc(CSVD_Create());
            EXPECT_EQ(CSVD_LoadFromString(doc.get(), ("h\n" + cell).c_str()), wellFormed ? 1 : 0) << c.name;
        }
    }
}

TEST(CsvTablesTest, ReadsOutsideTheColumnOrOfAnotherTypeFail) {
    Doc doc = Load("a:i32,f:float\n1,1.5\n2,2.5\n");
    CsvNativeColumn* ints = CSVD_GetColumnByIndex(doc.get(), 0);
    CsvNativeColumn* floats = CSVD_GetColumnByIndex(doc.get(), 1);
    CsvNativeData data{};
    EXPECT_FALSE(CSVC_GetValue(ints, &data, 2));
    EXPECT_FALSE(CSVC_GetValue(ints, &data, -1));
    int32_t buf[3];
    // Rows 1 and 2 are asked for but the last row is 1. The call gives 0 rather than the one row
    // that exists.
    EXPECT_EQ(CSVC_GetValuesI32(ints, buf, 1, 2), 0);
    EXPECT_EQ(CSVC_GetValuesI32(ints, buf, -1, 1), 0);
    EXPECT_EQ(CSVC_GetValuesI32(floats, buf, 0, 2), 0) << "same width, other type";
    float fl[2];
    EXPECT_EQ(CSVC_GetValuesF32(floats, fl, 0, 2), 2);
    EXPECT_FLOAT_EQ(fl[1], 2.5f);
    EXPECT_EQ(CSVD_LoadFromString(nullptr, "a"), 0);
    EXPECT_EQ(CSVD_LoadFromString(doc.get(), nullptr), 0);
}

TEST(CsvTablesTest, KeyIndexFindsRowsOfDenseAndSparseKeys) {
    // In both sets the last key repeats an earlier one: 5 at rows 0 and 4, 17 at rows 1 and 4. A
    // lookup must give row 4 in each.
    const std::vector<std::vector<int64_t>> keySets = {
        {5, 6, 7, 9, 5},                          // dense, 5 repeated: the last row wins
        {-3000000000LL, 17, 1LL << 40, 99, 17},   // sparse
    };
    for (const auto& keys : keySets) {
        CsvNativeIndex* index = CSVI_Create(7, keys.data(), int32_t(keys.size()));
        ASSERT_NE(index, nullptr);
        for (std::size_t row = 0; row + 1 < keys.size(); ++row) {
            // Skips the earlier row of the repeated key, since a lookup gives the later row. The
            // loop also stops before the last row, which is checked on its own.
            if (keys[row] != keys.back()) {
                EXPECT_EQ(CSVI_FindIndex(index, keys[row]), int32_t(row));
            }
        }
        EXPECT_EQ(CSVI_FindIndex(index, keys.back()), int32_t(keys.size() - 1));
        // 8 is the gap between 7 and 9 in the dense set, and 1234567 lies beyond it. In the sparse
        // set both fall between the lowest and highest key without being present.
        EXPECT_LT(CSVI_FindIndex(index, 8), 0);
        EXPECT_LT(CSVI_FindIndex(index, 1234567), 0);
        CSVI_Destroy(index);
    }
    const uint8_t small[] = {200, 1};
    CsvNativeIndex* u8 = CSVI_Create(2, small, 2);
    // 200 as a signed byte would be -56, so finding it shows that code 2 reads the keys as
    // unsigned.
    EXPECT_EQ(CSVI_FindIndex(u8, 200), 0);
    CSVI_Destroy(u8);
    // Float (0) and string (9) cannot be key types. A null array is refused when the count is 2,
    // while with count 0 a lookup just misses.
    EXPECT_EQ(CSVI_Create(0, small, 2), nullptr);
    EXPECT_EQ(CSVI_Create(9, small, 2), nullptr);
    EXPECT_EQ(CSVI_Create(5, nullptr, 2), nullptr);
    CsvNativeIndex* none = CSVI_Create(5, nullptr, 0);
    EXPECT_LT(CSVI_FindIndex(none, 0), 0);
    CSVI_Destroy(none);
}

}  // namespace

namespace {

TEST(CsvTablesTest, IntegerLimitsReadExactly) {
    // The cells sit on the limits of their types, apart from the last, which has 18 digits. The
    // load at the end goes one past the i64 maximum and must fail instead of wrapping round.
    Doc doc = Load("a:i64,b:u64,c:i16,d:u32,e:i64\n-9223372036854775808,18446744073709551615,-32768,4294967295,"
                   "999999999999999999\n");
    CsvNativeData data{};
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 0), &data, 0));
    EXPECT_EQ(data.i64, INT64_MIN);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 1), &data, 0));
    EXPECT_EQ(data.u64, UINT64_MAX);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 2), &data, 0));
    EXPECT_EQ(data.i16, -32768);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 3), &data, 0));
    EXPECT_EQ(data.u32, 4294967295u);
    ASSERT_TRUE(CSVC_GetValue(CSVD_GetColumnByIndex(doc.get(), 4), &data, 0));
    EXPECT_EQ(data.i64, 999999999999999999LL);
    Doc over(CSVD_Create());
    EXPECT_EQ(CSVD_LoadFromString(over.get(), "a:i64\n9223372036854775808\n"), 0);
}

}  // namespace

namespace {

TEST(CsvTablesTest, FloatCellsRoundLikeTheGeneralParser) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it must round to 16777216. Others leave
    // out the digits on one side of the point, or carry a sign or blanks.
    const std::vector<std::string> cells = {"0.1",     "123.456",  "16777216", "16777217", "-0.5",    "1.",
                                            ".5",      "0.0000001", "9999999.9", "3.4028235e38", "-0", "0.3333333333",
                                            "8388607.5", "1234.5678", "+2.5", " 7.25 "};
    std::string text = "f:float\n";
    for (const std::string& c : cells) text += c + "\n";
    Doc doc = Load(text);
    ASSERT_EQ(CSVD_GetRowCount(doc.get()), int32_t(cells.size()));
    std::vector<float> got(cells.size());
    ASSERT_EQ(CSVC_GetValuesF32(CSVD_GetColumnByIndex(doc.get(), 0), got.data(), 0, int32_t(cells.size())),
              int32_t(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string plain = cells[i];
        // std::from_chars accepts neither a leading plus nor blanks, so "+2.5" becomes "2.5" and "
        // 7.25 " becomes "7.25" before the reference value is read.
        plain.erase(0, plain.find_first_not_of(" +"));
        plain.erase(plain.find_last_not_of(' ') + 1);
        float want = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), want);
        // Compares bits because -0 and 0 are equal as floats; this way the sign of "-0" must
        // survive as well.
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want)) << cells[i];
    }
}

}  // namespace

namespace {

// Cells at the edges of the plain forms read in place agree with the general reading: each table
// is one column of one type, its cells one a line, the last one ending the text.
TEST(CsvTablesTest, PlainAndGeneralCellsReadAlike) {
    struct TypedCase {
        const char* header;
        std::vector<std::string> cells;
        std::vector<int64_t> values;  // booleans as 1 and 0
    };
    // The i64 cells have 8, 9, 16, 17, 18 and 19 digits, on both sides of each multiple of eight.
    // Leading zeros do not count towards overflow: twenty characters ending in 1 still fit an i8.
    // Words for booleans ignore case and surrounding blanks.
    const std::vector<TypedCase> cases = {
        {"b:bool",
         {"true", "false", "TRUE", " false", "True ", "1", "0", "-0", "true"},
         {1, 0, 1, 0, 1, 1, 0, 0, 1}},
        {"n:i64",
         {"12345678", "123456789", "1234567812345678", "12345678123456789", "123456781234567891",
          "-1234567812345678", "0000000000000000007", "9223372036854775807", "+5", "-0", "7"},
         {12345678, 123456789, 1234567812345678, 12345678123456789, 123456781234567891, -1234567812345678, 7,
          INT64_MAX, 5, 0, 7}},
        {"n:i8", {"-128", "127", "00000000000000000001", "-00000127"}, {-128, 127, 1, -127}},
        {"n:u32", {"4294967295", " 12 ", "0"}, {4294967295LL, 12, 0}},
    };
    for (const TypedCase& c : cases) {
        std::string text = std::string(c.header) + "\n";
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            text += c.cells[i] + (i + 1 < c.cells.size() ? "\n" : "");
        Doc doc = Load(text);
        CsvNativeColumn* col = CSVD_GetColumnByIndex(doc.get(), 0);
        ASSERT_EQ(CSVC_GetRowCount(col), int32_t(c.values.size())) << c.header;
        for (std::size_t row = 0; row < c.values.size(); ++row) {
            CsvNativeData data{};
            ASSERT_TRUE(CSVC_GetValue(col, &data, int32_t(row)));
            const int32_t type = CSVC_GetType(col);
            // The type code picks the member to read: 7 is i64 and 6 is u32. The remaining columns
            // here, i8 and bool, are both read from i8.
            const int64_t got = type == 7 ? data.i64 : type == 6 ? int64_t(data.u32) : int64_t(data.i8);
            EXPECT_EQ(got, c.values[row]) << c.header << " row " << row;
        }
    }
    // The near misses matter most: "tru" ends one letter early, "truex" and "false0" begin with a
    // valid word, and a lone minus has no digits.
    for (const char* bad : {"b:bool\ntru", "b:bool\ntruex", "b:bool\nfalse0", "n:i64\n9223372036854775808",
                            "n:i64\n12345678x", "n:i8\n128", "n:u8\n-1", "n:i32\n-"}) {
        Doc doc(CSVD_Create());
        EXPECT_EQ(CSVD_LoadFromString(doc.get(), bad), 0) << bad;
    }
    // Unquoted texts of every length around the eight-byte steps, in the middle and at the end.
    std::string text = "t,n:i32\n";
    std::vector<std::string> texts;
    // Lengths 1 to 18 pass both 8 and 16. Each length has its own letter, from b to s, so a text
    // read from the wrong row shows up. Line ends alternate between CR LF and LF.
    for (std::size_t length = 1; length <= 18; ++length) {
        texts.push_back(std::string(length, char('a' + length)));
        text += texts.back() + "," + std::to_string(length) + (length % 2 ? "\r\n" : "\n");
    }
    // Adds rows 18 and 19 to the 18 above, which makes 20. The last one, "end", has no second cell
    // and no line end, so its number reads as 0.
    text += "\"q,\"\"x\"\"\",19\nend";
    Doc doc = Load(text);
    ASSERT_EQ(CSVD_GetRowCount(doc.get()), 20);
    for (std::size_t row = 0; row < texts.size(); ++row)
        EXPECT_EQ(Text(CSVD_GetColumnByIndex(doc.get(), 0), int32_t(row)), texts[row]);
    EXPECT_EQ(Text(CSVD_GetColumnByIndex(doc.get(), 0), 18), "q,\"x\"");
    EXPECT_EQ(Text(CSVD_GetColumnByIndex(doc.get(), 0), 19), "end");
    int32_t numbers[20];
    ASSERT_EQ(CSVC_GetValuesI32(CSVD_GetColumnByIndex(doc.get(), 1), numbers, 0, 20), 20);
    EXPECT_EQ(numbers[17], 18);
    EXPECT_EQ(numbers[19], 0);
}

}  // namespace
