/*
 * Opens parsed bundles and turns their entries into engine objects on demand. The loaders parse
 * first and construct a bundle only on success; construction also registers the bundle's scenes.
 * Asset lookups find an entry by name or kind and go through LoadEntry, which keeps each object in
 * m_loaded so that later calls share it. Unload drops the contents, and a null m_contents then
 * makes lookups and listings come back empty.
 */
#include "platform/engine/bundles/AssetBundle.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/assets/Asset.hpp"
#include "platform/engine/bundles/AssetBundleRequest.hpp"
#include "platform/engine/bundles/AssetDecoding.hpp"
#include "platform/engine/bundles/BundleFile.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

namespace {

// Holds plain pointers that keep no bundle alive, so a bundle must leave the set on Unload or, at
// the latest, in its destructor.
std::unordered_set<AssetBundle*>& OpenBundles() {
    static std::unordered_set<AssetBundle*> open;
    return open;
}

std::string AsText(std::span<const uint8_t> data) { return std::string(data.begin(), data.end()); }

// Scenes do not match even when the caller asks for that kind, as they are built through
// SceneManager. Without a kind, every other entry matches.
bool Matches(const BundleEntry& entry, std::optional<AssetKind> kind) {
    return entry.kind != AssetKind::Scene && (!kind || entry.kind == *kind);
}

}  // namespace

TARVIX_DEFINE_ENGINE_TYPE(AssetBundle, "Engine.AssetBundle", EngineObject)

AssetBundle::AssetBundle(std::string name, BundleContents contents)
    : EngineObject(std::move(name)), m_contents(std::make_shared<const BundleContents>(std::move(contents))) {
    // One slot for each entry under the same index; LoadEntry relies on this and does no bounds
    // check.
    m_loaded.resize(m_contents->entries.size());
    OpenBundles().insert(this);
    RegisterScenes();
}

// Covers a bundle dropped without Unload; after Unload the erase finds nothing and does no harm.
AssetBundle::~AssetBundle() { OpenBundles().erase(this); }

bool AssetBundle::IsValidFile(const std::filesystem::path& path, std::string* error) {
    std::string reason;
    // Only reads the file: no bundle is constructed, so no scene is registered.
    bool valid = detail::ReadBundleFile(path, reason).has_value();
    if (error) *error = reason;
    return valid;
}

core::Ref<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<BundleContents> contents = detail::ReadBundleFile(path, error);
    if (!contents) {
        // A bad file is logged and reported as a null reference, so callers must test the result.
        EngineLog::LogError("AssetBundle: " + error);
        return {};
    }
    return core::Ref<AssetBundle>(new AssetBundle(path.filename().string(), std::move(*contents)));
}

core::Ref<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string name) {
    std::string error;
    std::optional<BundleContents> contents = ParseBundle(std::move(bytes), &error);
    if (!contents) {
        EngineLog::LogError("AssetBundle: " + name + ": " + error);
        return {};
    }
    return core::Ref<AssetBundle>(new AssetBundle(std::move(name), std::move(*contents)));
}

core::Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path) {
    return core::Ref<AssetBundleCreateRequest>(new AssetBundleCreateRequest(path));
}

// Callers must have checked m_contents and pass an index within its entries.
core::Ref<EngineObject> AssetBundle::LoadEntry(size_t index) {
    // A null slot means not loaded yet, so an entry whose decoding gave null is tried, and its
    // error logged, again on the next call.
    if (m_loaded[index]) return m_loaded[index];
    const BundleEntry& entry = m_contents->entries[index];
    // A sub-asset is made from its parent (a sprite from its texture), so the parent loads first.
    core::Ref<EngineObject> parent;
    // The parent gets its own slot, so two sprites cut from one texture share that texture object.
    // If the parent gives null, the decoder is passed null.
    if (entry.parent != BundleEntry::kNoParent) parent = LoadEntry(entry.parent);
    std::string error;
    core::Ref<EngineObject> object =
        detail::DecodeAsset(entry, m_contents->Data(entry), parent.get(), Name(), error);
    if (!error.empty()) EngineLog::LogError("AssetBundle: " + error);
    // The slot's reference keeps the object for this bundle until Unload.
    m_loaded[index] = object;
    return object;
}

core::Ref<EngineObject> AssetBundle::LoadAsset(std::string_view name, std::optional<AssetKind> kind) {
    if (!m_contents) return {};
    for (size_t i = 0; i < m_contents->entries.size(); ++i) {
        const BundleEntry& entry = m_contents->entries[i];
        // The first match in entry order decides, even if it loads as null. With a kind given, an
        // earlier entry of the same name but another kind is skipped.
        if (entry.name == name && Matches(entry, kind)) return LoadEntry(i);
    }
    return {};
}

