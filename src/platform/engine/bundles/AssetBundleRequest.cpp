/*
 * Opening a bundle runs in two steps: a worker thread reads and parses the file into an Outcome,
 * then Poll builds the AssetBundle from it or logs the error. An asset-load request is given its
 * finished assets at construction, so its Poll only marks it complete.
 */
#include "platform/engine/bundles/AssetBundleRequest.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "platform/engine/bundles/BundleFile.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AssetBundleCreateRequest, "Engine.AssetBundleCreateRequest", AsyncOperation)

TARVIX_DEFINE_ENGINE_TYPE(AssetBundleRequest, "Engine.AssetBundleRequest", AsyncOperation)

AssetBundleCreateRequest::AssetBundleCreateRequest(std::filesystem::path path) : m_path(std::move(path)) {
    m_work = std::async(std::launch::async, [path = m_path] {
        Outcome outcome;
        outcome.contents = detail::ReadBundleFile(path, outcome.error);
        return outcome;
    });
}

// The worker only reads its own copy of the path; waiting here keeps it from outliving the request.
AssetBundleCreateRequest::~AssetBundleCreateRequest() {
    if (m_work.valid()) m_work.wait();
}

bool AssetBundleCreateRequest::Poll() {
    if (IsDone()) return true;
    // A zero wait asks whether the worker has finished without holding up the frame.
    if (m_work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() empties the future, so it may run only once: IsDone answers later polls, and the
    // destructor's valid() check then skips the wait.
    Outcome outcome = m_work.get();
    if (outcome.contents) {
        m_bundle =
            core::Ref<AssetBundle>(new AssetBundle(m_path.filename().string(), std::move(*outcome.contents)));
    } else {
        m_error = outcome.error;
        EngineLog::LogError("AssetBundle: " + m_error);
    }
    Complete();
    return true;
}

AssetBundleRequest::AssetBundleRequest(std::vector<core::Ref<EngineObject>> assets)
    : m_assets(std::move(assets)) {}

bool AssetBundleRequest::Poll() {
    Complete();
    return true;
}

EngineObject* AssetBundleRequest::asset() const {
    return m_assets.empty() ? nullptr : m_assets.front().get();
}

}  // namespace tarvix::engine
