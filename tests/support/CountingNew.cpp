/*
 * Replaces the global operator new and delete with versions over malloc and free, and counts
 * allocations while the calling thread has counting on. Flag and count are thread-local, so other
 * threads' allocations stay out.
 */
#include "support/CountingNew.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* Allocate(std::size_t bytes) {
    if (tCounting) ++tAllocations;
    // malloc(0) may return null, which operator new would mistake for exhausted memory.
    return std::malloc(bytes ? bytes : 1);
}
}  // namespace

namespace testing_support {

void CountingNew::Start() noexcept {
    tAllocations = 0;
    tCounting = true;
}
long CountingNew::Stop() noexcept {
    tCounting = false;
    return tAllocations;
}

}  // namespace testing_support

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc and free are a pair
// The standard array forms forward here, so new int[4] is counted too.
void* operator new(std::size_t bytes) {
    if (void* p = Allocate(bytes)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return Allocate(bytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
