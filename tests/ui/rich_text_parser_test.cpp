// The rich-text markup parser: tag codes and lengths in the mask, parameters, preloaded asset keys,
// the longest-prefix tag match and the log text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Utf8.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextParser.hpp"

namespace tarvix::ui::richtext {
namespace {

using Parser = RichTextParser<QyvKind>;
using Tags = std::vector<std::pair<int32_t, int32_t>>;        // index, mask entry
using Params = std::vector<std::pair<int32_t, std::string>>;  // index, parameter
using Assets = std::vector<std::pair<std::string, int32_t>>;  // key, kind

// A mask entry is a tag code plus the length of the whole tag, stored at the index where the tag
// starts. "<b>" is 20700 + 3 = 20703 and "<color=ff0000ff>" is 20000 + 16 = 20016. The indices
// refer to the parsed text, in which a line break tag has already shrunk to one character.
struct ParseCase {
    std::string name;
    std::u16string markup;
    bool enabled;
    std::u16string parsed;
    Tags tags;      // every non-zero mask entry
    Params params;  // every parameter entry
    Assets assets;
};

// Keeping just the non-zero entries also proves that the positions inside a tag stay zero, since
// any extra entry would break the comparison.
Tags NonZero(const std::vector<int32_t>& mask) {
    Tags tags;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != 0) tags.emplace_back(static_cast<int32_t>(i), mask[i]);
    return tags;
}

// The text is converted to UTF-8 so that it can be compared with plain string literals. The order
// of the entries counts, because the result is compared as a vector.
Params ParamsOf(const ParamTable& table) {
    Params params;
    for (const auto& [index, text] : table.Entries()) params.emplace_back(index, core::utf8::FromUtf16(text));
    return params;
}

// The order in which keys were recorded is part of the comparison, and so is a key recorded twice.
Assets AssetsOf(const PreloadTable& table) { return {table.Entries().begin(), table.Entries().end()}; }

class RichTextParserCaseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParserCaseTest, RecordsTheTagsOfTheMarkup) {
    const ParseCase& c = GetParam();
    Parser parser;
    parser.Init();
    parser.Init();  // again: changes nothing
    EXPECT_EQ(parser.Parse(c.markup, c.enabled), c.parsed);
    const ParseState& result = parser.Result();
    // The mask has one entry for each UTF-16 unit of the final text, including the appended line
    // break.
    EXPECT_EQ(result.mask.size(), result.text.size());
    EXPECT_EQ(NonZero(result.mask), c.tags);
    EXPECT_EQ(ParamsOf(result.params), c.params);
    EXPECT_EQ(AssetsOf(result.preload), c.assets);
}

// These two lengths lie on either side of what the mask can hold: the codes are multiples of 100,
// so the length has two digits. 20100 + 96 still reads back as a link, while 20100 + 101 would run
// into the next code.
const std::u16string kLongArg(90, u'x');     // "<url=" + 90 + ">" is 96 units
const std::u16string kTooLongArg(95, u'x');  // 101 units: cannot pack

