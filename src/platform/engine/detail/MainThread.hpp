// MainThread: the check that engine entry points run on the main thread, on in debug builds.
#pragma once

namespace tarvix::engine::detail {

// Aborts with a message naming `entry` when called off the main thread (see EngineLog::SetMainThread).
void RequireMainThread(const char* entry);

}  // namespace tarvix::engine::detail

#ifndef NDEBUG
#define TARVIX_ASSERT_MAIN_THREAD(entry) ::tarvix::engine::detail::RequireMainThread(entry)
#else
#define TARVIX_ASSERT_MAIN_THREAD(entry) ((void)0)
#endif
