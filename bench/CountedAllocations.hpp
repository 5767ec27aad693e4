// CountedAllocations: replaces the global operator new and delete with ones that count every heap
// allocation of the process. Include it in exactly one source file of a benchmark binary.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace tarvix::bench {
namespace detail {

inline std::atomic<long> allocations{0};

// Kept out of line so that the compiler does not pair the replaced new and delete with malloc/free.
[[gnu::noinline]] inline void* allocate(std::size_t size) { return std::malloc(size ? size : 1); }
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }

}  // namespace detail

// Heap allocations made so far.
inline long allocationCount() { return detail::allocations.load(std::memory_order_relaxed); }

}  // namespace tarvix::bench

void* operator new(std::size_t size) {
    tarvix::bench::detail::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = tarvix::bench::detail::allocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { tarvix::bench::detail::release(p); }
void operator delete(void* p, std::size_t) noexcept { tarvix::bench::detail::release(p); }
