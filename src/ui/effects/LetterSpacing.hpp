// LetterSpacing: the line ranges of a text's triangle stream and the letter spacing over them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/uikit/MeshVertex.hpp"

namespace tarvix::ui::spacing {

// One line of text in the triangle stream: six vertices per character, and for every line but the
// last the six of its line break.
struct Line {
    int32_t _startVertexIndex;  // first stream index
    int32_t _endVertexIndex;    // last stream index (inclusive)
    int32_t _vertexCount;       // stream vertices of the line
};

// The lines of `text` (UTF-8, split at "\n"), counted in UTF-16 units as the text component emits
// one quad per unit.
std::vector<Line> LinesOf(std::string_view text);

// Moves the n-th character of every line right by n × `spacing`; indices past the stream are skipped.
void ApplyLetterSpacing(std::vector<uikit::MeshVertex>& stream, const std::vector<Line>& lines,
                        float spacing);

}  // namespace tarvix::ui::spacing
