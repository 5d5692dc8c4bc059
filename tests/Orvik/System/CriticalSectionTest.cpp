// Tests of the critical section: it lets its owner re-enter and keeps other threads out.
#include "Orvik/System/CriticalSection.h"

#include "Orvik/Core/AutoLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using OrvikAutoLock = Orvik::Core::CAutoLock;
using Orvik::System::CCriticalSection;

TEST(CriticalSection, LetsTheHoldingThreadTakeItAgain) {
    CCriticalSection lock;
    lock.Lock();
    lock.Lock(); // would deadlock if the lock were not recursive
    lock.Unlock();
    lock.Unlock();
    // Released as often as taken: another thread gets it.
    std::thread other([&lock] { OrvikAutoLock scope(&lock); });
    other.join();
    SUCCEED();
}

TEST(CriticalSection, SerialisesThreads) {
    CCriticalSection lock;
    int counter = 0; // guarded by the lock only; ThreadSanitizer checks that
    constexpr int kThreads = 4, kIncrements = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i) {
                OrvikAutoLock outer(&lock);
                OrvikAutoLock inner(&lock);
                const int read = counter;
                std::this_thread::yield();
                counter = read + 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, kThreads * kIncrements);
}
