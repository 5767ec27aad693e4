// EngineNavigationWrappers: the navigation agent for scripts, under the names of its object view.
#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "platform/engine/NavAgent.hpp"

namespace tarvix::bridge {

void regNavAgent(lua_State* L) {
    using engine::NavAgent;
    // The first six properties can be read and assigned. The other four have getters only, so a
    // script cannot steer the agent by assigning destination: it calls SetDestination and may use
    // that function's result. Both methods and all the accessors are bound directly, so any limits
    // on the values are those of NavAgent itself.
    ClassBinder<NavAgent>(L, "Engine.NavAgent")
        .property<"speed", &NavAgent::Speed, &NavAgent::SetSpeed>()
        .property<"angularSpeed", &NavAgent::AngularSpeed, &NavAgent::SetAngularSpeed>()
        .property<"acceleration", &NavAgent::Acceleration, &NavAgent::SetAcceleration>()
        .property<"radius", &NavAgent::Radius, &NavAgent::SetRadius>()
        .property<"avoidancePriority", &NavAgent::AvoidancePriority, &NavAgent::SetAvoidancePriority>()
        .property<"isStopped", &NavAgent::IsStopped, &NavAgent::SetIsStopped>()
        .property<"isOnRegion", &NavAgent::IsOnRegion>()
        .property<"hasPath", &NavAgent::HasPath>()
        .property<"remainingDistance", &NavAgent::RemainingDistance>()
        .property<"destination", &NavAgent::Destination>()
        .method<"SetDestination", &NavAgent::SetDestination>()
        .method<"ResetPath", &NavAgent::ResetPath>()
        .end();
}

}  // namespace tarvix::bridge
