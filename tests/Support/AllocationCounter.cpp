// Test helper: the counting replacements of the global operator new and delete.
#include "Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts allocations by routing the replaced operator new forms through two helpers that end in
// malloc or aligned_alloc, while the delete forms all end in free. The counters and the failure
// threshold are constants at start-up, so they are valid even for allocations made by other static
// initialisers. CAllocationFailure only moves the threshold.
std::atomic<long long> g_allocations{0};
// Needs no atomic, as each thread touches its own copy.
thread_local long long t_allocations = 0;
// Allocations from this size on fail; the largest size means none does.
constexpr unsigned long long kNoFailure = ~0ull;
std::atomic<unsigned long long> g_failingSize{kNoFailure};

// Runs before the allocation is tried, so failed attempts count too. Relaxed order suffices
// because the total guards no other data.
void CountAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
}

void* Allocate(std::size_t size) {
    CountAllocation();
    if (size >= g_failingSize.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    // malloc(0) may return null, but operator new must not, so an empty request takes one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountAllocation();
    // For 20 bytes aligned to 16 the rounding gives (20 + 15) / 16 * 16 = 32.
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace OrvikTest {
CAllocationFailure::CAllocationFailure(unsigned long long minimumBytes) { g_failingSize.store(minimumBytes); }
// Restores "no failure", not an earlier threshold, so these objects do not nest.
CAllocationFailure::~CAllocationFailure() { g_failingSize.store(kNoFailure); }
long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long long ThreadAllocationCount() { return t_allocations; }
} // namespace OrvikTest

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// An exception leaving a noexcept function would end the program, so it becomes null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
