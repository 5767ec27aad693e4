/*
 * Registers SpriteRenderer during static initialisation; the comma expression runs the call and
 * then gives the flag its value.
 */
#include "platform/engine/SpriteRenderer.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(SpriteRenderer, "Engine.SpriteRenderer", Renderer)

namespace {
[[maybe_unused]] const bool g_registered = (ComponentRegistry::Register<SpriteRenderer>(), true);
}  // namespace

}  // namespace tarvix::engine
