// AssetBundleCreateRequest and AssetBundleRequest: an asynchronous bundle open and asset load.
#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::engine {

class AssetBundle;
class EngineObject;

// Whoever waits on the request polls it once per frame (main thread); the file is read and checked
// on a worker thread in the meantime.
class AssetBundleCreateRequest final : public AsyncOperation {
    TARVIX_OBJECT(AssetBundleCreateRequest)

public:
    explicit AssetBundleCreateRequest(std::filesystem::path path);
    ~AssetBundleCreateRequest() override;

    // Finishes the request once the worker is done; true when done.
    bool Poll();
    // The opened bundle, null while running or when the file was not a valid bundle.
    AssetBundle* assetBundle() const { return m_bundle.get(); }
    // Why the open failed, empty otherwise.
    const std::string& Error() const { return m_error; }

private:
    struct Outcome {
        std::optional<BundleContents> contents;
        std::string error;
    };
    std::filesystem::path m_path;     // the file being opened
    std::future<Outcome> m_work;      // the worker's read and check
    core::Ref<AssetBundle> m_bundle;  // set when done and valid
    std::string m_error;              // set when done and not valid
};

// An asset load from an open bundle; its results are ready when first polled.
class AssetBundleRequest final : public AsyncOperation {
    TARVIX_OBJECT(AssetBundleRequest)

public:
    explicit AssetBundleRequest(std::vector<core::Ref<EngineObject>> assets);

    bool Poll();
    // The first result, or null.
    EngineObject* asset() const;
    const std::vector<core::Ref<EngineObject>>& allAssets() const { return m_assets; }

private:
    std::vector<core::Ref<EngineObject>> m_assets;  // the loaded assets in order
};

}  // namespace tarvix::engine
