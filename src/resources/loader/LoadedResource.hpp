// BaseLoadedResource and its kinds: what a finished load attaches to its registry entry.
#pragma once

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/EngineObject.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "resources/loader/ResourceType.hpp"

namespace tarvix::resources {

// A plain record marks a Bytes file that was downloaded into the cache and not read.
class BaseLoadedResource : public core::Object {
    TARVIX_OBJECT(BaseLoadedResource)

public:
    explicit BaseLoadedResource(std::string md5Name) : m_MD5Name(std::move(md5Name)) {}
    virtual void OnUnload(bool isThorough) { (void)isThorough; }

    std::string m_MD5Name;  // the resource's MD5 name
};

class LoadedAssetBundle final : public BaseLoadedResource {
    TARVIX_OBJECT(LoadedAssetBundle)

public:
    LoadedAssetBundle(std::string md5Name, core::Ref<engine::AssetBundle> bundle)
        : BaseLoadedResource(std::move(md5Name)), m_AssetBundle(std::move(bundle)) {}
    // Unloads the bundle; thoroughly also destroys every object loaded from it.
    void OnUnload(bool isThorough) override;

    core::Ref<engine::AssetBundle> m_AssetBundle;  // the open bundle
};

class LoadedCustomResource final : public BaseLoadedResource {
    TARVIX_OBJECT(LoadedCustomResource)

public:
    LoadedCustomResource(std::string md5Name, core::Ref<engine::EngineObject> resource, ResourceType type)
        : BaseLoadedResource(std::move(md5Name)), m_Resource(std::move(resource)), m_Type(type) {}
    // Destroys clips and textures; byte arrays and texts are only dropped.
    void OnUnload(bool isThorough) override;

    core::Ref<engine::EngineObject> m_Resource;  // clip, bytes, text or texture
    ResourceType m_Type;                         // what m_Resource is
};

}  // namespace tarvix::resources
