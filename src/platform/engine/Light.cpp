/*
 * Registers the light as a component and declares its four stored values as named properties, both
 * during static initialisation. The direction is not stored: it is read from the transform on each
 * call and so follows its rotation.
 */
#include "platform/engine/Light.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Light, "Engine.Light", Behaviour)
TARVIX_DEFINE_ENGINE_ENUM(LightType, "Engine.LightType", {"Directional", 0}, {"Point", 1}, {"Spot", 2})

namespace {
// Exists for the side effects of its initialiser; nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Light>();
    detail::MemberDecl<Light>()
        .Property("type", &Light::Type, &Light::SetType)
        .Property("intensity", &Light::Intensity, &Light::SetIntensity)
        .Property("color", &Light::Color, &Light::SetColor)
        .Property("range", &Light::Range, &Light::SetRange);
    return true;
}();
}  // namespace

core::Vector3 Light::Direction() const { return GetTransform()->Forward(); }

}  // namespace tarvix::engine
