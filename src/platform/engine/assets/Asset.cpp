#include "platform/engine/assets/Asset.hpp"

#include <vector>

#include "platform/engine/AsyncOperation.hpp"

namespace tarvix::engine {
namespace {

struct AssetState {
    std::vector<core::Ref<Asset>> live;                 // the engine's reference to each live asset
    std::vector<core::Ref<AsyncOperation>> unusedRuns;  // pending UnloadUnused requests
};

AssetState& State() {
    static auto* state = new AssetState();  // immortal: assets may outlive static teardown
    return *state;
}

}  // namespace

Asset::Asset(std::string name) : EngineObject(std::move(name)) {
    State().live.emplace_back(this);  // the engine's reference, dropped by Unload
}

void Asset::Unload() {
    if (IsDestroyed()) return;
    core::Ref<Asset> keepAlive(this);
    ReleaseData();
    MarkDestroyed();
    std::erase(State().live, keepAlive);
}

core::Ref<AsyncOperation> Asset::UnloadUnused() {
    core::Ref<AsyncOperation> operation = core::MakeRef<AsyncOperation>();
    State().unusedRuns.push_back(operation);
    return operation;
}

int32_t Asset::LiveCount() { return static_cast<int32_t>(State().live.size()); }

void Asset::StepUnloads() {
    AssetState& state = State();
    if (state.unusedRuns.empty()) return;
    std::vector<core::Ref<AsyncOperation>> runs;
    runs.swap(state.unusedRuns);
    // Freeing one asset (a material) can leave another (its texture) unused: repeat until stable.
    bool freed = true;
    while (freed) {
        freed = false;
        std::vector<core::Ref<Asset>> live = state.live;
        for (const core::Ref<Asset>& asset : live) {
            // Held by the live list and by the copy just made: nothing else.
            if (asset->RefCount() == 2) {
                asset->Unload();
                freed = true;
            }
        }
    }
    for (const core::Ref<AsyncOperation>& run : runs) run->Complete();
}

void Asset::UnloadAll() {
    AssetState& state = State();
    state.unusedRuns.clear();
    std::vector<core::Ref<Asset>> live;
    live.swap(state.live);
    for (const core::Ref<Asset>& asset : live) asset->Unload();
}

}  // namespace tarvix::engine
