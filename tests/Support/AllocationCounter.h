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

// The allocations made since construction.
class CAllocationCounter {
public:
    CAllocationCounter() : m_start(AllocationCount()) {}
    long long Count() const { return AllocationCount() - m_start; }

private:
    long long m_start;
};

} // namespace OrvikTest
