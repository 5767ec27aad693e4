/*
 * Works out which vertices of a text's triangle stream belong to which line, then shifts each
 * character by its place in that line. LinesOf sees only the text and ApplyLetterSpacing only the
 * stream, so both rely on six vertices per UTF-16 unit.
 */
#include "ui/effects/LetterSpacing.hpp"

#include <algorithm>

#include "platform/core/Utf8.hpp"

namespace tarvix::ui::spacing {

namespace {
constexpr int32_t kQuadVertices = 6;  // a character quad in the triangle stream
}  // namespace

std::vector<Line> LinesOf(std::string_view text) {
    std::u16string units = core::utf8::ToUtf16(text);
    std::vector<int32_t> lengths{0};
    for (char16_t unit : units) {
        if (unit == u'\n')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    std::vector<Line> lines;
    for (size_t i = 0; i < lengths.size(); ++i) {
        // For "AB\nC" the lengths are 2 and 1: the first line covers 0 to 17, line break included,
        // and the second 18 to 23.
        int32_t start = i == 0 ? 0 : lines.back()._endVertexIndex + 1;
        bool last = i > 0 && i + 1 == lengths.size();
        int32_t count = kQuadVertices * lengths[i] + (last ? 0 : kQuadVertices);
        lines.push_back({start, start + count - 1, count});
    }
    return lines;
}

void ApplyLetterSpacing(std::vector<uikit::MeshVertex>& stream, const std::vector<Line>& lines,
                        float spacing) {
    const auto size = static_cast<int32_t>(stream.size());
    for (const Line& line : lines) {
        // The clamp covers a stream shorter than the text implies; an empty stream gives -1 and
        // the loop does not run.
        int32_t end = std::min(line._endVertexIndex, size - 1);
        // Starts at the second character, since the first has shift 0. Integer division moves a
        // quad as one: in a line starting at 18, indices 24 to 29 all give 1.
        for (int32_t index = line._startVertexIndex + kQuadVertices; index <= end; ++index)
            stream[static_cast<size_t>(index)].position.x +=
                spacing * static_cast<float>((index - line._startVertexIndex) / kQuadVertices);
    }
}

}  // namespace tarvix::ui::spacing
