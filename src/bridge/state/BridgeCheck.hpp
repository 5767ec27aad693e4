// BridgeCheck: invariant checks at the bridge's stack and ownership boundaries.
#pragma once

// On where NDEBUG is not defined (the debug and sanitizer builds): a broken invariant aborts with its
// text and place, as the script runtime's own API checks do. Off in release builds, where the
// condition is not evaluated.
#ifdef NDEBUG
#define TARVIX_BRIDGE_CHECK(condition, text) ((void)0)
#define TARVIX_BRIDGE_CHECKS 0
#else
#define TARVIX_BRIDGE_CHECKS 1
#define TARVIX_BRIDGE_CHECK(condition, text) \
    ((condition) ? (void)0 : ::tarvix::bridge::detail::bridgeCheckFailed(#condition, text, __FILE__, __LINE__))
#endif

namespace tarvix::bridge::detail {

[[noreturn]] void bridgeCheckFailed(const char* condition, const char* text, const char* file, int line);

}  // namespace tarvix::bridge::detail
