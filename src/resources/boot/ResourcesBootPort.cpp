// ResourcesBootPort: thin forwards to the loader, the scheduler, the resource manager and the tables.
#include "resources/boot/ResourcesBootPort.hpp"

#include "resources/download/Download.hpp"
#include "resources/download/DownloadNotify.hpp"
#include "resources/loader/GameDefines.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/operations/WaitOperations.hpp"
#include "resources/scripts/ResHelper.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "resources/tables/DataManager.hpp"
#include "shell/boot/BootPorts.hpp"

namespace tarvix::resources {

namespace {

using RLM = ResourceLoaderManager;

// Gives the boot a single object for driving resource loading; the port has no fields, so whatever
// it sets lives in the classes it forwards to. Downloads are watched through a counter: the boot
// asks for one, passes it to the preload calls, and reads its byte totals from the notify object
// the loader was given. Loading the dependencies answers with a wrapper that the boot polls for
// completion and for an error. Calls that need the current resource manager look it up each time
// and do nothing while there is none.
class Counter final : public shell::IBootCounter {
public:
    int64_t BytesReceived() const override { return notify->BytesReceived(); }
    int64_t TotalBytes() const override { return notify->TotalBytes(); }

    // Created together with the counter, so the byte totals can be read before a preload has been
    // started.
    core::Ref<DownloadNotify> notify = core::MakeRef<DownloadNotify>();
};

// The cast is unchecked: the counter must be one that NewCounter made. Another implementation of
// the interface would compile here and be undefined behaviour at run time.
const core::Ref<DownloadNotify>& notifyOf(shell::IBootCounter& counter) {
    return static_cast<Counter&>(counter).notify;
}

class StartupSet final : public shell::IStartupSet {
public:
    explicit StartupSet(core::Ref<LoadMainDepsOperation> operation) : m_operation(std::move(operation)) {}
    // A null operation counts as finished and without error, so a boot loop waiting on IsDone ends
    // at once instead of hanging when there is nothing to wait for.
    bool IsDone() override { return !m_operation || m_operation->IsDone(); }
    bool HasError() const override { return m_operation && m_operation->HasError(); }

private:
    core::Ref<LoadMainDepsOperation> m_operation;
};

class Port final : public shell::IBootResources {
public:
    void SetDevelopmentAssetBundleServer() override { RLM::SetDevelopmentAssetBundleServer(); }
    void SetSourceAssetBundleURL(const std::string& address) override {
        RLM::SetSourceAssetBundleURL(address);
    }
    std::string VersionInfoName() const override { return RLM::VersionInfoName; }
    void SetVersionInfoName(const std::string& name) override { RLM::VersionInfoName = name; }
    void SetUseCacheVersion(bool on) override { RLM::bUseCacheVersion = on; }
    core::Ref<core::IEnumerator> Initialize() override { return RLM::Initialize(); }
    void SetCheckCRC(bool on) override { RLM::SetCheckCRC(on); }
    bool IsVersionLoaded() override { return RLM::IsVersionLoaded(); }
    core::Ref<core::IEnumerator> LoadVersionInfo() override { return RLM::LoadVersionInfo(); }
    void SetErrorCallBack(ErrorCallBack callback) override { RLM::ErrorCallBack = std::move(callback); }
    std::shared_ptr<shell::IBootCounter> NewCounter() override { return std::make_shared<Counter>(); }
    bool PreloadResource(const std::string& resName, shell::IBootCounter& counter) override {
        return RLM::PreloadResource(resName, notifyOf(counter));
    }
    bool PreloadResourceMD5(const std::string& md5Name, shell::IBootCounter& counter) override {
        return RLM::PreloadResourceMD5(md5Name, nullptr, notifyOf(counter));
    }
    void SetWatiForPlayerSure(bool paused) override { RLM::SetWatiForPlayerSure(paused); }
    std::shared_ptr<shell::IStartupSet> LoadAllDeps(shell::IBootCounter& counter) override {
        return std::make_shared<StartupSet>(RLM::LoadAllDeps(notifyOf(counter)));
    }
    int32_t PreloadSetCount() override { return RLM::PreloadSetCount(); }
    void Destory() override { RLM::Destory(); }
    int32_t MaxPreLoadingCount() override { return Download::instance()->maxPreLoadingCount; }
    void SetMaxPreLoadingCount(int32_t count) override { Download::instance()->maxPreLoadingCount = count; }
    std::string PlatformName() override { return GameDefines::GetPlatformName(); }

    void SetSimulateAssetBundle(bool on) override {
        // The value is not remembered here: a flag set before a manager exists is dropped, and has
        // to be set again once there is one.
        if (ResourceManager* manager = CurrentResourceManager()) manager->SimulateAssetBundle = on;
    }
    void ResetBackgroundLoad() override {
        if (ResourceManager* manager = CurrentResourceManager()) manager->Reset();
    }
    void SetStartLoad(bool on) override {
        if (ResourceManager* manager = CurrentResourceManager()) manager->SetStartLoad(on);
    }

    core::Ref<core::Object> TakeResHelper() override { return ResHelper::Get(); }
    void PutResHelper(const core::Ref<core::Object>& helper) override {
        // A null reference or an object of another type fails the cast and is ignored, so only a
        // real ResHelper reaches Put.
        if (auto* resHelper = dynamic_cast<ResHelper*>(helper.get()))
            ResHelper::Put(core::Ref<ResHelper>(resHelper));
    }

    void InitStaticInfo() override { DataManager::InitStaticInfo(); }
    core::Ref<core::IEnumerator> InitTables() override { return DataManager::Init(); }
    std::optional<std::vector<std::string>> TableColumn(const std::string& table,
                                                        const std::string& column) override {
        core::Ref<CSVDocument> document = DataManager::GetCSVLoader(table, false, true);
        // No value means the table itself could not be had; a table without the requested column
        // gives an empty list instead, so callers can tell the two apart. Otherwise the list has
        // one string per row, in row order.
        if (!document) return std::nullopt;
        std::vector<std::string> values;
        core::Ref<CSVDocument::Column> found = document->GetColumn(column);
        if (!found) return values;
        for (int32_t row = 0; row < document->RowCount(); ++row) values.push_back(found->GetString(row));
        return values;
    }
};

}  // namespace

void RegisterBootPort() {
    // The first port installed stays, whoever installed it, so a repeated call does not swap the
    // object under a boot that already uses it.
    if (!shell::BootPorts::Resources()) shell::BootPorts::InstallResources(std::make_shared<Port>());
}

}  // namespace tarvix::resources
