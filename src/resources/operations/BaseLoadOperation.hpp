// BaseLoadOperation: a piece of loading work stepped once per frame by the loader, and waitable
// by routines (MoveNext answers whether it still runs).
#pragma once

#include <string>

#include "platform/core/Enumerable.hpp"
#include "resources/loader/LoadedResource.hpp"

namespace tarvix::resources {

class BaseLoadOperation : public core::IEnumerator {
    TARVIX_OBJECT(BaseLoadOperation)

public:
    bool MoveNext() override { return !IsDone(); }
    core::Var Current() const override { return {}; }
    virtual void Reset() {}
    virtual void OnInit(const std::string& name) {
        Name = name;
        IsReleased = false;
    }
    virtual void OnRelease() {
        Name.clear();
        LoadedResource = core::Ref<BaseLoadedResource>();
        IsReleased = true;
    }
    // True while the operation still needs stepping.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;

    // The result when it is a bundle, else null.
    LoadedAssetBundle* GetLoadedAssetBundle() const;

    core::Ref<BaseLoadedResource> LoadedResource;  // the produced resource, null until produced
    bool IsReleased = false;                       // released to its owner's pool
    std::string Name;                              // the MD5 name it is about
};

// Waits for one engine request, then turns it into a resource or an error.
class BaseDiskLoadOperation : public BaseLoadOperation {
    TARVIX_OBJECT(BaseDiskLoadOperation)

public:
    bool Update() override;
    bool IsDone() override { return done; }
    void OnRelease() override;
    virtual bool downloadIsDone() = 0;
    virtual void FinishDownload() = 0;

    bool done = false;  // FinishDownload has run
    std::string error;  // the failure, empty when none
};

// The type LoadAssetAsync returns.
class BaseLoadAssetOperation : public BaseLoadOperation {
    TARVIX_OBJECT(BaseLoadAssetOperation)
};

// Adds the progress step since the last report to the counter: a = (p - last) * total.
class DownloadNotify;
void ReportProgress(DownloadNotify* notify, float progress, float& lastProgress, uint64_t totalSize);

}  // namespace tarvix::resources
