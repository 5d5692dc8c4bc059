// Tests of the thread-safe output holders: initial values from the core, copies handed out under
// the shared lock, capture gestures, resizes that keep the holders, and readers on another thread
// that see every published curve whole.
#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"

#include "InternalsTestSupport.h"

#include "Orvik/Core/AutoLock.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/System/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Orvik;
using Orvik::Audio::Plugin::TConstMTCaptureObjectFactories;
using Orvik::Audio::Plugin::TMTCaptureObjectFactory;
using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CStringInfo;
using Orvik::DataModel::Objects::IConstCurveInfo;
using Orvik::DataModel::Objects::IConstStringInfo;

namespace {

using OrvikTest::CCurve;
using OrvikTest::MakeCurve;
using CCounter = OrvikTest::SCallCounter;
using CCurveFactories = TConstMTCaptureObjectFactories<const Math::IFunction&, IConstCurveInfo>;
using CStringFactories = TConstMTCaptureObjectFactories<const char*, IConstStringInfo>;

// A lock that counts how often it was taken, over a real re-entrant lock.
class CCountingLock : public Core::ILock {
public:
    // The count goes up after the inner lock is taken, so the increment is itself guarded. Unlock
    // leaves it alone: `locks` is the number of acquisitions so far, not the current depth.
    void Lock() override {
        m_lock.Lock();
        ++locks;
    }
    void Unlock() override { m_lock.Unlock(); }
    int locks = 0;

private:
    System::CCriticalSection m_lock;
};

// Output values as a core publishes them.
class CTexts : public Containers::IConstValueVector<const char*> {
public:
    // Only the pointers are kept, so the texts must outlive this object; the tests pass string
    // literals, which do. A null entry is allowed and stands for an output without a text.
    CTexts(std::initializer_list<const char*> texts) : m_texts(texts) {}
    int GetCount() const override { return static_cast<int>(m_texts.size()); }
    const char* GetValue(int index) const override { return m_texts[static_cast<std::size_t>(index)]; }

private:
    std::vector<const char*> m_texts;
};

// The vector is public so that a test can alter a curve after the holders were built from it.
// GetValue returns a reference into it, which a later growth of the vector would invalidate, so
// the tests add their curves first.
class CCurves : public Containers::IConstValueVector<const Math::IFunction&> {
public:
    int GetCount() const override { return static_cast<int>(curves.size()); }
    const Math::IFunction& GetValue(int index) const override { return curves[static_cast<std::size_t>(index)]; }
    std::vector<CCurve> curves;
};

using CStringInfos = CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo>;
using CCurveInfos = CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo>;

} // namespace

TEST(MTCaptureObjectFactories, OneHolderPerOutputWithItsDescriptionAndInitialValue) {
    CStringInfos infos(2);
    const CTexts texts{"first", nullptr};
    CCountingLock lock;
    CStringFactories factories(infos, texts, &lock);
    ASSERT_EQ(factories.GetCount(), 2);
    EXPECT_EQ(lock.locks, 0); // the initial values are given before the lock is set
    // Addresses are compared: a holder refers to the description in `infos` itself rather than to
    // a copy, so `infos` has to outlive the holders.
    for (int j = 0; j < 2; ++j)
        EXPECT_EQ(&factories.GetAt(j)->GetInfo(), infos.GetAt(j)) << j;

    // CreateValue gives its caller a new array to own, hence the array form of unique_ptr, which
    // frees it with delete[].
    std::unique_ptr<const char[]> copy(factories.GetAt(0)->CreateValue());
    EXPECT_STREQ(copy.get(), "first");
    EXPECT_EQ(lock.locks, 1);
    EXPECT_EQ(factories.GetAt(1)->CreateValue(), nullptr); // a null text copies as null
    // The first copy is kept alive meanwhile, so its address cannot be reused and a different
    // pointer proves a second allocation.
    std::unique_ptr<const char[]> second(factories.GetAt(0)->CreateValue());
    EXPECT_NE(second.get(), copy.get()); // every reader gets its own copy
}

