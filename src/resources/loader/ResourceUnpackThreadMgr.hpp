// ResourceUnpackThreadMgr: the worker that unpacks queued files with the native unpack.
#pragma once

#include <string>

namespace tarvix::resources {

class ResourceUnpackThreadMgr {
public:
    ResourceUnpackThreadMgr() = delete;

    static void Start();
    // Asks the worker to stop; it ends within one sleep.
    static void Release();
    // Waits for the worker after Release.
    static void Join();
    static void Queue(const std::string& src, const std::string& dst);
    // True once the task for `src` finished (and forgets it); `hasError` tells how it ended, and is
    // true as well when there is no such task.
    static bool IsFinish(const std::string& src, bool& hasError);
};

}  // namespace tarvix::resources
