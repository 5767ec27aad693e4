// ReqInfo: one download request of the scheduler, shared with the downloader thread running it.
#pragma once

#include <cstdint>
#include <future>
#include <mutex>
#include <string>

#include "platform/core/Object.hpp"
#include "resources/download/DownloadNotify.hpp"

namespace tarvix::resources {

// What a finished download must pass before its bytes replace the file in the cache.
struct ReplaceCheck {
    uint32_t expectedCrc = 0;                // CRC-32 the bytes must have, or 0 for no check
    std::shared_future<bool> recordCleared;  // true once no record names the older version; empty: none
};

struct ReqInfo {
    std::string url;                           // remote name, relative to the server base address
    std::string saveName;                      // local file name in the cache directory
    uint32_t crcValue = 0;                     // CRC-32 the file is recorded with, or 0
    bool isError = false;                      // the last attempt failed
    int32_t tryTimes = 0;                      // retries made so far
    std::string savePath;                      // full local path, set when an attempt starts
    int64_t lastBytesReceived = 0;             // bytes this attempt has reported (under `locked`)
    core::Ref<DownloadNotify> notify;          // counter reported into, or null (under `locked`)
    std::mutex locked;                         // guards notify and lastBytesReceived
    uint64_t totalSize = 0;                    // expected size from the manifest, or 0
    bool isPreload = false;                    // still a low-priority preload
    bool isStartByPreload = false;             // created as a preload
    bool isDownloadLaunchedByPreload = false;  // current attempt started from the preload queue
    bool isLodingStarted = false;  // an attempt was handed to a downloader (name kept for compatibility)
    std::string errorMsg;          // text of the last failure, or empty
    ReplaceCheck replaceCheck;     // checked by the downloader thread before the file is replaced
};

}  // namespace tarvix::resources