TEST(MTCaptureObjectFactories, ACoreWithoutOutputsGivesAnEmptyCollection) {
    CCurveInfos infos;
    CCurves curves;
    System::CCriticalSection lock;
    const CCurveFactories factories(infos, curves, &lock);
    EXPECT_EQ(factories.GetCount(), 0);
}

TEST(MTCaptureObjectFactory, CopiesAreIndependentOfTheHolderAndOfEachOther) {
    CCurveInfos infos(1);
    CCurves curves;
    curves.curves.push_back(MakeCurve(8, 1.0f));
    System::CCriticalSection lock;
    CCurveFactories factories(infos, curves, &lock);
    std::unique_ptr<const Math::IFunction> before(factories.GetAt(0)->CreateValue());

    // The curve passed in is a temporary that is gone after this statement, so the value read next
    // can only come from the holder's own storage.
    factories.GetItem(0).SetValue(MakeCurve(8, 2.0f));
    std::unique_ptr<const Math::IFunction> after(factories.GetAt(0)->CreateValue());
    EXPECT_EQ(before->GetValue(0.5f), 1.0f);
    EXPECT_EQ(after->GetValue(0.5f), 2.0f);
    curves.curves[0].GetTable().SetValue(3, 7.0f); // the core's own curve is not shared either
    std::unique_ptr<const Math::IFunction> third(factories.GetAt(0)->CreateValue());
    // Eight samples span 0 to 1 in seven steps, so 3/7 is the position of sample 3, the one just
    // set to 7 in the core's curve.
    EXPECT_EQ(third->GetValue(3.0f / 7.0f), 2.0f);
}

TEST(MTCaptureObjectFactory, SetValueLocksStoresAndThenNotifies) {
    CStringInfos infos(1);
    const CTexts texts{"a"};
    CCountingLock lock;
    CStringFactories factories(infos, texts, &lock);
    auto& item = factories.GetItem(0);
    // Records how many locks had been taken when the notification arrived. The start value -1
    // tells a listener that never ran from one that ran before the first lock, which would record
    // 0.
    struct CReadsUnlocked : Core::ICommand {
        CCountingLock* lock;
        int locksWhenRun = -1;
        void Execute() override { locksWhenRun = lock->locks; }
    } listener;
    listener.lock = &lock;
    item.GetValueChangedEvent().AddListener(listener);
    item.SetValue("b");
    EXPECT_EQ(lock.locks, 1);
    EXPECT_EQ(listener.locksWhenRun, 1);
    std::unique_ptr<const char[]> copy(item.CreateValue());
    EXPECT_STREQ(copy.get(), "b");
}

TEST(MTCaptureObjectFactory, ACaptureGestureNotifiesOnceAtEachEnd) {
    TMTCaptureObjectFactory<const char*, IConstStringInfo> item;
    CCounter begins;
    CCounter ends;
    item.GetBeginCaptureEvent().AddListener(begins);
    item.GetEndCaptureEvent().AddListener(ends);
    item.EndCapture(); // no gesture under way
    EXPECT_EQ(ends.count, 0);
    // Begin, Begin, End, End must give one notification at each end. The counts are read after
    // both EndCapture calls, so the test leaves open which of the two closes the gesture.
    item.BeginCapture();
    item.BeginCapture();
    EXPECT_TRUE(item.IsCapturing());
    EXPECT_EQ(begins.count, 1);
    item.EndCapture();
    item.EndCapture();
    EXPECT_FALSE(item.IsCapturing());
    EXPECT_EQ(ends.count, 1);
}

TEST(MTCaptureObjectFactory, WithoutALockCopiesWithoutLockingAndWithoutAValueCopiesNothing) {
    TMTCaptureObjectFactory<const Math::IFunction&, IConstCurveInfo> item;
    EXPECT_EQ(item.CreateValue(), nullptr); // no value yet
    item.Lock();                            // no lock: nothing to take
    item.Unlock();
    item.SetValue(MakeCurve(4, 3.0f));
    std::unique_ptr<const Math::IFunction> copy(item.CreateValue());
    EXPECT_EQ(copy->GetValue(0.25f), 3.0f);
}