// Emote tags share the mask code 10000 whatever their number; the kind, 10000 for 12 and 10100 for
// 600, appears in the preload table. A repeated number is preloaded once, and "abc" keeps its
// parameter but preloads nothing. An unfinished tag runs to the next ">", so "<b some <i>" is one
// tag of 11 units. Where several tag names fit, the longest wins: "<url=" beats "<u", while
// "<bold>" can match just "<b" and has the parameter "old".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParserCaseTest,
    ::testing::Values(
        ParseCase{"Plain", u"abc", true, u"abc\n", {}, {}, {}},
        ParseCase{"Bold", u"<b>x</b>", true, u"<b>x</b>\n", {{0, 20703}, {4, 20804}}, {{0, ""}, {4, ""}}, {}},
        ParseCase{
            "HashColour", u"<color=#ff0000>", true, u"<color=#ff0000>\n", {{0, 21515}}, {{0, "ff0000"}}, {}},
        ParseCase{
            "Colour", u"<color=ff0000ff>", true, u"<color=ff0000ff>\n", {{0, 20016}}, {{0, "ff0000ff"}}, {}},
        ParseCase{"Link", u"<url=shop>", true, u"<url=shop>\n", {{0, 20110}}, {{0, "shop"}}, {}},
        ParseCase{
            "EmoteKeysOnceEach",
            u"<emote=12><emote=600><emote=12><emote=abc>",
            true,
            u"<emote=12><emote=600><emote=12><emote=abc>\n",
            {{0, 10010}, {10, 10011}, {21, 10010}, {31, 10011}},
            {{0, "12"}, {10, "600"}, {21, "12"}, {31, "abc"}},
            {{"Assets/QyvRichText/Atlas/i12.png", 10000}, {"Assets/QyvRichText/Prefabs/i600.prefab", 10100}}},
        ParseCase{"ResourceKey",
                  u"<res=ui,icon,20,30>",
                  true,
                  u"<res=ui,icon,20,30>\n",
                  {{0, 10219}},
                  {{0, "ui,icon,20,30"}},
                  {{"ui,icon,20,30", 10200}}},
        ParseCase{"LineBreakTagOn", u"a<r>b", true, u"a\nb\n", {}, {}, {}},
        ParseCase{"LineBreakTagOff", u"a<r>b<b>", false, u"a<r>b<b>\n", {}, {}, {}},
        ParseCase{"UnknownTag", u"<x>", true, u"<x>\n", {}, {}, {}},
        ParseCase{"LessThan", u"a < b", true, u"a < b\n", {}, {}, {}},
        ParseCase{"PendingTagSwallowsLessThan",
                  u"<b some <i>",
                  true,
                  u"<b some <i>\n",
                  {{0, 20711}},
                  {{0, " some <i"}},
                  {}},
        ParseCase{"TrailingTag", u"a<b", true, u"a<b\n", {}, {}, {}},
        ParseCase{"LongestPrefix",
                  u"<bold><iframe>",
                  true,
                  u"<bold><iframe>\n",
                  {{0, 20706}, {6, 20908}},
                  {{0, "old"}, {6, "frame"}},
                  {}},
        ParseCase{"UnderlineBeforeUrl",
                  u"<u><url=a>",
                  true,
                  u"<u><url=a>\n",
                  {{0, 20203}, {3, 20107}},
                  {{0, ""}, {3, "a"}},
                  {}},
        ParseCase{"TagOf96Units",
                  u"<url=" + kLongArg + u">",
                  true,
                  u"<url=" + kLongArg + u">\n",
                  {{0, 20196}},
                  {{0, std::string(90, 'x')}},
                  {}},
        ParseCase{"TagOf101UnitsStaysText",
                  u"<url=" + kTooLongArg + u">",
                  true,
                  u"<url=" + kTooLongArg + u">\n",
                  {},
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(RichTextParserTest, EmoteTypesAndTheTwinsOwnFormats) {
    // The numbers 1 to 499 and 500 to 999 are the two kinds of emote, and anything outside gives
    // -9999.
    EXPECT_EQ(RichTextCodes::GetEmoteType(1), 10000);
    EXPECT_EQ(RichTextCodes::GetEmoteType(499), 10000);
    EXPECT_EQ(RichTextCodes::GetEmoteType(500), 10100);
    EXPECT_EQ(RichTextCodes::GetEmoteType(999), 10100);
    EXPECT_EQ(RichTextCodes::GetEmoteType(0), -9999);
    EXPECT_EQ(RichTextCodes::GetEmoteType(1000), -9999);
    RichTextParser<ZyfKind> twin;
    twin.Init();
    // The spaces do not stop " 5 " from being read as the number 5, but they stay in the path,
    // because the argument is put into the format as written. The path comes from ZyfKind's own
    // format.
    twin.Parse(u"<emote= 5 >", true);
    EXPECT_EQ(AssetsOf(twin.Result().preload), (Assets{{"Assets/ZyfRichText/Atlas/i 5 .png", 10000}}));
}

TEST(RichTextParserTest, TheLogNamesTheTextAndTheTime) {
    Parser parser;
    parser.Init();
    parser.Parse(u"a<r>\u4f60", true);
    const std::string& log = parser.GetLog();
    // rfind() with position 0 tests for a prefix. The logged text is the parsed one: "<r>" has
    // become a line break and the final one has been appended.
    EXPECT_EQ(log.rfind("===============ZyfRichTextParser：分析串: \na\n你\n\n", 0), 0u) << log;
    // The time differs from run to run, so the test looks for its label alone.
    EXPECT_NE(log.find("\nParse text use time 用时："), std::string::npos) << log;
    // With rich text off the heading is a different one, with "Parse text" in it.
    parser.Parse(u"a", false);
    EXPECT_EQ(parser.GetLog().rfind("===============ZyfRichTextParser：Parse text 分析串: \na\n\n", 0), 0u);
}

TEST(RichTextParserTest, ParseSingleRecordsOneSplitTag) {
    Parser parser;
    parser.Init();
    // The dots hold no tags but give the mask eleven entries, so that index 2 exists for the
    // direct call below.
    parser.Parse(u"..........", true);
    // The length comes from the caller and is not measured in the text: 10200 + 13 gives the entry
    // 10213. 13 is the length of "<res=ui,icon>".
    parser.parseSingle(10200, u"ui,icon", 2, 13);
    EXPECT_EQ(parser.Result().mask[2], 10213);
    EXPECT_EQ(parser.Result().params.Find(2), u"ui,icon");
    EXPECT_EQ(AssetsOf(parser.Result().preload), (Assets{{"ui,icon", 10200}}));
}

}  // namespace
}  // namespace tarvix::ui::richtext
