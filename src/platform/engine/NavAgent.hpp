// NavAgent: the navigation agent, moving its object straight towards a destination on the walkable
// region.
#pragma once

#include <cstdint>

#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::engine {

// Every frame an enabled agent with a path that is not stopped speeds up by its acceleration to its
// speed, moves straight towards the destination on the x-z plane (y unchanged; no avoidance, no
// obstacles) and turns towards where it goes at its angular speed; reaching the destination ends the
// path. Radius and avoidance priority are kept for callers to read. Moving the object by hand moves
// the agent with it; the destination stays. Scripts reach the members through the object view.
// Main thread only.
class NavAgent final : public ScriptBehaviour {
    TARVIX_OBJECT(NavAgent)

public:
    NavAgent() = default;

    float Speed() const { return m_speed; }  // units per second
    void SetSpeed(float speed) { m_speed = speed; }
    float AngularSpeed() const { return m_angularSpeed; }  // degrees per second
    void SetAngularSpeed(float degrees) { m_angularSpeed = degrees; }
    float Acceleration() const { return m_acceleration; }  // units per second squared
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    // Lower numbers matter more to avoidance (0..99 in the engine's convention; stored as given).
    int32_t AvoidancePriority() const { return m_avoidancePriority; }
    void SetAvoidancePriority(int32_t priority) { m_avoidancePriority = priority; }
    // A stopped agent keeps its path but does not move.
    bool IsStopped() const { return m_stopped; }
    void SetIsStopped(bool stopped) { m_stopped = stopped; }

    // Enabled on an active object whose position is walkable.
    bool IsOnRegion() const;
    // Sets the path's end, moved to the nearest walkable point; false (nothing changes) while the
    // agent is not on the region.
    bool SetDestination(const core::Vector3& target);
    const core::Vector3& Destination() const { return m_destination; }
    bool HasPath() const { return m_hasPath; }
    // Ends the path (the destination is kept for reading).
    void ResetPath() { m_hasPath = false; }
    // Planar distance to the destination; 0 without a path.
    float RemainingDistance() const;
    // Current speed along the path, units per second.
    float CurrentSpeed() const { return m_currentSpeed; }

    void Update() override;

protected:
    void OnDisable() override { m_currentSpeed = 0; }

private:
    void TurnTowards(const core::Vector3& direction, float dt);

    float m_speed = 3.5f;              // top speed
    float m_angularSpeed = 120;        // degrees per second
    float m_acceleration = 8;          // units per second squared
    float m_radius = 0.5f;             // kept for callers
    int32_t m_avoidancePriority = 50;  // kept for callers
    bool m_stopped = false;            // holds the path without moving
    bool m_hasPath = false;            // a destination is being walked to
    core::Vector3 m_destination{};     // the path's end
    float m_currentSpeed = 0;          // units per second, ramps up by the acceleration
};

}  // namespace tarvix::engine
