/*
 * Registers the Skybox component and declares its "material" property during static
 * initialisation, before main runs.
 */
#include "platform/engine/Skybox.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Skybox, "Engine.Skybox", Behaviour)

namespace {
// Nothing reads the flag; it exists so that its initialiser runs.
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Skybox>();
    detail::MemberDecl<Skybox>().Property("material", &Skybox::SkyMaterial, &Skybox::SetSkyMaterial);
    return true;
}();
}  // namespace

}  // namespace tarvix::engine
