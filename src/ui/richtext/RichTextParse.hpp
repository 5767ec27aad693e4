// RichTextParse: one parse of a markup string into the text, the tag mask, the parameters and the
// assets the text names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/richtext/RichTextCodes.hpp"
#include "ui/richtext/RichTextNode.hpp"

namespace tarvix::ui::richtext {

using TagTrie = RichTextNode<int32_t>;

// Parameter texts by the index of their tag's "<", in increasing index order. Cleared entries keep
// their storage for the next parse.
class ParamTable {
public:
    void Clear() { m_count = 0; }
    // Sets the entry of `index`, replacing an earlier one.
    void Set(int32_t index, std::u16string_view param);
    // The parameter at `index`, empty when there is none.
    std::u16string_view Find(int32_t index) const;
    size_t Count() const { return m_count; }
    std::span<const std::pair<int32_t, std::u16string>> Entries() const {
        return {m_entries.data(), m_count};
    }

private:
    std::vector<std::pair<int32_t, std::u16string>> m_entries;  // the first m_count sorted by index
    size_t m_count = 0;
};

// Asset keys with their kinds (10000, 10100, 10200) in order of first appearance. Cleared entries keep
// their storage for the next parse.
class PreloadTable {
public:
    void Clear() { m_count = 0; }
    // False when the key is present already.
    bool Add(std::string_view key, int32_t kind);
    bool Contains(std::string_view key) const;
    std::span<const std::pair<std::string, int32_t>> Entries() const { return {m_entries.data(), m_count}; }

private:
    std::vector<std::pair<std::string, int32_t>> m_entries;  // the first m_count are in use
    size_t m_count = 0;
};

// The two key formats of the emotes.
struct EmoteFormats {
    std::string_view sprite;    // emotePngPathFormat
    std::string_view animated;  // animEmotePrefabPathFormat
};

// The tag table, in order: names and codes.
inline constexpr std::array<std::u16string_view, 17> kTagNames{
    u"emote=", u"res=", u"color=", u"color=#", u"url=",  u"u",     u"/url", u"/color", u"/u",
    u"b",      u"/b",   u"i",      u"/i",      u"size=", u"/size", u"d",    u"/d"};
inline constexpr std::array<int32_t, 17> kTagCodes{10000, 10200, 20000, 21500, 20100, 20200,
                                                   20300, 20400, 20600, 20700, 20800, 20900,
                                                   21000, 21100, 21200, 21300, 21400};

// Adds every tag of the table to `root`; adding them again changes nothing.
void AddTags(TagTrie& root);

// The state of one parser: the last parse's results and its log.
class ParseState {
public:
    // Parses `str` (a final "\n" is added) with `root`; returns the parsed text.
    const std::u16string& Parse(const TagTrie& root, const EmoteFormats& formats, std::u16string_view str,
                                bool enableRichText);
    // Forgets the last parse: no text, no tags, no assets.
    void Clear();
    // Records one already-split tag: its mask entry, its parameter and its asset.
    void ParseSingle(const EmoteFormats& formats, int32_t ibase, std::u16string_view arg, int32_t index,
                     int32_t length);

    std::u16string text;        // the parsed text
    std::vector<int32_t> mask;  // _mask
    ParamTable params;          // _parms
    PreloadTable preload;       // _preLoadAsset
    std::string log;            // _logStr, UTF-8

private:
    std::string m_key;  // emote keys, reused

    void AddAsset(const EmoteFormats& formats, int32_t code, std::u16string_view param);
};

}  // namespace tarvix::ui::richtext
