/*
 * Holds the shared stepping of disk operations and their byte reporting. Each Update asks the
 * derived class whether its request has ended, and on the first yes runs FinishDownload once and
 * marks the operation done. OnRelease clears that mark, so a reused operation must be released
 * before it is started again.
 */
#include "resources/operations/BaseLoadOperation.hpp"

#include <cmath>

#include "platform/core/Type.hpp"
#include "resources/download/DownloadNotify.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(BaseLoadOperation, "Tarvix.BaseLoadOperation", core::IEnumerator)
TARVIX_DEFINE_TYPE(BaseDiskLoadOperation, "Tarvix.BaseDiskLoadOperation", BaseLoadOperation)
TARVIX_DEFINE_TYPE(BaseLoadAssetOperation, "Tarvix.BaseLoadAssetOperation", BaseLoadOperation)

LoadedAssetBundle* BaseLoadOperation::GetLoadedAssetBundle() const {
    return LoadedResource && LoadedResource->GetType().Is(LoadedAssetBundle::StaticType())
               ? static_cast<LoadedAssetBundle*>(LoadedResource.get())
               : nullptr;
}

bool BaseDiskLoadOperation::Update() {
    if (done) return false;
    if (!downloadIsDone()) return true;
    // The mark is set only after this returns, so an exception from it would leave the operation
    // unfinished and still to be stepped.
    FinishDownload();
    done = true;
    return false;
}

void BaseDiskLoadOperation::OnRelease() {
    BaseLoadOperation::OnRelease();
    error.clear();
    done = false;
}

// Only whole bytes count: going from 0.25 to 0.5 of 1000 bytes adds 250. A step below one byte
// leaves lastProgress alone, so small advances add up until they are worth reporting.
void ReportProgress(DownloadNotify* notify, float progress, float& lastProgress, uint64_t totalSize) {
    if (!notify) return;
    auto step = static_cast<int64_t>(std::floor(double(progress - lastProgress) * double(totalSize)));
    if (step <= 0) return;
    lastProgress = progress;
    notify->AddDownloadBytes(step);
}

}  // namespace tarvix::resources