TEST(MTCaptureObjectFactories, AResizeKeepsEachHoldersDescriptionLockAndValue) {
    CStringInfos infos(2);
    const CTexts texts{"one", "two"};
    CCountingLock lock;
    CStringFactories factories(infos, texts, &lock);
    factories.GetItems().SetSize(5, false);
    ASSERT_EQ(factories.GetCount(), 5);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(&factories.GetAt(j)->GetInfo(), infos.GetAt(j));
        std::unique_ptr<const char[]> copy(factories.GetAt(j)->CreateValue());
        EXPECT_STREQ(copy.get(), texts.GetValue(j));
    }
    EXPECT_EQ(lock.locks, 2); // the kept holders still take the shared lock
    // Index 4 is one of the three added holders: it was given no value, so there is nothing to
    // copy.
    EXPECT_EQ(factories.GetAt(4)->CreateValue(), nullptr);
}

TEST(MTCaptureObjectFactories, AreListenedWhileAnyHoldersEventHasAListenerAlsoAfterAResize) {
    CStringInfos infos(3);
    const CTexts texts{"one", "two", "three"};
    CStringFactories factories(infos, texts, nullptr);
    EXPECT_FALSE(factories.IsListened());
    CCounter first;
    CCounter second;
    factories.GetItem(1).GetValueChangedEvent().AddListener(first);
    factories.GetItem(2).GetValueChangedEvent().AddListener(second);
    // Two different holders had a listener each, so taking one away must leave the whole
    // collection listened; a plain flag cleared by any removal would fail here.
    factories.GetItem(1).GetValueChangedEvent().RemoveListener(&first);
    EXPECT_TRUE(factories.IsListened());
    factories.GetItem(2).GetValueChangedEvent().RemoveListener(&second);
    EXPECT_FALSE(factories.IsListened());
    // The kept holders are copies whose events start without listeners, and still count.
    factories.GetItems().SetSize(5, false);
    EXPECT_FALSE(factories.IsListened());
    factories.GetItem(0).GetValueChangedEvent().AddListener(first);
    EXPECT_TRUE(factories.IsListened());
    factories.GetItem(0).NotifyValueChanged();
    EXPECT_EQ(first.count, 1);
    factories.GetItem(0).GetValueChangedEvent().RemoveListener(&first);
    EXPECT_FALSE(factories.IsListened());
}

// A publisher rewrites the curve in place, sample by sample, under the lock; the reader's copies
// must always hold one value throughout.
TEST(MTCaptureObjectFactory, AReaderOnAnotherThreadSeesEachPublishedCurveWhole) {
    constexpr int kSamples = 512;
    CCurveInfos infos(1);
    CCurves curves;
    curves.curves.push_back(MakeCurve(kSamples, 0.0f));
    System::CCriticalSection lock;
    CCurveFactories factories(infos, curves, &lock);
    auto& item = factories.GetItem(0);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            std::unique_ptr<const Math::IFunction> copy(factories.GetAt(0)->CreateValue());
            // The first sample is the reference for the rest. A copy caught between rounds 4 and
            // 5, say, would start with 5 and end with 4, and each sample unlike the first adds to
            // `torn`.
            const float first = copy->GetValue(0.0f);
            for (int i = 1; i < kSamples; ++i)
                if (copy->GetValue(static_cast<float>(i) / (kSamples - 1)) != first)
                    ++torn;
        }
    });
    for (int round = 1; round <= 200; ++round) {
        CCurve& source = curves.curves[0];
        for (int i = 0; i < kSamples; ++i)
            source.GetTable().SetValue(i, static_cast<float>(round));
        // The source is filled before the lock is taken, since the reader gets its copies from the
        // holder and not from this curve. Only the store into the holder runs under the lock,
        // which `held` gives back at the end of the round.
        const Core::CAutoLock held(&lock);
        item.StoreValue(source);
    }
    // The flag comes before the join, or the reader would loop on and the join never return. The
    // join comes before the locals the thread captured by reference go, and makes `torn` final.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}
