/*
 * Exposes FileDownloader through C entries that pass an opaque handle, and also holds the cache
 * directory and unpacks compressed files. Callbacks are shared by all handles, while the user
 * number is stored per handle and accompanies each call. A download runs on the calling thread and
 * turns FileDownloader's error text into a callback and a 1 or 0 result.
 */
#include "platform/native/download/EasyDL.hpp"

#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/native/download/CachePath.hpp"
#include "platform/native/download/FileDownloader.hpp"

namespace {

struct NativeDownloader {
    int32_t userData;
    tarvix::native::FileDownloader downloader;
};

std::atomic<const Easy_DL_Callbacks*> g_callbacks{nullptr};
Easy_DL_Callbacks g_callbackCopy;
std::mutex g_cachePathLock;
std::string g_cachePath;

}  // namespace

namespace tarvix::native {

std::string CachePath() {
    // Returns a copy made under the lock, so a later Easy_SetCachePath cannot change the string a
    // reader holds.
    std::lock_guard lock(g_cachePathLock);
    return g_cachePath;
}

}  // namespace tarvix::native

extern "C" {

void Easy_DL_SetCallbacks(const Easy_DL_Callbacks* callbacks) {
    if (!callbacks) return;
    // The struct is copied before the pointer to the copy is published, so the caller's struct
    // need not outlive this call.
    g_callbackCopy = *callbacks;
    g_callbacks = &g_callbackCopy;
}

void* Easy_DL_Create(int32_t userData, int32_t timeoutInSec) {
    // FileDownloader can be neither copied nor moved; it is constructed in place inside the new
    // object. A timeout of zero or less becomes 60 seconds.
    return new NativeDownloader{userData,
                                tarvix::native::FileDownloader(timeoutInSec > 0 ? timeoutInSec : 60)};
}

int32_t Easy_DL_Download(void* dl, const char* url, const char* savePath) {
    return Easy_DL_DownloadChecked(dl, url, savePath, 0, 0, 0);
}

int32_t Easy_DL_DownloadChecked(void* dl, const char* url, const char* savePath, uint64_t expectedSize,
                                uint32_t expectedCrc, uint64_t unsizedLimit) {
    const Easy_DL_Callbacks* callbacks = g_callbacks.load();
    auto* native = static_cast<NativeDownloader*>(dl);
    if (!native || !url || !savePath) {
        // Without a handle there is no user number to report under, so that case shows only in the
        // return value.
        if (callbacks && native) callbacks->error(native->userData, "missing downloader, URL or path");
        return 0;
    }
    int32_t user = native->userData;
    auto progress = [callbacks, user](uint64_t current, uint64_t total) {
        if (callbacks) callbacks->progress(user, current, total);
    };
    std::string error =
        native->downloader.Download(url, savePath, expectedSize, expectedCrc, unsizedLimit, progress);
    if (callbacks) {
        if (error.empty()) {
            callbacks->complete(user);
        } else {
            callbacks->error(user, error.c_str());
        }
    }
    return error.empty() ? 1 : 0;
}

void Easy_DL_Abort(void* dl) {
    if (dl) static_cast<NativeDownloader*>(dl)->downloader.Abort();
}

void Easy_DL_Free(void* dl) { delete static_cast<NativeDownloader*>(dl); }

// zlib's CRC-32 needs no per-worker set-up.
void Easy_InitCRC(uint32_t) {}

void Easy_SetCachePath(const char* path) {
    std::lock_guard lock(g_cachePathLock);
    g_cachePath = path ? path : "";
}

int32_t Easy_Unpack(const char* src, const char* dst) {
    if (!src || !dst) return 1;
    gzFile in = gzopen(src, "rb");
    if (!in) return 1;
    std::string temp = std::string(dst) + ".part";
    FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[64 * 1024];
    // When the output could not be opened, `ok` is already false and the loop never touches the
    // null `out`.
    while (ok) {
        int n = gzread(in, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = std::fwrite(buffer, 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
    }
    gzclose(in);
    // Buffered bytes may reach the disk only at close, so a full disk can first show here, before
    // the rename.
    if (out && std::fclose(out) != 0) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, dst, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return 1;
    }
    return 0;
}
}
