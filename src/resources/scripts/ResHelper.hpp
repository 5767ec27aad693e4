// ResHelper: loads assets through the resource manager for one owner and releases, in one call,
// every bundle reference its accepted loads took. Taken from a shared pool and put back. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "resources/scripts/ResourceManager.hpp"

namespace tarvix::resources {

class ResHelper final : public core::Object {
    TARVIX_OBJECT(ResHelper)

public:
    using Assets = ResourceManager::Assets;
    // Returns true to keep what it received.
    using AcceptAssets = std::function<bool(const Assets&)>;
    using AcceptSprites = std::function<bool(const std::map<std::string, core::Ref<engine::EngineObject>>&)>;
    using AcceptObject = std::function<bool(engine::EngineObject*)>;
    using Failed = std::function<void(const std::string& bundle, const std::vector<std::string>& names)>;

    static core::Ref<ResHelper> Get();
    // Releases everything it holds and returns it to the pool.
    static void Put(const core::Ref<ResHelper>& obj);

    void AsyncLoadPrefab(const std::string& sAssetBundle, const std::string& assetName, AcceptAssets action,
                         Failed failAction);
    void AsyncLoadPrefabs(const std::string& sAssetBundle, const std::vector<std::string>& assetNames,
                          AcceptAssets action, Failed failAction);
    void AsyncLoadAnima(const std::string& sAssetBundle, const std::string& assetName, AcceptAssets action,
                        Failed failAction);
    void AsyncLoadAnimas(const std::string& sAssetBundle, const std::vector<std::string>& assetNames,
                         AcceptAssets action, Failed failAction);
    void AsyncLoadResource(const std::string& sAssetBundle, const std::string& assetName, AcceptAssets action,
                           Failed failAction);
    void AsyncLoadSprites(const std::string& sAssetBundle, const std::string& assetName, AcceptSprites action,
                          Failed failAction);
    void AsyncLoadAudio(const std::string& assetName, bool isWAV, AcceptObject action);
    void AsyncLoadTexture(const std::string& sAssetBundle, const std::string& assetName, AcceptObject action);

    void UnloadPrefab(const std::string& sAssetBundle, bool isThorough);
    void UnloadAssetBundle(const std::string& sAssetBundle, bool isThorough);
    void ClearCache();

    // Accepted loads still holding a reference, by resource name.
    const std::map<std::string, int32_t>& Counts() const { return resRef; }

private:
    ResourceManager* Manager();
    void Load(const std::string& bundle, ResourceManager::Names names, engine::AssetKind kind,
              AcceptAssets action, Failed failAction);
    // Loads every asset named `name` in the bundle, of any kind; `found` gets them, `failAction` the failure.
    void LoadAnyKind(const std::string& bundle, const std::string& name, Failed failAction,
                     std::function<void(ResHelper& self, const Assets& assets)> found);
    void Keep(const std::string& name, bool accepted, bool isThorough);

    std::map<std::string, int32_t> resRef;   // accepted loads per resource name
    core::WeakRef<ResourceManager> _resMgr;  // looked up on first use
};

}  // namespace tarvix::resources
