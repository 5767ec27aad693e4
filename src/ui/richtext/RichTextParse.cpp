// RichTextParse: the one-pass tag scan with a trie walk at each "<".
#include "ui/richtext/RichTextParse.hpp"

#include <algorithm>
#include <chrono>

#include "platform/core/Utf8.hpp"
#include "ui/richtext/RichTextNumbers.hpp"

namespace tarvix::ui::richtext {

namespace {
using Codes = RichTextCodes;

constexpr std::u16string_view kLineBreakTag = u"<r>";

// Each replacement shortens the text by two units. Parse therefore runs this before it sizes the
// mask, so that mask and parameter indexes refer to the final text.
void ReplaceLineBreakTags(std::u16string& text) {
    for (size_t at = text.find(kLineBreakTag); at != std::u16string::npos;
         at = text.find(kLineBreakTag, at)) {
        text.replace(at, kLineBreakTag.size(), u"\n");
        ++at;
    }
}
}  // namespace

void ParamTable::Set(int32_t index, std::u16string_view param) {
    const auto used = m_entries.begin() + static_cast<std::ptrdiff_t>(m_count);
    // Searches only the entries in use; those past m_count are left over from earlier parses and
    // may hold any index.
    auto at = std::lower_bound(m_entries.begin(), used, index,
                               [](const auto& entry, int32_t i) { return entry.first < i; });
    if (at != used && at->first == index) {
        at->second.assign(param);
        return;
    }
    // Kept as a number because emplace_back may reallocate and invalidate the iterators.
    const std::ptrdiff_t offset = at - m_entries.begin();
    if (m_count == m_entries.size()) m_entries.emplace_back();
    // Moves the spare entry at m_count into place, keeping the order.
    const auto spare = m_entries.begin() + static_cast<std::ptrdiff_t>(m_count);
    const auto place = m_entries.begin() + offset;
    // With 2 and 9 in use and 5 to add, the order 2, 9, spare becomes 2, spare, 9. The spare's
    // string moves along and its storage is reused.
    std::rotate(place, spare, spare + 1);
    place->first = index;
    place->second.assign(param);
    ++m_count;
}

// The view points into the entry, so it must not be kept across a later Set or parse. A tag with
// an empty parameter gives the same result as no tag.
std::u16string_view ParamTable::Find(int32_t index) const {
    const auto used = m_entries.begin() + static_cast<std::ptrdiff_t>(m_count);
    auto at = std::lower_bound(m_entries.begin(), used, index,
                               [](const auto& entry, int32_t i) { return entry.first < i; });
    return at != used && at->first == index ? std::u16string_view(at->second) : std::u16string_view();
}

bool PreloadTable::Add(std::string_view key, int32_t kind) {
    // A key that is already present keeps its first kind, even when it is added with another one.
    if (Contains(key)) return false;
    if (m_count == m_entries.size()) m_entries.emplace_back();
    m_entries[m_count].first.assign(key);
    m_entries[m_count].second = kind;
    ++m_count;
    return true;
}

bool PreloadTable::Contains(std::string_view key) const {
    const auto entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

void AddTags(TagTrie& root) {
    // Names and codes are paired by position, so the two arrays must be changed together.
    for (size_t i = 0; i < kTagNames.size(); ++i) root.AddChild(kTagNames[i], 0).SetValue(kTagCodes[i]);
}

// Copies the input, then walks it once: a "<" that matches a tag name opens a pending tag and the
// next ">" closes it through ParseSingle. Tags stay in the text; the mask, which has one entry per
// unit, tells where they are. The returned reference is the member text, which the next Parse or
// Clear overwrites.
const std::u16string& ParseState::Parse(const TagTrie& root, const EmoteFormats& formats,
                                        std::u16string_view str, bool enableRichText) {
    const auto started = std::chrono::steady_clock::now();
    text.assign(str);
    text += u'\n';
    if (enableRichText) ReplaceLineBreakTags(text);
    mask.assign(text.size(), 0);
    params.Clear();
    preload.Clear();
    log = enableRichText ? "===============ZyfRichTextParser：分析串: \n"
                         : "===============ZyfRichTextParser：Parse text 分析串: \n";
    core::utf8::AppendUtf16(log, text);
    log += "\n";
    if (enableRichText) {
        const TagTrie* pending = nullptr;
        size_t begin = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // While a tag is pending, a further "<" is part of its parameter. When the match gives
            // null, the "<" stays plain text and the next one is tried.
            if (!pending && text[i] == u'<') {
                pending = root.Match(text, i + 1);
                begin = i;
            }
            if (text[i] != u'>' || !pending) continue;
            // Counts both brackets, so "<b>" has length 3.
            const int32_t length = static_cast<int32_t>(i - begin + 1);
            // Code and length share one integer: a longer tag stays plain text.
            if (length < Codes::RICHTEXT_MULL_BASE) {
                // Used as the distance from the "<" to the parameter, which runs up to but not
                // including the ">".
                const size_t deep = static_cast<size_t>(pending->GetDeep());
                ParseSingle(formats, pending->GetValue(),
                            std::u16string_view(text).substr(begin + deep, i - begin - deep),
                            static_cast<int32_t>(begin), length);
            }
            pending = nullptr;
        }
    }
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    log += "\nParse text use time 用时：";
    log += std::to_string(elapsed.count());  // milliseconds
    return text;
}

// The log is left as it was; Parse starts it afresh.
void ParseState::Clear() {
    text.clear();
    mask.clear();
    params.Clear();
    preload.Clear();
}

void ParseState::ParseSingle(const EmoteFormats& formats, int32_t ibase, std::u16string_view arg,
                             int32_t index, int32_t length) {
    // RichTextParser::parseSingle passes a caller's index straight here, so it may lie outside the
    // parsed text or come before any parse, when the mask is empty.
    if (index < 0 || static_cast<size_t>(index) >= mask.size()) return;
    // Only the unit of the "<" is marked. A "<b>" with code 20700 stores 20703, from which both
    // the code and the number of units to skip can be read.
    mask[static_cast<size_t>(index)] = ibase + length;
    AddAsset(formats, ibase, arg);
    params.Set(index, arg);
}

// Only two codes name assets: a resource tag's parameter is the key itself, while an emote's goes
// into one of the two formats. m_key can serve for both because the table copies it.
void ParseState::AddAsset(const EmoteFormats& formats, int32_t code, std::u16string_view param) {
    if (code == Codes::RICHTEXT_RES_PATH_BASE) {
        m_key.clear();
        core::utf8::AppendUtf16(m_key, param);
        preload.Add(m_key, Codes::RICHTEXT_RES_PATH_BASE);
        return;
    }
    if (code != Codes::RICHTEXT_EMOTE_BASE) return;
    const std::optional<int32_t> id = ParseInt32(param);
    // An emote whose parameter is no integer adds no asset, though ParseSingle still records its
    // mask entry and parameter.
    if (!id) return;
    const bool animated = Codes::GetEmoteType(*id) == Codes::RICHTEXT_ANIM_EMOTE_BASE;
    // The number only chooses the format; the key takes the parameter as written, so "7" and "07"
    // give different keys when the format has a "{0}".
    FormatKey(m_key, animated ? formats.animated : formats.sprite, param);
    preload.Add(m_key, animated ? Codes::RICHTEXT_ANIM_EMOTE_BASE : Codes::RICHTEXT_EMOTE_BASE);
}

}  // namespace tarvix::ui::richtext
