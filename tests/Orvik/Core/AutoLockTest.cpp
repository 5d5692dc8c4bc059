// Tests of the scoped locker: the lock is taken for the scope and released on every way out.
#include "Orvik/Core/AutoLock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Orvik::Core;

namespace {

class CRecordingLock : public ILock {
public:
    void Lock() override { log += "L"; }
    void Unlock() override { log += "U"; }
    std::string log;
};

int ReturnEarly(CRecordingLock& lock, bool early) {
    CAutoLock scope(&lock);
    if (early)
        return 1;
    lock.log += "-";
    return 2;
}

} // namespace

TEST(AutoLock, ReleasesOnEveryWayOutOfTheScope) {
    CRecordingLock lock;
    EXPECT_EQ(ReturnEarly(lock, true), 1);
    EXPECT_EQ(lock.log, "LU");
    lock.log.clear();
    EXPECT_EQ(ReturnEarly(lock, false), 2);
    EXPECT_EQ(lock.log, "L-U");
    lock.log.clear();
    EXPECT_THROW(
        {
            CAutoLock scope(&lock);
            throw std::runtime_error("out of memory, say");
        },
        std::runtime_error);
    EXPECT_EQ(lock.log, "LU");
}
