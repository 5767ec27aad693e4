/*
 * Walks an object in a straight line and publishes the agent's members to scripts during static
 * initialization. SetDestination stores a walkable end point and raises the path flag; Update then
 * moves the transform frame by frame until StraightMover reports arrival, which lowers the flag
 * again. Speed carries over between frames, and stopping, arriving or being disabled sets it back
 * to zero.
 */
#include "platform/engine/NavAgent.hpp"

#include <algorithm>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/StraightMover.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/WalkableRegion.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(NavAgent, "Engine.NavAgent", ScriptBehaviour)

namespace {

NavAgent& agentOf(core::Object* self) { return *static_cast<NavAgent*>(self); }

// The members without a setter, and the path operations, for the object view.
void declareReadersAndOperations() {
    core::MemberTable& members = const_cast<core::Type&>(NavAgent::StaticType()).EditMembers();
    // Entries made here have a getter and no setter, so FindWritableMember in ObjectTemplate.cpp
    // passes over them and template text cannot set them.
    auto reader = [&members](const char* name, const core::Type& type, core::MemberGetter get) {
        members.Add({.name = name, .kind = core::MemberKind::Property, .type = &type, .get = std::move(get)});
    };
    reader("isOnRegion", core::TypeOf<bool>(),
           [](core::Object* self) { return core::Var(agentOf(self).IsOnRegion()); });
    reader("hasPath", core::TypeOf<bool>(),
           [](core::Object* self) { return core::Var(agentOf(self).HasPath()); });
    reader("remainingDistance", core::TypeOf<float>(),
           [](core::Object* self) { return core::Var(agentOf(self).RemainingDistance()); });
    reader("destination", core::TypeOf<core::Vector3>(),
           [](core::Object* self) { return detail::ToVar(agentOf(self).Destination()); });
    members.Add({.name = "ResetPath", .invoke = [](core::Object* self, std::span<core::Var>) {
                     agentOf(self).ResetPath();
                     return core::Var();
                 }});
}

[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<NavAgent>();
    detail::MemberDecl<NavAgent>()
        .Property("speed", &NavAgent::Speed, &NavAgent::SetSpeed)
        .Property("angularSpeed", &NavAgent::AngularSpeed, &NavAgent::SetAngularSpeed)
        .Property("acceleration", &NavAgent::Acceleration, &NavAgent::SetAcceleration)
        .Property("radius", &NavAgent::Radius, &NavAgent::SetRadius)
        .Property("avoidancePriority", &NavAgent::AvoidancePriority, &NavAgent::SetAvoidancePriority)
        .Property("isStopped", &NavAgent::IsStopped, &NavAgent::SetIsStopped);
    declareReadersAndOperations();
    return true;
}();

}  // namespace

bool NavAgent::IsOnRegion() const {
    return IsActiveAndEnabled() && WalkableRegion::Contains(GetTransform()->Position());
}

bool NavAgent::SetDestination(const core::Vector3& target) {
    // Tests where the agent stands, not the target; a target off the region is accepted and moved
    // to its closest point.
    if (!IsOnRegion()) return false;
    m_destination = WalkableRegion::ClosestPoint(target);
    m_hasPath = true;
    return true;
}

float NavAgent::RemainingDistance() const {
    return m_hasPath ? StraightMover::PlanarDistance(GetTransform()->Position(), m_destination) : 0.0f;
}

void NavAgent::Update() {
    if (!m_hasPath || m_stopped) {
        // Clearing the speed makes a resumed agent accelerate from standstill.
        m_currentSpeed = 0;
        return;
    }
    const float dt = Time::DeltaTime();
    // With the default speed 3.5 and acceleration 8, frames of 0.1 s give 0.8, 1.6, 2.4, 3.2 and
    // then 3.5. Lowering the top speed takes effect at once, without braking.
    m_currentSpeed = std::min(m_speed, m_currentSpeed + m_acceleration * dt);
    Transform* transform = GetTransform();
    const core::Vector3 from = transform->Position();
    const StraightMover::Step step = StraightMover::Advance(from, m_destination, m_currentSpeed * dt);
    transform->SetPosition(step.position);
    // Turns along the distance really covered this frame, so the heading follows the movement.
    TurnTowards(step.position - from, dt);
    if (step.arrived) {
        m_hasPath = false;
        m_currentSpeed = 0;
    }
}

void NavAgent::TurnTowards(const core::Vector3& direction, float dt) {
    // A step shorter than about 0.00001 units has no usable heading, so the rotation stays.
    if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
    Transform* transform = GetTransform();
    const core::Quaternion current = transform->Rotation();
    // Dropping y keeps the agent upright.
    const core::Quaternion wanted = core::Quaternion::LookRotation({direction.x, 0, direction.z});
    const float angle = core::Quaternion::Angle(current, wanted);
    const float turn = m_angularSpeed * dt;
    // At 120 degrees per second and 0.1 s the turn is 12 degrees: a 90 degree gap is closed by
    // 12/90 of the way, while a gap of 12 or less snaps to the wanted rotation. That first case
    // also keeps a zero angle out of the division when the turn is not negative.
    transform->SetRotation(angle <= turn ? wanted : core::Quaternion::Slerp(current, wanted, turn / angle));
}

}  // namespace tarvix::engine
