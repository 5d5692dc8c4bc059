// Tests of the critical-section stand-in: recursive for the holding thread, closed to the others
// until released as often as it was taken.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whether another thread could take the section right now (it gives it back at once).
bool OtherThreadCanEnter(CRITICAL_SECTION& section) {
    bool entered = false;
    std::thread other([&] {
        entered = TryEnterCriticalSection(&section) == TRUE;
        if (entered)
            LeaveCriticalSection(&section);
    });
    other.join();
    return entered;
}

class Win32CriticalSection : public testing::Test {
protected:
    Win32CriticalSection() { InitializeCriticalSection(&section); }
    ~Win32CriticalSection() override { DeleteCriticalSection(&section); }
    CRITICAL_SECTION section;
};

} // namespace

TEST_F(Win32CriticalSection, StaysClosedToOtherThreadsUntilReleasedAsOftenAsTaken) {
    EXPECT_TRUE(OtherThreadCanEnter(section));
    EnterCriticalSection(&section);
    EXPECT_EQ(TryEnterCriticalSection(&section), TRUE); // the holder re-enters without waiting
    EXPECT_FALSE(OtherThreadCanEnter(section));
    LeaveCriticalSection(&section);
    EXPECT_FALSE(OtherThreadCanEnter(section));
    LeaveCriticalSection(&section);
    EXPECT_TRUE(OtherThreadCanEnter(section));
}
