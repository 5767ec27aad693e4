/*
 * Recolours vertices by height in two passes: the first finds the lowest and highest y, the second
 * blends the two colours by each vertex's place between them.
 */
#include "ui/effects/VertexGradient.hpp"

#include <algorithm>

namespace tarvix::ui {

namespace {

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    // The cast drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
    return static_cast<uint8_t>(static_cast<float>(from) +
                                (static_cast<float>(to) - static_cast<float>(from)) * t);
}

core::Color32 Lerp(const core::Color32& from, const core::Color32& to, float t) {
    // Keeps each blended channel between its two end values, and so within a byte.
    t = std::clamp(t, 0.0f, 1.0f);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

}  // namespace

void ApplyGradient(std::span<uikit::MeshVertex> vertices, const core::Color32& top,
                   const core::Color32& bottom) {
    // front() below needs at least one vertex.
    if (vertices.empty()) return;
    float highest = vertices.front().position.y;
    float lowest = highest;
    for (const uikit::MeshVertex& vertex : vertices) {
        highest = std::max(highest, vertex.position.y);
        lowest = std::min(lowest, vertex.position.y);
    }
    const float span = highest - lowest;
    // With y from 10 to 30, a vertex at 15 gets 0.25, a quarter of the way from bottom to top.
    // Alpha is replaced as well.
    for (uikit::MeshVertex& vertex : vertices)
        vertex.color = Lerp(bottom, top, span > 0 ? (vertex.position.y - lowest) / span : 0.0f);
}

}  // namespace tarvix::ui
