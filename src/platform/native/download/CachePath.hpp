// CachePath: the cache directory given to the native library, for its package-file reads.
#pragma once

#include <string>

namespace tarvix::native {

// Empty until Easy_SetCachePath is called; safe from any thread.
std::string CachePath();

}  // namespace tarvix::native
