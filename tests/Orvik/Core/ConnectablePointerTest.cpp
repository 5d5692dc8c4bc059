// Tests of the connectable pointer: each connection is announced before and after the pointer
// changes, null disconnects, and the object is never deleted.
#include "Orvik/Core/ConnectablePointer.h"

#include "Support/DeletionCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Orvik::Core::TConnectablePointer;
using OrvikTest::CDeletionCounter;

namespace {

// Records which object each event saw held.
class CConnectionRecorder {
public:
    // The tests declare the recorder after the pointer, so it is destroyed first and its
    // destructor can still reach both events.
    explicit CConnectionRecorder(TConnectablePointer<CDeletionCounter>& pointer) : m_pointer(&pointer) {
        // The list gets the address of a member command, so the recorder has to stay where it is
        // for as long as it is subscribed.
        pointer.GetBeforeChangeEvent().AddListener(m_before);
        pointer.GetAfterChangeEvent().AddListener(m_after);
    }
    ~CConnectionRecorder() {
        m_pointer->GetBeforeChangeEvent().RemoveListener(&m_before);
        m_pointer->GetAfterChangeEvent().RemoveListener(&m_after);
    }
    // A copy would carry commands bound to the source recorder, and its destructor would remove
    // addresses that were never added.
    CConnectionRecorder(const CConnectionRecorder&) = delete;
    CConnectionRecorder& operator=(const CConnectionRecorder&) = delete;

    std::vector<CDeletionCounter*> seenBefore;
    std::vector<CDeletionCounter*> seenAfter;

private:
    // Reading the pointer while the event runs is what shows the order: here it still holds the
    // old object, in OnAfter the new one.
    void OnBefore() { seenBefore.push_back(m_pointer->Get()); }
    void OnAfter() { seenAfter.push_back(m_pointer->Get()); }

    TConnectablePointer<CDeletionCounter>* m_pointer;
    Orvik::Core::TCommand<CConnectionRecorder> m_before{this, &CConnectionRecorder::OnBefore};
    Orvik::Core::TCommand<CConnectionRecorder> m_after{this, &CConnectionRecorder::OnAfter};
};

} // namespace

TEST(ConnectablePointer, AnnouncesEachConnectionBeforeAndAfterThePointerChanges) {
    int deletions = 0;
    CDeletionCounter first(deletions);
    CDeletionCounter second(deletions);
    TConnectablePointer<CDeletionCounter> pointer(&first);
    EXPECT_EQ(pointer.Get(), &first);
    CConnectionRecorder recorder(pointer);

    pointer.Connect(&second);
    pointer.Connect(nullptr); // disconnected: both events all the same
    pointer.Connect(nullptr);
    pointer.Connect(&first);

    // The recorder subscribed after construction, so the four Connect calls give four entries. The
    // third goes from null to null and is still announced, with null on both sides.
    EXPECT_EQ(recorder.seenBefore, (std::vector<CDeletionCounter*>{&first, &second, nullptr, nullptr}));
    EXPECT_EQ(recorder.seenAfter, (std::vector<CDeletionCounter*>{&second, nullptr, nullptr, &first}));
    EXPECT_EQ(deletions, 0);
}

TEST(ConnectablePointer, NeverDeletesTheObject) {
    int deletions = 0;
    auto object = std::make_unique<CDeletionCounter>(deletions);
    {
        TConnectablePointer<CDeletionCounter> pointer(object.get());
        // Reconnecting the same object and then destroying the pointer must both leave the count
        // at 0. The unique_ptr is the owner and deletes only after the check.
        pointer.Connect(object.get());
    }
    EXPECT_EQ(deletions, 0);
}
