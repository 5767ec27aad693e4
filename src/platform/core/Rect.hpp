// Rect: an axis-aligned rectangle by position and size.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/Vector2.hpp"

namespace tarvix::core {

struct Rect {
    float x = 0;  // left edge
    float y = 0;  // bottom edge
    float width = 0;
    float height = 0;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

TARVIX_DECLARE_TYPE(Rect);

}  // namespace tarvix::core
