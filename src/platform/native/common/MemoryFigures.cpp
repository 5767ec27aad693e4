// MemoryFigures: resident memory of the process and physical memory of the machine.
#include <unistd.h>

#include <fstream>

#include "platform/native/common/EasyCommon.hpp"

namespace {

int64_t pagesToKB(int64_t pages) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? pages * (pageSize / 1024) : 0;
}

}  // namespace

extern "C" int64_t Easy_GetCurrentMemUsage() {
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    return pagesToKB(residentPages);
}

extern "C" int64_t Easy_GetSystemTotalMemeorySize() { return pagesToKB(sysconf(_SC_PHYS_PAGES)); }
