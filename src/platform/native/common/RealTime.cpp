// RealTime: the library's monotonic clock.
#include <chrono>

#include "platform/native/common/EasyCommon.hpp"

extern "C" uint64_t Easy_GetRealTime() {
    using namespace std::chrono;
    // steady_clock never runs backwards, so a later reading is not smaller than an earlier one.
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
