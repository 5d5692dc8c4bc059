// Tests of what every writable capture object shares: the capture state and its events, the
// interfaces they are seen through and the ids under which they are looked up.
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureObjectIds.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvik::DataModel;
using namespace Orvik::DataModel::Objects;
using Orvik::Math::IBinaryFunction;
using Orvik::Math::IFunction;
using OrvikTest::CEventCounter;

// Carries no state; it only gives the typed tests below a fixture, which is instantiated once for
// each of the four object types.
template <class Object> class CaptureObject : public testing::Test {};
using CaptureObjectTypes = testing::Types<CCaptureParam, CCaptureCurve, CCaptureSurface, CCaptureString>;
TYPED_TEST_SUITE(CaptureObject, CaptureObjectTypes);

TYPED_TEST(CaptureObject, CapturesAreNotNestedAndListenersSeeTheNewState) {
    TypeParam object;
    Orvik::Core::ICapture& capture = object;
    // Both flags start at the opposite of what is expected, so a listener that is never called
    // fails the test too.
    bool seenInBegin = false;
    bool seenInEnd = true;
    CEventCounter begins(capture.GetBeginCaptureEvent(), [&] { seenInBegin = capture.IsCapturing(); });
    CEventCounter ends(capture.GetEndCaptureEvent(), [&] { seenInEnd = capture.IsCapturing(); });
    // Ending without a running capture is ignored and sends no event.
    capture.EndCapture();
    EXPECT_EQ(ends.count, 0);
    capture.BeginCapture();
    capture.BeginCapture();
    EXPECT_EQ(begins.count, 1);
    EXPECT_TRUE(seenInBegin);
    // One end closes the capture although it was begun twice, since begins are not counted; the
    // second end then finds nothing to do.
    capture.EndCapture();
    capture.EndCapture();
    EXPECT_EQ(ends.count, 1);
    EXPECT_FALSE(seenInEnd);
    EXPECT_FALSE(capture.IsCapturing());
}

TYPED_TEST(CaptureObject, IsDeletedThroughItsInterface) {
    // The unique_ptr deletes through the read-only base interface, so the destructor has to be
    // virtual there for the whole object to be destroyed.
    std::unique_ptr<Orvik::Core::IConstCapture> object(new TypeParam());
    EXPECT_FALSE(object->IsCapturing());
}

TEST(CaptureObjectIds, NameEachInterface) {
    struct SCase {
        const char* id;
        // A std::string, so that the comparison below goes by text; two plain char pointers would
        // be compared by address.
        std::string expected;
    };
    // The writable and read-only forms of each value type have different ids. The last entry is a
    // type that declares its own InterfaceId, and looking it up gives exactly that one.
    const SCase cases[] = {
        {kInterfaceId<TICaptureObject<float, IConstParamInfo>>, "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"},
        {kInterfaceId<TIConstCaptureObject<float, IConstParamInfo>>, "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
        {kInterfaceId<TICaptureObject<const IFunction&, IConstCurveInfo>>, "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"},
        {kInterfaceId<TIConstCaptureObject<const IFunction&, IConstCurveInfo>>,
         "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},
        {kInterfaceId<TICaptureObject<const IBinaryFunction&, IConstSurfaceInfo>>,
         "{98B642F9-935C-4f63-94FD-66A23E6E11B2}"},
        {kInterfaceId<TIConstCaptureObject<const IBinaryFunction&, IConstSurfaceInfo>>,
         "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"},
        {kInterfaceId<TICaptureObject<const char*, IConstStringInfo>>, "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"},
        {kInterfaceId<TIConstCaptureObject<const char*, IConstStringInfo>>, "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
        {kInterfaceId<IFunction>, IFunction::InterfaceId},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.id, c.expected);
    }
}
