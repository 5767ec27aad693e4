/*
 * Runs downloads one at a time on a thread that the first DownloadFile call creates and Dispose
 * joins. DownloadFile leaves the URL, path and request in fields under m_lock and wakes
 * ThreadProc, which copies them and has Perform copy a local file or call the native downloader.
 * Native callbacks carry only a slot number, which a global table turns back into the object.
 * Success and failure are both reported through OnComplete, before the object counts as free
 * again.
 */
#include "resources/download/EasyDownload.hpp"

#include <filesystem>
#include <future>
#include <vector>

#include "platform/native/download/EasyDL.hpp"

namespace tarvix::resources {

namespace {

// Downloaders by slot, for the native callbacks.
std::mutex g_tableLock;
std::vector<EasyDownload*> g_downloaderList;
std::once_flag g_callbacksSet;

// Gives null for a freed or out-of-range slot, and the callbacks then drop the event.
EasyDownload* Lookup(int32_t slot) {
    std::lock_guard lock(g_tableLock);
    if (slot < 0 || static_cast<size_t>(slot) >= g_downloaderList.size()) return nullptr;
    return g_downloaderList[slot];
}

// Reuses the highest free slot before growing the table: {A, null, C} gives slot 1, while a full
// table of three appends slot 3.
int32_t TakeSlot(EasyDownload* downloader) {
    std::lock_guard lock(g_tableLock);
    for (size_t i = g_downloaderList.size(); i-- > 0;) {
        if (!g_downloaderList[i]) {
            g_downloaderList[i] = downloader;
            return static_cast<int32_t>(i);
        }
    }
    g_downloaderList.push_back(downloader);
    return static_cast<int32_t>(g_downloaderList.size() - 1);
}

// The entry is nulled, not erased, because erasing would shift the slot numbers other downloaders
// hold.
void FreeSlot(int32_t slot) {
    std::lock_guard lock(g_tableLock);
    if (slot >= 0 && static_cast<size_t>(slot) < g_downloaderList.size()) g_downloaderList[slot] = nullptr;
}

// "C:/..." names a local file to copy.
bool IsDrivePath(const std::string& url) { return url.size() > 2 && url[1] == ':' && url[2] == '/'; }

// Waits until no cache record names the version the download is about to replace.
bool RecordCleared(const ReplaceCheck& check) {
    // Without a future there is nothing to wait for; otherwise get() blocks the downloader thread
    // until the answer is set. A promise dropped unanswered throws future_error, which counts as
    // not cleared.
    if (!check.recordCleared.valid()) return true;
    try {
        return check.recordCleared.get();
    } catch (const std::future_error&) {
        return false;
    }
}

}  // namespace

EasyDownload::EasyDownload(int timeoutSeconds) {
    std::call_once(g_callbacksSet, [] {
        static const Easy_DL_Callbacks callbacks{NativeComplete, NativeProgress, NativeError};
        Easy_DL_SetCallbacks(&callbacks);
    });
    // The slot comes first because the native handle is created with it.
    m_nIndex = TakeSlot(this);
    m_pDLPtr = Easy_DL_Create(m_nIndex, timeoutSeconds);
}

EasyDownload::~EasyDownload() { Dispose(); }

bool EasyDownload::DownloadFile(const std::string& url, const std::string& savePath,
                                std::shared_ptr<ReqInfo> userData) {
    std::unique_lock lock(m_lock);
    if (m_boDisposed || m_busy.load(std::memory_order_relaxed)) return false;
    m_DownloadUserData = std::move(userData);
    m_sSavePath = savePath;
    m_sURL = url;
    m_busy.store(true, std::memory_order_release);
    if (!m_Thread.joinable()) m_Thread = std::thread([this] { ThreadProc(); });
    lock.unlock();
    m_wake.notify_one();
    return true;
}

void EasyDownload::ThreadProc() {
    for (;;) {
        std::string url, savePath;
        std::shared_ptr<ReqInfo> req;
        {
            std::unique_lock lock(m_lock);
            // The predicate is tested before sleeping, so a download handed over before the thread
            // got here is not missed.
            m_wake.wait(lock, [this] { return m_boDisposed || !m_sURL.empty(); });
            if (m_boDisposed) return;
            url = m_sURL;
            savePath = m_sSavePath;
            req = m_DownloadUserData;
            // Clears the previous download's error, since NativeComplete passes this flag on.
            m_boError = false;
            m_sError.clear();
        }
        Perform(url, savePath, req);
        {
            std::lock_guard lock(m_lock);
            m_DownloadUserData.reset();
            m_sSavePath.clear();
            m_sURL.clear();
        }
        // Busy drops only after the fields are cleared; earlier, a new DownloadFile could have its
        // URL wiped by this cleanup.
        m_busy.store(false, std::memory_order_release);
    }
}

void EasyDownload::Perform(const std::string& url, const std::string& savePath,
                           const std::shared_ptr<ReqInfo>& req) {
    if (!RecordCleared(req->replaceCheck)) {
        Fail(req, "EasyDownload: the cache record of " + savePath + " could not be cleared");
        return;
    }
    if (IsDrivePath(url)) {
        DownloadLocalFile(url, savePath, req);
        return;
    }
    // A nonzero expectedCrc wins over crcValue: 0 and 0x1234 pass 0x1234, and two zeros pass 0.
    const uint32_t crc = req->replaceCheck.expectedCrc != 0 ? req->replaceCheck.expectedCrc : req->crcValue;
    Easy_DL_DownloadChecked(m_pDLPtr, url.c_str(), savePath.c_str(), req->totalSize, crc, kUnsizedLimitBytes);
}

void EasyDownload::Fail(const std::shared_ptr<ReqInfo>& req, std::string text) {
    m_boError = true;
    m_sError = std::move(text);
    if (OnComplete) OnComplete(req, true, m_sError);
}

void EasyDownload::DownloadLocalFile(const std::string& url, const std::string& savePath,
                                     const std::shared_ptr<ReqInfo>& req) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Copies beside the target and renames at the end, so a copy failing midway leaves the
    // existing file at savePath untouched.
    fs::path temp = savePath + ".part-copy";
    uintmax_t length = fs::file_size(url, ec);
    if (!ec) fs::copy_file(url, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, savePath, ec);
    if (ec) {
        fs::remove(temp);
        Fail(req, "EasyDownload LocalFile Error(" + ec.message() + ") : " + url + " ==> " + savePath);
        return;
    }
    if (OnProgress) OnProgress(req, length, length);
    if (OnComplete) OnComplete(req, false, {});
}

