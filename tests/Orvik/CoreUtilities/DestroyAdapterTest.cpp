// Tests of the destroy adapter: it deletes what it holds, whole, through the held type.
#include "Orvik/CoreUtilities/DestroyAdapter.h"

#include "Support/DeletionCounter.h"

#include <gtest/gtest.h>

using Orvik::CoreUtilities::TDestroyAdapter;

namespace {

// Held through an interface: the adapter must reach the whole object's destructor.
class IDestroyAdapterHeld {
public:
    virtual ~IDestroyAdapterHeld() = default;
};

class CDestroyAdapterHeld : public IDestroyAdapterHeld {
public:
    explicit CDestroyAdapterHeld(int& deletions) : m_counter(deletions) {}

private:
    OrvikTest::CDeletionCounter m_counter;
};

} // namespace

TEST(DestroyAdapter, DeletesTheWholeHeldObjectOnceThroughItsInterface) {
    int deletions = 0;
    Orvik::Core::IDestroy* adapter =
        new TDestroyAdapter<IDestroyAdapterHeld>(new CDestroyAdapterHeld(deletions)); // seen as an owner sees it
    EXPECT_EQ(deletions, 0);
    delete adapter;
    EXPECT_EQ(deletions, 1);
}

TEST(DestroyAdapter, HoldingNullDeletesNothing) {
    Orvik::Core::IDestroy* adapter = new TDestroyAdapter<IDestroyAdapterHeld>(nullptr);
    delete adapter; // ASan reports any stray delete
}
