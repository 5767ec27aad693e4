// RichTextCodes: the tag codes and fixed lengths of the rich-text markup.
#pragma once

#include <cstdint>

namespace tarvix::ui {

// A mask entry packs a tag's code (a multiple of 100) and its whole length from "<" to ">" (below 100).
struct RichTextCodes {
    // Divisor that separates the two parts: code 20100 with length 12 is 20112, and 20112 / 100 *
    // 100 gives 20100 while 20112 % 100 gives 12. A new tag code must therefore be a multiple of
    // 100.
    static constexpr int32_t RICHTEXT_MULL_BASE = 100;
    static constexpr int32_t RICHTEXT_EMOTE_BASE = 10000;
    // Also the value that RichTextComponent tests to choose a prefab instead of a sprite.
    static constexpr int32_t RICHTEXT_ANIM_EMOTE_BASE = 10100;
    static constexpr int32_t RICHTEXT_RES_PATH_BASE = 10200;
    static constexpr int32_t RICHTEXT_TERM_BASE = 10300;
    static constexpr int32_t RICHTEXT_COLOR_BASE = 20000;
    static constexpr int32_t RICHTEXT_LINK_BASE = 20100;
    static constexpr int32_t RICHTEXT_UNDER_LINE_BASE = 20200;
    static constexpr int32_t RICHTEXT_LINK_END = 20300;
    static constexpr int32_t RICHTEXT_COLOR_END = 20400;
    static constexpr int32_t RICHTEXT_ENTER = 20500;
    static constexpr int32_t RICHTEXT_UNDER_LINE_END = 20600;
    static constexpr int32_t RICHTEXT_BOLD_BASE = 20700;
    static constexpr int32_t RICHTEXT_BOLD_END = 20800;
    static constexpr int32_t RICHTEXT_ITALIC_BASE = 20900;
    static constexpr int32_t RICHTEXT_ITALIC_END = 21000;
    static constexpr int32_t RICHTEXT_SIZE_BASE = 21100;
    static constexpr int32_t RICHTEXT_SIZE_END = 21200;
    static constexpr int32_t RICHTEXT_DELETE_LINE_BASE = 21300;
    static constexpr int32_t RICHTEXT_DELETE_LINE_END = 21400;
    static constexpr int32_t RICHTEXT_COLOR_BASE2 = 21500;
    // Negative and no multiple of 100, so it equals none of the codes above.
    static constexpr int32_t RICHTEXT_UNKNOWN = -9999;
    // Lengths must stay below 100 to fit beside a code in one mask entry.
    static constexpr int32_t FIXED_LEN_COLOR_BLOCK = 16;
    static constexpr int32_t FIXED_LEN_COLOR_BLOCK2 = 15;
    static constexpr int32_t FIXED_LEN_COLOR_BLOCK3 = 17;
    static constexpr int32_t FIXED_LEN_COLOR_MORPH_BLOCK = 24;
    static constexpr int32_t FIXED_LEN_COLOR_MORPH_BLOCK2 = 25;
    // Both ranges include their ends and meet without a gap: 499 is still a sprite id, 500 is the
    // first animated one.
    static constexpr int32_t EMOTE_IDX_BEGIN = 1;
    static constexpr int32_t EMOTE_IDX_END = 499;
    static constexpr int32_t ANIM_EMOTE_IDX_BEGIN = 500;
    static constexpr int32_t ANIM_EMOTE_IDX_END = 999;

    // 10000 for sprite emote ids, 10100 for animated ones, RICHTEXT_UNKNOWN otherwise.
    static constexpr int32_t GetEmoteType(int32_t idx) {
        if (idx >= EMOTE_IDX_BEGIN && idx <= EMOTE_IDX_END) return RICHTEXT_EMOTE_BASE;
        if (idx >= ANIM_EMOTE_IDX_BEGIN && idx <= ANIM_EMOTE_IDX_END) return RICHTEXT_ANIM_EMOTE_BASE;
        // Reached by 0, by negative ids and by 1000 and above.
        return RICHTEXT_UNKNOWN;
    }
};

}  // namespace tarvix::ui
