/*
 * Registers the particle system during static initialization and exposes its speed as a named
 * property.
 */
#include "platform/engine/ParticleSystem.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(ParticleSystem, "Engine.ParticleSystem", Component)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<ParticleSystem>();
    // The playing state is not declared here; it changes through Play and Stop.
    detail::MemberDecl<ParticleSystem>().Property("speed", &ParticleSystem::Speed, &ParticleSystem::SetSpeed);
    return true;
}();
}  // namespace

}  // namespace tarvix::engine
