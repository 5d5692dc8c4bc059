// Test helper: counts the allocations made through the global operator new, so that a test can
// show that a call on the audio path allocates nothing, and makes large allocations fail on request.
// Linking it replaces operator new/delete.
#pragma once

namespace OrvikTest {

// Makes operator new throw std::bad_alloc, on any thread, for every allocation of at least
// `minimumBytes` while it lives: how a test runs code out of memory.
class CAllocationFailure {
public:
    explicit CAllocationFailure(unsigned long long minimumBytes);
    ~CAllocationFailure();
    CAllocationFailure(const CAllocationFailure&) = delete;
    CAllocationFailure& operator=(const CAllocationFailure&) = delete;
};

// Allocations made through operator new by any thread since the process started.
long long AllocationCount();
// Allocations made through operator new by the calling thread since it started.
long long ThreadAllocationCount();

// The allocations that `Source` counts since construction: CAllocationCounter those of every
// thread, CThreadAllocationCounter those of the constructing thread (read it on that thread).
template <long long (*Source)()> class TAllocationCounter {
public:
    TAllocationCounter() : m_start(Source()) {}
    long long Count() const { return Source() - m_start; }

private:
    long long m_start;
};

using CAllocationCounter = TAllocationCounter<AllocationCount>;
using CThreadAllocationCounter = TAllocationCounter<ThreadAllocationCount>;

} // namespace OrvikTest
