// Tests of the shared singleton instance: created by the first holder that asks, shared by every
// holder that asked, deleted with the last of them, and created anew afterwards.
#include "Orvik/Core/SingletonInstance.h"

#include "Orvik/System/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts its constructions and destructions; one type per test file keeps the process-wide
// instance of these tests to themselves.
struct SCounted {
    static inline std::atomic<int> created{0};
    static inline std::atomic<int> destroyed{0};
    SCounted() { ++created; }
    virtual ~SCounted() { ++destroyed; }
};

using CHolder = Orvik::Core::TSingletonInstance<SCounted, Orvik::System::CCriticalSection>;

class SingletonInstance : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CHolder::PeekInstance(), nullptr);
        SCounted::created = 0;
        SCounted::destroyed = 0;
    }
};

} // namespace

TEST_F(SingletonInstance, HoldersThatAskedShareOneInstanceUntilTheLastGoes) {
    auto first = std::make_unique<CHolder>();
    auto idle = std::make_unique<CHolder>(); // never asks: does not count
    EXPECT_EQ(SCounted::created, 0);
    SCounted* instance = first->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(first->GetInstance(), instance); // asking again counts once
    auto second = std::make_unique<CHolder>();
    EXPECT_EQ(second->GetInstance(), instance);
    EXPECT_EQ(SCounted::created, 1);

    first.reset();
    idle.reset();
    EXPECT_EQ(SCounted::destroyed, 0);
    EXPECT_EQ(CHolder::PeekInstance(), instance);
    second.reset();
    EXPECT_EQ(SCounted::destroyed, 1);
    EXPECT_EQ(CHolder::PeekInstance(), nullptr);

    CHolder third;
    EXPECT_FALSE(third.HasAcquired());
    EXPECT_NE(third.GetInstance(), nullptr);
    EXPECT_TRUE(third.HasAcquired());
    EXPECT_EQ(SCounted::created, 2);
}

TEST_F(SingletonInstance, HoldersOnManyThreadsAtOnceCreateOneInstance) {
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<CHolder>> holders;
    for (int i = 0; i < kThreads; ++i)
        holders.push_back(std::make_unique<CHolder>());
    std::vector<SCounted*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&, i] { seen[static_cast<std::size_t>(i)] = holders[static_cast<std::size_t>(i)]->GetInstance(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(SCounted::created, 1);
    for (SCounted* instance : seen)
        EXPECT_EQ(instance, seen.front());

    threads.clear();
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { holders[static_cast<std::size_t>(i)].reset(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(SCounted::destroyed, 1);
}
