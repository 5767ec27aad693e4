// LineRenderer: a renderer that draws a line through a list of points.
#pragma once

#include <vector>

#include "platform/core/Vector3.hpp"
#include "platform/engine/Renderer.hpp"

namespace tarvix::engine {

// Nothing draws headless; the line is its points, widths and space. Main thread only.
class LineRenderer final : public Renderer {
    TARVIX_OBJECT(LineRenderer)

public:
    LineRenderer() = default;

    int32_t PositionCount() const { return static_cast<int32_t>(m_positions.size()); }
    // Grows with points at the origin or drops the last ones; a negative count fails with argument
    // out of range.
    void SetPositionCount(int32_t count);
    // Fails with argument out of range outside the points.
    core::Vector3 GetPosition(int32_t index) const;
    void SetPosition(int32_t index, const core::Vector3& position);
    const std::vector<core::Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<core::Vector3> positions) { m_positions = std::move(positions); }
    float StartWidth() const { return m_startWidth; }
    void SetStartWidth(float width) { m_startWidth = width; }
    float EndWidth() const { return m_endWidth; }
    void SetEndWidth(float width) { m_endWidth = width; }
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

private:
    void CheckIndex(int32_t index) const;

    std::vector<core::Vector3> m_positions;  // the line's points in order
    float m_startWidth = 1;                  // width at the first point, world units
    float m_endWidth = 1;                    // width at the last point, world units
    bool m_useWorldSpace = true;             // points in world space, else the object's
};

}  // namespace tarvix::engine
