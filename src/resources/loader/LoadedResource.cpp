/*
 * Releases what a finished load holds, according to its kind: a bundle is unloaded through the
 * engine, while a custom resource is unloaded only if it is a clip or texture and then dropped.
 */
#include "resources/loader/LoadedResource.hpp"

#include <array>

#include "platform/core/Type.hpp"
#include "platform/engine/assets/Asset.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(BaseLoadedResource, "Tarvix.BaseLoadedResource", core::Object)
TARVIX_DEFINE_TYPE(LoadedAssetBundle, "Tarvix.LoadedAssetBundle", BaseLoadedResource)
TARVIX_DEFINE_TYPE(LoadedCustomResource, "Tarvix.LoadedCustomResource", BaseLoadedResource)

std::string_view ResourceTypeName(ResourceType type) {
    // Indexed by the enum's value, so the order here must follow ResourceType.
    static constexpr std::array<std::string_view, 6> kNames = {"AssetBundle", "AudioClipOGG", "AudioClipWAV",
                                                               "Bytes",       "Text",         "Texture"};
    auto index = static_cast<size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

void LoadedAssetBundle::OnUnload(bool isThorough) {
    if (m_AssetBundle) m_AssetBundle->Unload(isThorough);
}

void LoadedCustomResource::OnUnload(bool) {
    bool engineObject = m_Type == ResourceType::AudioClipOGG || m_Type == ResourceType::AudioClipWAV ||
                        m_Type == ResourceType::Texture;
    // The cast gives null for an empty reference, so a repeated unload does nothing.
    if (auto* asset = dynamic_cast<engine::Asset*>(m_Resource.get()); engineObject && asset) asset->Unload();
    m_Resource = core::Ref<engine::EngineObject>();
}

}  // namespace tarvix::resources
