/*
 * Steps three kinds of disk work: opening a bundle, reading a file into an engine object, and
 * copying a packaged file into the cache. OnInit hands over a request, Update reports its progress
 * and then lets the base class test for the end, and FinishDownload turns the ended request into
 * LoadedResource or an error text. The copy differs: it runs its own state machine, with the write
 * on another thread, and is done once that reaches Finish or Error. OnRelease drops the requests
 * and counters before an operation is used again.
 */
#include "resources/operations/DiskLoadOperations.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Exception.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/assets/AudioClip.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(LoadABFromDiskOperation, "Tarvix.LoadABFromDiskOperation", BaseDiskLoadOperation)
TARVIX_DEFINE_TYPE(LoadResFromDiskOperation, "Tarvix.LoadResFromDiskOperation", BaseDiskLoadOperation)
TARVIX_DEFINE_TYPE(LoadResFromReadOnlyDiskOperation, "Tarvix.LoadResFromReadOnlyDiskOperation",
                   BaseDiskLoadOperation)

namespace {

template <class T>
void RequireRequest(const core::Ref<T>& request) {
    if (!request)
        throw core::Exception(core::ExceptionKind::Argument,
                              "Value cannot be null.\nParameter name: request");
}

// Writes the whole copy beside its target and renames it into place; empty text on success.
std::string WriteCopy(const std::string& path, const std::vector<uint8_t>& data) {
    namespace fs = std::filesystem;
    // The temporary file lies in the target's directory, so the rename need not cross file systems
    // and the target's name never shows a half-written file.
    std::string temp = path + ".part-copy";
    {
        // The inner block closes the stream before the rename; some platforms refuse to rename a
        // file that is still open.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Flushing pushes buffered bytes out now, so that a full disk, for instance, shows in the
        // stream state tested next.
        file.flush();
        if (!file) {
            std::error_code ec;
            fs::remove(temp, ec);
            return "Cannot write " + path;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "Cannot write " + path + ": " + ec.message();
    }
    return {};
}

// Returns null for a type without a case here, which the caller reports as an invalid asset type.
// Exceptions from the decoders pass through to the caller.
core::Ref<engine::EngineObject> MakeCustomObject(const std::string& name, ResourceType type,
                                                 const std::vector<uint8_t>& data) {
    switch (type) {
        case ResourceType::Bytes:
        case ResourceType::Text:
            return core::Ref<engine::EngineObject>(
                new engine::TextAsset(name, std::string(data.begin(), data.end())));
        case ResourceType::AudioClipOGG:
            return engine::AudioClip::FromOggVorbis(data, name);
        case ResourceType::AudioClipWAV:
            return engine::AudioClip::FromWav(data, name);
        case ResourceType::Texture:
            return engine::Texture2D::Decode(data, name);
        default:
            return {};
    }
}

}  // namespace

void LoadABFromDiskOperation::OnInit(const std::string& assetBundleName,
                                     core::Ref<engine::AssetBundleCreateRequest> request,
                                     core::Ref<DownloadNotify> notify, uint64_t totalSize) {
    // Checked before any member changes, so a null request leaves the operation as it was.
    RequireRequest(request);
    BaseLoadOperation::OnInit(assetBundleName);
    m_Request = std::move(request);
    m_Notify = std::move(notify);
    m_TotalSize = totalSize;
    m_lastProgress = 0;
}

// Polls before reading the progress, so the report reflects the request's state in this step.
bool LoadABFromDiskOperation::Update() {
    if (m_Request) {
        m_Request->Poll();
        ReportProgress(m_Notify.get(), m_Request->Progress(), m_lastProgress, m_TotalSize);
    }
    return BaseDiskLoadOperation::Update();
}

// A missing request counts as ended; FinishDownload then sets the error, so the operation does not
// run forever.
bool LoadABFromDiskOperation::downloadIsDone() { return !m_Request || m_Request->Poll(); }

void LoadABFromDiskOperation::FinishDownload() {
    // The open may have ended after this step's report: the rest is reported now.
    if (m_Request) ReportProgress(m_Notify.get(), m_Request->Progress(), m_lastProgress, m_TotalSize);
    if (m_Request && m_Request->assetBundle()) {
        LoadedResource =
            core::MakeRef<LoadedAssetBundle>(Name, core::Ref<engine::AssetBundle>(m_Request->assetBundle()));
    } else {
        error = Name + " is not a valid asset bundle.";
    }
    // Dropped on success and failure alike. LoadedResource was given its own reference to the
    // bundle above, so it does not depend on the request.
    m_Request = core::Ref<engine::AssetBundleCreateRequest>();
}

void LoadABFromDiskOperation::OnRelease() {
    BaseDiskLoadOperation::OnRelease();
    m_Request = core::Ref<engine::AssetBundleCreateRequest>();
    m_Notify = core::Ref<DownloadNotify>();
    m_TotalSize = 0;
    m_lastProgress = 0;
}

void LoadResFromDiskOperation::OnInit(const std::string& md5Name, ResourceType resType,
                                      core::Ref<FileReadRequest> request, core::Ref<DownloadNotify> notify,
                                      uint64_t totalSize) {
    RequireRequest(request);
    BaseLoadOperation::OnInit(md5Name);
    m_ResType = resType;
    m_Request = std::move(request);
    m_Notify = std::move(notify);
    m_TotalSize = totalSize;
    m_lastProgress = 0;
}

bool LoadResFromDiskOperation::Update() {
    if (m_Request) ReportProgress(m_Notify.get(), m_Request->Progress(), m_lastProgress, m_TotalSize);
    return BaseDiskLoadOperation::Update();
}

bool LoadResFromDiskOperation::downloadIsDone() { return !m_Request || m_Request->IsDone(); }

// Every path ends with either a resource or an error text, and lets go of the request. A read
// error is passed on as it is, while decoding problems are prefixed with the name.
void LoadResFromDiskOperation::FinishDownload() {
    if (!m_Request) {
        error = "Empty Request";
        return;
    }
    // Reports what came in since Update's own report, as the read may have ended between the two.
    ReportProgress(m_Notify.get(), m_Request->Progress(), m_lastProgress, m_TotalSize);
    error = m_Request->Error();
    if (error.empty()) {
        core::Ref<engine::EngineObject> object;
        // The exception becomes an error text here. If it escaped, the base class would not mark
        // the operation done and the next step would try the decoding again.
        try {
            object = MakeCustomObject(Name, m_ResType, m_Request->Data());
        } catch (const core::Exception& e) {
            error = Name + " : " + e.Message();
            m_Request = core::Ref<FileReadRequest>();
            return;
        }
        if (object) {
            LoadedResource = core::MakeRef<LoadedCustomResource>(Name, object, m_ResType);
        } else {
            error = Name + " : " + std::string(ResourceTypeName(m_ResType)) + " is not a valid asset type.";
        }
    }
    m_Request = core::Ref<FileReadRequest>();
}

void LoadResFromDiskOperation::OnRelease() {
    BaseDiskLoadOperation::OnRelease();
    m_Request = core::Ref<FileReadRequest>();
    m_Notify = core::Ref<DownloadNotify>();
    m_TotalSize = 0;
    m_lastProgress = 0;
}

// Does not touch m_recordCleared. Whoever needs the copy to wait must set it before the step that
// sees the read end, because the write task takes its copy of the future there.
void LoadResFromReadOnlyDiskOperation::OnInit(const std::string& md5Name, ResourceType type,
                                              core::Ref<FileReadRequest> request,
                                              core::Ref<DownloadNotify> notify, uint64_t totalSize,
                                              std::string cacheDirectory) {
    RequireRequest(request);
    BaseLoadOperation::OnInit(md5Name);
    m_ResType = type;
    m_Request = std::move(request);
    m_Notify = std::move(notify);
    m_TotalSize = totalSize;
    m_DownloadedSize = 0;
    m_State = State::Downloading;
    m_cacheDirectory = std::move(cacheDirectory);
}

// Waits for a pending write, so no copy is still being written once the operation is gone.
LoadResFromReadOnlyDiskOperation::~LoadResFromReadOnlyDiskOperation() {
    if (m_AsyncResult.valid()) m_AsyncResult.wait();
}

// The two tests run in sequence, not as alternatives: a step that starts the write also looks at
// it at once. The base class then sees Finish or Error in the same step.
bool LoadResFromReadOnlyDiskOperation::Update() {
    if (m_State == State::Downloading) StepDownloading();
    if (m_State == State::Saving) StepSaving();
    return BaseDiskLoadOperation::Update();
}

void LoadResFromReadOnlyDiskOperation::StepDownloading() {
    if (!m_Request) {
        error = "Empty Request";
        m_State = State::Error;
        return;
    }
    // Read once, so the reported bytes and the decision to go on rest on the same answer even if
    // the read ends meanwhile.
    bool ended = m_Request->IsDone();
    if (m_Notify) {
        // The target is a running total and only its growth is reported. With 1000 bytes, progress
        // 0.4 reports 400, and the end reports the other 600 whatever rounding came before.
        auto target = ended ? static_cast<int64_t>(m_TotalSize)
                            : static_cast<int64_t>(std::floor(m_Request->Progress() * double(m_TotalSize)));
        if (target > m_DownloadedSize) {
            m_Notify->AddDownloadBytes(target - m_DownloadedSize);
            m_DownloadedSize = target;
        }
    }
    if (!ended) return;
    if (!m_Request->Error().empty()) {
        error = m_Request->Error();
        m_Request = core::Ref<FileReadRequest>();
        m_State = State::Error;
        return;
    }
    dataPath = (std::filesystem::path(m_cacheDirectory) / Name).string();
    // The task owns its path, data and future and never touches the operation, so the members can
    // be used here while it runs.
    m_AsyncResult = std::async(std::launch::async, [path = dataPath, data = std::move(m_Request->Data()),
                                                    cleared = m_recordCleared] {
        // Waiting for the cache record happens on the worker, so stepping is not held up. A future
        // that was never set means there is nothing to wait for; a false answer gives up before
        // any file is written.
        if (cleared.valid() && !cleared.get()) return "Cannot write " + path + ": its cache record stays";
        return WriteCopy(path, data);
    });
    m_Request = core::Ref<FileReadRequest>();
    m_State = State::Saving;
}

void LoadResFromReadOnlyDiskOperation::StepSaving() {
    // A zero wait only asks whether the write has ended; otherwise the next step asks again.
    if (m_AsyncResult.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // Taking the result empties the future, so it can be done only once; both branches below leave
    // Saving and prevent a second call.
    std::string failure = m_AsyncResult.get();
    if (failure.empty()) {
        m_State = State::Finish;
    } else {
        error = failure;
        m_State = State::Error;
    }
}

// Blocks until a running write ends and discards its result, so a reused operation cannot overlap
// with its earlier copy. The state keeps its last value until OnInit sets it to Downloading.
void LoadResFromReadOnlyDiskOperation::OnRelease() {
    BaseDiskLoadOperation::OnRelease();
    if (m_AsyncResult.valid()) m_AsyncResult.wait();
    m_AsyncResult = {};
    m_Request = core::Ref<FileReadRequest>();
    m_Notify = core::Ref<DownloadNotify>();
    m_TotalSize = 0;
    m_DownloadedSize = 0;
    dataPath.clear();
    m_recordCleared = {};
}

}  // namespace tarvix::resources
