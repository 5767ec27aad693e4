// EasyDL: the native library's file downloader and its other entries used by the resource loader,
// with C linkage.
#pragma once

#include <cstdint>

extern "C" {

// Called on the downloading thread: progress any number of times, then complete or error once.
typedef void (*Easy_DL_CompleteCallback)(int32_t userData);
typedef void (*Easy_DL_ProgressCallback)(int32_t userData, uint64_t current, uint64_t total);
typedef void (*Easy_DL_ErrorCallback)(int32_t userData, const char* text);

struct Easy_DL_Callbacks {
    Easy_DL_CompleteCallback complete;
    Easy_DL_ProgressCallback progress;
    Easy_DL_ErrorCallback error;
};

// Installs the callbacks of every downloader; they must stay valid for the process's lifetime.
void Easy_DL_SetCallbacks(const Easy_DL_Callbacks* callbacks);
// One downloader with its own reused connection; `userData` is passed back with every callback.
void* Easy_DL_Create(int32_t userData, int32_t timeoutInSec);
// Fetches `url` into `savePath`, blocking until done: the body goes to a temporary file beside it,
// renamed over `savePath` only after a 200 answer whose body is complete. Returns 1 on success.
int32_t Easy_DL_Download(void* dl, const char* url, const char* savePath);
// The same, also requiring the body's size and CRC-32 to match when they are not 0; a body growing
// past `expectedSize`, or past `unsizedLimit` when no size is expected (0: no limit), ends the
// download with an error.
int32_t Easy_DL_DownloadChecked(void* dl, const char* url, const char* savePath, uint64_t expectedSize,
                                uint32_t expectedCrc, uint64_t unsizedLimit);
// Makes a running download of `dl` end with an error soon; safe from any thread.
void Easy_DL_Abort(void* dl);
// Releases a downloader whose thread has stopped using it.
void Easy_DL_Free(void* dl);

// Prepares the CRC-32 checks of `wokerCnt` downloaders (name kept for compatibility).
void Easy_InitCRC(uint32_t wokerCnt);
// The cache directory that package-file reads also look in.
void Easy_SetCachePath(const char* path);
// Inflates the zlib or gzip file `src` into `dst` (written whole, then renamed); 0 on success.
int32_t Easy_Unpack(const char* src, const char* dst);
}
