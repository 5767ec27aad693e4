/*
 * Loads assets for one owner and counts, per resource name, the references that its accepted loads
 * hold. A load goes through the resource manager; when the answer arrives, the owner's function
 * sees the assets and its verdict goes to Keep, which counts the reference in resRef or gives it
 * back. The unload methods and ClearCache turn those counts into unload calls on the manager.
 * Helpers are taken with Get and returned with Put. When no manager is found, a load returns
 * without calling any of the owner's functions.
 */
#include "resources/scripts/ResHelper.hpp"

#include "platform/engine/assets/Sprite.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/pools/TSObjectPool.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(ResHelper, "Tarvix.ResHelper", core::Object)

namespace {

// The pool is a function-local static, so it is built on first use and does not depend on the
// order in which other files' globals are set up.
shell::TSObjectPool<ResHelper>& pool() {
    static shell::TSObjectPool<ResHelper> helpers(true);
    return helpers;
}

}  // namespace

core::Ref<ResHelper> ResHelper::Get() { return pool().Get(); }

void ResHelper::Put(const core::Ref<ResHelper>& obj) {
    if (!obj) return;
    // Emptied before it enters the pool, so that the next owner does not start with this owner's
    // counts and release them as its own.
    obj->ClearCache();
    pool().Put(obj);
}

// The cached weak reference is used only while it still locks and the engine object is alive;
// otherwise the manager is looked up again and cached. The result can be null, which callers have
// to check.
ResourceManager* ResHelper::Manager() {
    core::Ref<ResourceManager> cached = _resMgr.Lock();
    if (engine::EngineObject::IsAlive(cached.get())) return cached.get();
    auto* found = shell::AppFacade::Instance().GetManager<ResourceManager>(shell::ManagerName::Resource);
    _resMgr = core::WeakRef<ResourceManager>(found);
    return found;
}

// Settles the one reference that a finished load took. Accepted, it is counted for a later unload;
// refused, it is released at once. isThorough matters only for a refusal.
void ResHelper::Keep(const std::string& name, bool accepted, bool isThorough) {
    if (accepted) {
        ++resRef[name];
    } else if (ResourceManager* manager = Manager()) {
        manager->UnloadAssetBundle(name, isThorough);
    }
}

void ResHelper::Load(const std::string& bundle, ResourceManager::Names names, engine::AssetKind kind,
                     AcceptAssets action, Failed failAction) {
    ResourceManager* manager = Manager();
    if (!manager) return;
    // The callback holds this Ref, so the helper outlives a load that finishes after its owner has
    // let go.
    core::Ref<ResHelper> self(this);
    // Copied before names is moved into the request, because failAction reports the names asked
    // for. A request for all assets reports an empty list.
    std::vector<std::string> asked = names.value_or(std::vector<std::string>{});
    manager->LoadBundleAssets(bundle, std::move(names), kind, nullptr,
                              [self, bundle, asked, action, failAction](const Assets* assets) {
                                  if (!assets) {
                                      if (failAction) failAction(bundle, asked);
                                      return;
                                  }
                                  // A missing action counts as a refusal, so a load that nobody
                                  // receives does not keep its bundle.
                                  self->Keep(bundle, action && action(*assets), true);
                              });
}

void ResHelper::AsyncLoadPrefab(const std::string& sAssetBundle, const std::string& assetName,
                                AcceptAssets action, Failed failAction) {
    Load(sAssetBundle, std::vector<std::string>{assetName}, engine::AssetKind::Template, std::move(action),
         std::move(failAction));
}

void ResHelper::AsyncLoadPrefabs(const std::string& sAssetBundle, const std::vector<std::string>& assetNames,
                                 AcceptAssets action, Failed failAction) {
    Load(sAssetBundle, assetNames, engine::AssetKind::Template, std::move(action), std::move(failAction));
}

void ResHelper::AsyncLoadAnima(const std::string& sAssetBundle, const std::string& assetName,
                               AcceptAssets action, Failed failAction) {
    Load(sAssetBundle, std::vector<std::string>{assetName}, engine::AssetKind::AnimationClip,
         std::move(action), std::move(failAction));
}

void ResHelper::AsyncLoadAnimas(const std::string& sAssetBundle, const std::vector<std::string>& assetNames,
                                AcceptAssets action, Failed failAction) {
    Load(sAssetBundle, assetNames, engine::AssetKind::AnimationClip, std::move(action),
         std::move(failAction));
}

// Shared path of the loads that do not fix an asset kind. It handles the failure itself, but
// `found` must call Keep, since only there is the owner's verdict known.
void ResHelper::LoadAnyKind(const std::string& bundle, const std::string& name, Failed failAction,
                            std::function<void(ResHelper& self, const Assets& assets)> found) {
    ResourceManager* manager = Manager();
    if (!manager) return;
    core::Ref<ResHelper> self(this);
    manager->LoadAtlas(bundle, {name}, false, nullptr,
                       [self, bundle, name, failAction, found = std::move(found)](const Assets* assets) {
                           if (!assets) {
                               if (failAction) failAction(bundle, {name});
                               return;
                           }
                           found(*self, *assets);
                       });
}