std::vector<core::Ref<EngineObject>> AssetBundle::LoadAllAssets(std::optional<AssetKind> kind) {
    std::vector<core::Ref<EngineObject>> result;
    if (!m_contents) return result;
    for (size_t i = 0; i < m_contents->entries.size(); ++i) {
        if (!Matches(m_contents->entries[i], kind)) continue;
        // Entries that load as null are left out, so the result can be shorter than the number of
        // matches.
        if (core::Ref<EngineObject> object = LoadEntry(i)) result.push_back(object);
    }
    return result;
}

std::vector<core::Ref<EngineObject>> AssetBundle::LoadAssetWithSubAssets(std::string_view name,
                                                                         std::optional<AssetKind> kind) {
    std::vector<core::Ref<EngineObject>> result;
    if (!m_contents) return result;
    const auto& entries = m_contents->entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != name || !Matches(entries[i], kind)) continue;
        if (core::Ref<EngineObject> main = LoadEntry(i)) result.push_back(main);
        // Takes only direct children stored after the main entry: with the main asset at 2, later
        // entries whose parent is 2. The kind filter applies to the main asset, not to these.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[j].parent != i) continue;
            if (core::Ref<EngineObject> sub = LoadEntry(j)) result.push_back(sub);
        }
        break;
    }
    return result;
}

core::Ref<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name,
                                                          std::optional<AssetKind> kind) {
    std::vector<core::Ref<EngineObject>> assets;
    // The load runs here, before the request exists; a missing asset gives a request with an empty
    // list.
    if (core::Ref<EngineObject> asset = LoadAsset(name, kind)) assets.push_back(asset);
    return core::Ref<AssetBundleRequest>(new AssetBundleRequest(std::move(assets)));
}

core::Ref<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(std::optional<AssetKind> kind) {
    return core::Ref<AssetBundleRequest>(new AssetBundleRequest(LoadAllAssets(kind)));
}

core::Ref<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name,
                                                                       std::optional<AssetKind> kind) {
    return core::Ref<AssetBundleRequest>(new AssetBundleRequest(LoadAssetWithSubAssets(name, kind)));
}

// Scenes count here, unlike in LoadAsset, so true does not promise that LoadAsset finds something.
bool AssetBundle::Contains(std::string_view name) const {
    if (!m_contents) return false;
    return std::any_of(m_contents->entries.begin(), m_contents->entries.end(),
                       [&](const BundleEntry& entry) { return entry.name == name; });
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!m_contents) return names;
    for (const BundleEntry& entry : m_contents->entries) {
        if (entry.kind != AssetKind::Scene) names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    if (!m_contents) return names;
    for (const BundleEntry& entry : m_contents->entries) {
        if (entry.kind == AssetKind::Scene) names.push_back(entry.name);
    }
    return names;
}

void AssetBundle::RegisterScenes() {
    for (const BundleEntry& entry : m_contents->entries) {
        if (entry.kind != AssetKind::Scene) continue;
        // The scene keeps the bundle's data it needs, so it can be built after the bundle is unloaded.
        std::string text = AsText(m_contents->Data(entry));
        // For a bundle named "level" and an entry "Main" this gives "level/Main", while the scene
        // itself is registered as "Main" alone.
        std::string fileName = Name() + "/" + entry.name;
        // The callback owns its two strings and does not capture the bundle, whose contents may be
        // gone when it runs.
        SceneManager::RegisterScene(entry.name, [text = std::move(text), fileName = std::move(fileName)] {
            // An entry without data is still a registered scene, but it builds no objects.
            if (text.empty()) return;
            ObjectTemplate::Parse(text, fileName)->Create();
        });
    }
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Makes a second Unload do nothing.
    if (!m_contents) return;
    if (unloadAllLoadedObjects) {
        for (core::Ref<EngineObject>& object : m_loaded) {
            // Assets are unloaded through their own method and other objects are destroyed. The
            // cast of an empty slot gives null, so the second test is needed to skip it.
            if (auto* asset = dynamic_cast<Asset*>(object.get())) {
                asset->Unload();
            } else if (object) {
                EngineObject::DestroyImmediate(object.get());
            }
        }
    }
    // Gives up the bundle's references in both modes; without unloadAllLoadedObjects, objects that
    // are referenced elsewhere live on.
    m_loaded.clear();
    // The null pointer is the closed state that the other methods test for.
    m_contents.reset();
    OpenBundles().erase(this);
}

std::vector<core::Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<core::Ref<AssetBundle>> bundles;
    // Each plain pointer becomes a counted reference, so the listed bundles stay alive while the
    // caller holds the result. The set is unordered, so the order means nothing.
    for (AssetBundle* bundle : OpenBundles()) bundles.emplace_back(bundle);
    return bundles;
}

}  // namespace tarvix::engine
