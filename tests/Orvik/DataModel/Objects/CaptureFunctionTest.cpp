// Tests of live curves and surfaces: default functions, ownership and writes that always fire.
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <type_traits>

using Orvik::DataModel::Objects::CCaptureCurve;
using Orvik::DataModel::Objects::CCaptureSurface;
using Orvik::DataModel::Objects::CConstCaptureCurve;
using Orvik::DataModel::Objects::CConstCaptureSurface;
using Orvik::Math::CConstantBinaryFunction;
using Orvik::Math::CConstantFunction;
using OrvikTest::CEventCounter;

TEST(CaptureCurve, StartsAsTheIdentityAndTheSurfaceAsTheAverage) {
    CCaptureCurve curve;
    EXPECT_EQ(curve.GetValue().GetValue(2.5f), 2.5f);
    CCaptureSurface surface;
    // The average of the two arguments: (2 + 4) / 2 = 3.
    EXPECT_EQ(surface.GetValue().GetValue(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetType(), 2);
    EXPECT_EQ(surface.GetInfo().GetZInfo().GetMax(), 0.0f);
}

TEST(CaptureCurve, HoldsABorrowedFunctionItselfAndAnOwnedOneUntilReplaced) {
    const CConstantFunction borrowed(4.0f);
    {
        const CConstCaptureCurve curve(&borrowed, false);
        EXPECT_EQ(&curve.GetValue(), &borrowed);
    } // the borrowed function is not deleted (ASan would report it)
    const CConstCaptureCurve owned(new CConstantFunction(5.0f), true);
    EXPECT_EQ(owned.GetValue().GetValue(0.0f), 5.0f);
    const CConstCaptureSurface nullSurface(nullptr, false);
    // A null function is replaced by the same default the writable surface starts with, here (1 +
    // 3) / 2 = 2, so GetValue still has a function to refer to.
    EXPECT_EQ(nullSurface.GetValue().GetValue(1.0f, 3.0f), 2.0f);
}

TEST(CaptureCurve, EveryWriteStoresACloneAndFires) {
    const CConstantFunction borrowed(4.0f);
    CCaptureCurve curve;
    // The lambda reads the curve during the event, so the new function must already be in place
    // when it fires.
    CEventCounter counter(curve.GetValueChangedEvent(), [&] { EXPECT_EQ(curve.GetValue().GetValue(0.0f), 4.0f); });
    curve.SetValue(borrowed);
    // Different addresses show that a write stores a clone, unlike the read-only curve's
    // constructor above, which holds the very function it is given.
    EXPECT_NE(&curve.GetValue(), &borrowed);
    curve.SetValue(borrowed);
    // The argument refers to the function about to be replaced, so it has to be cloned before the
    // old one is deleted.
    curve.SetValue(curve.GetValue()); // its own function written back
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(curve.GetValue().GetValue(9.0f), 4.0f);
}

TEST(CaptureCurve, ASurfaceWriteOfItsOwnFunctionIsSafeAndFires) {
    CCaptureSurface surface;
    CEventCounter counter(surface.GetValueChangedEvent());
    surface.SetValue(surface.GetValue());
    // The temporary is gone at the end of this line; the value read below comes from the clone.
    surface.SetValue(CConstantBinaryFunction(1.5f));
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(surface.GetValue().GetValue(0.0f, 0.0f), 1.5f);
}

TEST(CaptureCurve, ReadOnlyObjectsStayIdle) {
    CConstCaptureCurve curve(nullptr, true);
    EXPECT_FALSE(curve.IsCapturing());
    // Checked at compile time: the read-only types do not derive from the interface that carries
    // BeginCapture and EndCapture.
    static_assert(!std::is_base_of_v<Orvik::Core::ICapture, CConstCaptureCurve>);
    static_assert(!std::is_base_of_v<Orvik::Core::ICapture, CConstCaptureSurface>);
}
