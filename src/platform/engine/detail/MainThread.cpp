/*
 * Stops the process, with the entry's name on stderr, when the calling thread is not the one
 * EngineLog knows as main.
 */
#include "platform/engine/detail/MainThread.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/EngineLog.hpp"

namespace tarvix::engine::detail {

void RequireMainThread(const char* entry) {
    if (EngineLog::IsMainThread()) return;
    std::fprintf(stderr, "engine entry %s called off the main thread\n", entry);
    std::abort();
}

}  // namespace tarvix::engine::detail