void EasyDownload::Abort() {
    if (m_pDLPtr) Easy_DL_Abort(m_pDLPtr);
}

void EasyDownload::Dispose() {
    {
        std::lock_guard lock(m_lock);
        if (m_boDisposed) return;
        m_boDisposed = true;
    }
    // The order matters: abort so a running transfer ends, join so the thread no longer uses the
    // handle, then free it. The slot goes last, so callbacks during the abort still find this
    // object.
    m_wake.notify_one();
    Easy_DL_Abort(m_pDLPtr);
    if (m_Thread.joinable()) m_Thread.join();
    Easy_DL_Free(m_pDLPtr);
    m_pDLPtr = nullptr;
    FreeSlot(m_nIndex);
    m_nIndex = -1;
}

void EasyDownload::NativeComplete(int32_t slot) {
    if (EasyDownload* d = Lookup(slot); d && d->OnComplete)
        d->OnComplete(d->m_DownloadUserData, d->m_boError, d->m_sError);
}

void EasyDownload::NativeProgress(int32_t slot, uint64_t current, uint64_t total) {
    if (EasyDownload* d = Lookup(slot); d && d->OnProgress)
        d->OnProgress(d->m_DownloadUserData, current, total);
}

void EasyDownload::NativeError(int32_t slot, const char* text) {
    EasyDownload* d = Lookup(slot);
    if (!d) return;
    d->m_boError = true;
    d->m_sError = text ? text : "";
    if (d->OnComplete) d->OnComplete(d->m_DownloadUserData, true, d->m_sError);
}

}  // namespace tarvix::resources
