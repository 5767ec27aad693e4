// ClientMode: the client booted from the application package in the data folder.
#pragma once

#include <cstdint>

namespace tarvix::app {

constexpr int kClientBootFailed = 1;

// Boots the shell and the script host from the package of the data folder the application root
// names, then runs frames until the scripts quit (or `maxFrames` have run, when not -1). 0 after
// the run; kClientBootFailed, with the reason logged, when the boot stops. With `steppedClock` the
// frames do not wait for real time, so a boot frame waits (a little, bounded) for the script load
// on the task pool. A data folder without an application package stops before the boot starts.
int RunClientMode(int64_t maxFrames, bool steppedClock = false);

}  // namespace tarvix::app
