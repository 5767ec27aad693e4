// BridgeCheck: the report of a broken invariant.
#include "bridge/state/BridgeCheck.hpp"

#include <cstdio>
#include <cstdlib>

namespace tarvix::bridge::detail {

void bridgeCheckFailed(const char* condition, const char* text, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: bridge invariant broken: %s (%s)\n", file, line, text, condition);
    std::abort();
}

}  // namespace tarvix::bridge::detail
