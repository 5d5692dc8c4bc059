// Test helper: counts the allocations made through the global operator new, so that a test can
// show that a call on the audio path allocates nothing. Linking it replaces operator new/delete.
#pragma once

namespace OrvikTest {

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