void ResHelper::AsyncLoadResource(const std::string& sAssetBundle, const std::string& assetName,
                                  AcceptAssets action, Failed failAction) {
    // Any kind: the first asset of that name.
    LoadAnyKind(sAssetBundle, assetName, std::move(failAction),
                [sAssetBundle, action = std::move(action)](ResHelper& self, const Assets& assets) {
                    Assets first;
                    // A loaded bundle without such an asset still calls the action, with an empty
                    // list, and the verdict still decides about the bundle.
                    if (!assets.empty()) first.push_back(assets.front());
                    self.Keep(sAssetBundle, action && action(first), true);
                });
}

void ResHelper::AsyncLoadSprites(const std::string& sAssetBundle, const std::string& assetName,
                                 AcceptSprites action, Failed failAction) {
    LoadAnyKind(sAssetBundle, assetName, std::move(failAction),
                [sAssetBundle, action = std::move(action)](ResHelper& self, const Assets& assets) {
                    std::map<std::string, core::Ref<engine::EngineObject>> sprites;
                    for (const auto& object : assets) {
                        bool isSprite = object->GetType().Is(engine::Sprite::StaticType());
                        // An object that is not a sprite keeps its name in the map with a null
                        // value. Names are unique keys, so a later object of the same name
                        // replaces the earlier one.
                        sprites[object->Name()] = isSprite ? object : core::Ref<engine::EngineObject>();
                    }
                    self.Keep(sAssetBundle, action && action(sprites), false);
                });
}

void ResHelper::AsyncLoadAudio(const std::string& assetName, bool isWAV, AcceptObject action) {
    ResourceManager* manager = Manager();
    if (!manager) return;
    core::Ref<ResHelper> self(this);
    manager->LoadFile(assetName, isWAV ? ResourceType::AudioClipWAV : ResourceType::AudioClipOGG, nullptr,
                      [self, assetName, action](engine::EngineObject* clip) {
                          // The action also runs for a failed load, with null. Its verdict is then
                          // ignored, because there is no reference to count or release.
                          bool accepted = action && action(clip);
                          if (clip) self->Keep(assetName, accepted, true);
                      });
}

void ResHelper::AsyncLoadTexture(const std::string& sAssetBundle, const std::string& assetName,
                                 AcceptObject action) {
    ResourceManager* manager = Manager();
    if (!manager) return;
    core::Ref<ResHelper> self(this);
    manager->LoadBundleAssets(sAssetBundle, std::vector<std::string>{assetName}, engine::AssetKind::Texture,
                              nullptr, [self, sAssetBundle, action](const Assets* assets) {
                                  if (!assets) {
                                      // The bundle did not load, so the verdict is dropped and
                                      // Keep is not called. The null further down is different:
                                      // there the bundle is loaded and only the asset is missing,
                                      // so Keep must still settle the reference.
                                      if (action) action(nullptr);
                                      return;
                                  }
                                  engine::EngineObject* texture =
                                      assets->empty() ? nullptr : assets->front().get();
                                  self->Keep(sAssetBundle, action && action(texture), true);
                              });
}

// Gives back one accepted load. A name without a count is ignored, so an owner cannot release here
// what it does not hold. With a count of 2 the first call leaves 1 and the second removes the
// entry.
void ResHelper::UnloadPrefab(const std::string& sAssetBundle, bool isThorough) {
    auto it = resRef.find(sAssetBundle);
    if (it == resRef.end()) return;
    if (ResourceManager* manager = Manager()) manager->UnloadAssetBundle(sAssetBundle, isThorough);
    if (it->second > 1) {
        --it->second;
    } else {
        resRef.erase(it);
    }
}

void ResHelper::UnloadAssetBundle(const std::string& sAssetBundle, bool isThorough) {
    // Every counted reference goes, not only one.
    auto it = resRef.find(sAssetBundle);
    // A count of 3 is released as 3 in a single call. Unlike in UnloadPrefab, a name that is not
    // in the map is still released once.
    int32_t count = it == resRef.end() ? 1 : std::max(1, it->second);
    if (ResourceManager* manager = Manager())
        manager->UnloadAssetBundleByRefCount(sAssetBundle, isThorough, count);
    if (it != resRef.end()) resRef.erase(it);
}

// Makes one thorough unload call per counted load: counts of 2 and 1 give three calls. The counts
// are dropped even when there is no manager left to call.
void ResHelper::ClearCache() {
    ResourceManager* manager = Manager();
    for (const auto& [name, count] : resRef) {
        for (int32_t i = 0; manager && i < count; ++i) manager->UnloadAssetBundle(name, true);
    }
    resRef.clear();
}

}  // namespace tarvix::resources
