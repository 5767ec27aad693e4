/*
 * Passes the engine's per-frame Update on to the static ResourceLoaderManager, keeping no state of
 * its own.
 */
#include "resources/loader/LoaderComponent.hpp"

#include "platform/core/Type.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(LoaderComponent, "Tarvix.AssetBundleManager", engine::ScriptBehaviour)

void LoaderComponent::Update() { ResourceLoaderManager::Update(); }

}  // namespace tarvix::resources
