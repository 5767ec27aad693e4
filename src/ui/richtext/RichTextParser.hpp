// RichTextParser: the parser class of one rich-text component class (QyvRichTextParse and
// ZyfRichTextParser), with its own tag trie and emote key formats.
#pragma once

#include "ui/richtext/RichTextStatics.hpp"

namespace tarvix::ui::richtext {

template <class Kind>
class RichTextParser : public RichTextCodes {
public:
    using Statics = RichTextStatics<Kind>;

    // Adds the tag table to the class's trie; repeating it changes nothing.
    void Init() { AddTags(Statics::matchTestNode); }

    // Parses `str`; the tables are this parser's until its next parse.
    const std::u16string& Parse(std::u16string_view str, bool enableRichText) {
        return m_state.Parse(Statics::matchTestNode, Statics::Formats(), str, enableRichText);
    }
    // An empty parse result (no text).
    void Clear() { m_state.Clear(); }
    const ParseState& Result() const { return m_state; }
    const std::string& GetLog() const { return m_state.log; }
    void parseSingle(int32_t ibase, std::u16string_view arg, int32_t index, int32_t length) {
        m_state.ParseSingle(Statics::Formats(), ibase, arg, index, length);
    }

private:
    ParseState m_state;
};

}  // namespace tarvix::ui::richtext
