// BootPorts: what the boot uses of the layers above the shell (resources and tables, the server
// connection), each filled by its own layer at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::shell {

// A received/total byte counter pair shared by a group of loads.
class IBootCounter {
public:
    virtual ~IBootCounter() = default;
    // Both read atomically; the received bytes change on the download threads.
    virtual int64_t BytesReceived() const = 0;
    virtual int64_t TotalBytes() const = 0;
};

// The wait for the start-up resource set.
class IStartupSet {
public:
    virtual ~IStartupSet() = default;
    virtual bool IsDone() = 0;
    virtual bool HasError() const = 0;
};

// The resource loader, the download scheduler, the resource manager and the table cache.
class IBootResources {
public:
    using ErrorCallBack = std::function<void(const std::string& md5Name)>;

    virtual ~IBootResources() = default;

    virtual void SetDevelopmentAssetBundleServer() = 0;
    virtual void SetSourceAssetBundleURL(const std::string& address) = 0;
    virtual std::string VersionInfoName() const = 0;
    virtual void SetVersionInfoName(const std::string& name) = 0;
    virtual void SetUseCacheVersion(bool on) = 0;
    // A waitable routine: initialises the loader and loads the manifest.
    virtual core::Ref<core::IEnumerator> Initialize() = 0;
    virtual void SetCheckCRC(bool on) = 0;
    virtual bool IsVersionLoaded() = 0;
    // A waitable routine loading the manifest again.
    virtual core::Ref<core::IEnumerator> LoadVersionInfo() = 0;
    // Installs (or, with an empty function, removes) the download-failure callback.
    virtual void SetErrorCallBack(ErrorCallBack callback) = 0;
    virtual std::shared_ptr<IBootCounter> NewCounter() = 0;
    // True when anything was queued; the counter's total grows by the bytes to download.
    virtual bool PreloadResource(const std::string& resName, IBootCounter& counter) = 0;
    virtual bool PreloadResourceMD5(const std::string& md5Name, IBootCounter& counter) = 0;
    virtual void SetWatiForPlayerSure(bool paused) = 0;  // name kept for compatibility
    virtual std::shared_ptr<IStartupSet> LoadAllDeps(IBootCounter& counter) = 0;
    virtual int32_t PreloadSetCount() = 0;
    virtual void Destory() = 0;  // name kept for compatibility
    virtual int32_t MaxPreLoadingCount() = 0;
    virtual void SetMaxPreLoadingCount(int32_t count) = 0;
    virtual std::string PlatformName() = 0;

    // The manager "ResourceManager": its development switch and its background preload.
    virtual void SetSimulateAssetBundle(bool on) = 0;
    virtual void ResetBackgroundLoad() = 0;
    virtual void SetStartLoad(bool on) = 0;

    // A per-owner bundle counter from the shared pool, and its return.
    virtual core::Ref<core::Object> TakeResHelper() = 0;
    virtual void PutResHelper(const core::Ref<core::Object>& helper) = 0;

    // Tables: the empty start hook, the frame-stepped provider load, and one column of a package
    // table read uncached with a full fetch (none when the table is missing).
    virtual void InitStaticInfo() = 0;
    virtual core::Ref<core::IEnumerator> InitTables() = 0;
    virtual std::optional<std::vector<std::string>> TableColumn(const std::string& table,
                                                                const std::string& column) = 0;
};

// The server connection.
class IBootNet {
public:
    virtual ~IBootNet() = default;
    virtual void SetDispatchLimits(int32_t maxProcessTime, int32_t maxActorCount, int32_t maxPacketCount) = 0;
    // The network manager's shutdown hook, when it exists.
    virtual void Unload() = 0;
};

// The twin rich-text component's process-wide set-up, made when the resources are ready.
class IBootRichText {
public:
    // An inline asset by its key ("bundle,name,...") and the type asked for; null when none.
    using AssetLookup =
        std::function<core::Ref<core::Object>(const std::string& assetPath, const core::Type* type)>;

    virtual ~IBootRichText() = default;
    virtual void Init() = 0;
    virtual void SetEditorMode(bool on) = 0;
    virtual void SetAssetDelegate(AssetLookup lookup) = 0;
};

// Where the boot finds the ports; null until their layer installs them. Main thread only.
class BootPorts {
public:
    BootPorts() = delete;

    static void InstallResources(std::shared_ptr<IBootResources> port);
    static void InstallNet(std::shared_ptr<IBootNet> port);
    static void InstallRichText(std::shared_ptr<IBootRichText> port);
    static IBootResources* Resources();
    static IBootNet* Net();
    static IBootRichText* RichText();
};

}  // namespace tarvix::shell
