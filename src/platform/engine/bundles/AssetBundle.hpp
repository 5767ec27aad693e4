// AssetBundle: an open bundle file whose assets load into engine objects by name and kind.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/bundles/AssetKind.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

// Text and bytes load as TextAsset, templates as ObjectTemplate, the other kinds as BundleAsset;
// scene assets do not load as objects: opening the bundle registers each of them with the
// SceneManager under its name. An asset loads once; later loads give the same object. Main thread only.
class AssetBundle final : public EngineObject {
    TARVIX_OBJECT(AssetBundle)

public:
    // Reads and checks the whole file without opening it; `error` receives the reason it is not valid.
    static bool IsValidFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Opens at once; null (and an error line in the engine log) when the file is missing or not valid.
    static core::Ref<AssetBundle> LoadFromFile(const std::filesystem::path& path);
    // Reads and checks the file on a worker thread; the request is done once polled after that.
    static core::Ref<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
    // Opens bytes already in memory (`name` names the bundle in messages).
    static core::Ref<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, std::string name);

    // The asset of that name (and kind, when given); null when missing, a scene, or unloaded.
    core::Ref<EngineObject> LoadAsset(std::string_view name, std::optional<AssetKind> kind = std::nullopt);
    // Every asset (of that kind), in stored order.
    std::vector<core::Ref<EngineObject>> LoadAllAssets(std::optional<AssetKind> kind = std::nullopt);
    // The named asset followed by its sub-assets (a texture and its sprites); empty when missing.
    std::vector<core::Ref<EngineObject>> LoadAssetWithSubAssets(std::string_view name,
                                                                std::optional<AssetKind> kind = std::nullopt);
    // The same, finished over a frame: the request completes when first polled.
    core::Ref<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::optional<AssetKind> kind);
    core::Ref<AssetBundleRequest> LoadAllAssetsAsync(std::optional<AssetKind> kind);
    core::Ref<AssetBundleRequest> LoadAssetWithSubAssetsAsync(std::string_view name,
                                                              std::optional<AssetKind> kind);

    bool Contains(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    // The names of the bundle's scenes.
    std::vector<std::string> GetAllScenePaths() const;

    // Frees the bundle's data; with `unloadAllLoadedObjects` also destroys every asset it loaded.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return !m_contents; }

    // Every bundle opened and not yet unloaded.
    static std::vector<core::Ref<AssetBundle>> GetAllLoadedAssetBundles();

    ~AssetBundle() override;

private:
    friend class AssetBundleCreateRequest;

    AssetBundle(std::string name, BundleContents contents);
    core::Ref<EngineObject> LoadEntry(size_t index);
    void RegisterScenes();

    std::shared_ptr<const BundleContents> m_contents;  // table and bytes, null once unloaded
    std::vector<core::Ref<EngineObject>> m_loaded;     // per entry, the object made for it
};

}  // namespace tarvix::engine
