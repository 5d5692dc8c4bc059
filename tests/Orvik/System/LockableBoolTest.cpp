// Tests of the lockable flag: the flag is shared between threads under its own lock.
#include "Orvik/System/LockableBool.h"

#include "Orvik/Core/AutoLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using OrvikAutoLock = Orvik::Core::CAutoLock;
using Orvik::Core::ILock;
using Orvik::System::CLockableBool;

TEST(LockableBool, StartsWithTheGivenState) {
    EXPECT_FALSE(CLockableBool().value);
    EXPECT_TRUE(CLockableBool(true).value);
}

TEST(LockableBool, GuardsTheFlagAcrossThreads) {
    // Each thread flips the flag under the lock and counts the flips that set it; as the flips are
    // serialised, the flag ends where the parity of all flips puts it and the count is half of them.
    CLockableBool streaming;
    int setCount = 0;
    constexpr int kThreads = 4, kFlips = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kFlips; ++i) {
                ILock& lock = streaming;
                OrvikAutoLock scope(&lock);
                streaming.value = !streaming.value;
                if (streaming.value)
                    ++setCount;
                std::this_thread::yield();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    OrvikAutoLock scope(&streaming);
    EXPECT_FALSE(streaming.value);
    EXPECT_EQ(setCount, kThreads * kFlips / 2);
}

TEST(LockableBool, LetsTheHolderLockAgain) {
    CLockableBool flag;
    OrvikAutoLock outer(&flag);
    OrvikAutoLock inner(&flag);
    flag.value = true;
    EXPECT_TRUE(flag.value);
}
