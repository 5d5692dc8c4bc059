// Tests of the value mapping shared by param links and param connections, and of its way back.
#include "Orvik/DataModel/Objects/ParamMapping.h"

#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::Objects;

TEST(ParamMapping, NormalizesWithinTheRangeAndByOffsetWhenTheBoundsAreEqual) {
    struct SCase {
        float min, max, x, expected;
    };
    // The result is (x - min) / (max - min), for example (180 - 100) / 100 = 0.8. Equal bounds
    // would divide by zero, so the plain offset is used: 7 - 5 = 2. Bounds in falling order work
    // by the same formula: (2.5 - 10) / (0 - 10) = 0.75.
    const SCase cases[] = {{0, 10, 5, 0.5f}, {100, 200, 180, 0.8f}, {5, 5, 7, 2}, {5, 5, 5, 0}, {10, 0, 2.5f, 0.75f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " x " << c.x);
        EXPECT_FLOAT_EQ(NormalizeParamValue(c.x, CParamInfo(2, c.min, c.max)), c.expected);
    }
}

TEST(ParamMapping, TheWayBackUndoesTheForwardMapThroughTheInversePair) {
    const Orvik::Math::IFunction& log = Orvik::Math::GetNormLogFunction();
    const Orvik::Math::IFunction& exp = Orvik::Math::GetNormExpFunction();
    const CParamInfo a(2, 0.0f, 10.0f);
    const CParamInfo b(2, 100.0f, 200.0f);
    for (bool reversed : {false, true})
        for (float x : {0.0f, 2.0f, 5.0f, 9.5f}) {
            SCOPED_TRACE(testing::Message() << "reversed " << reversed << " x " << x);
            const float there = MapParamValue(x, a, b, log, true, reversed);
            // The way back does not invert the curve itself. The caller has to pass the inverse,
            // here exp for log, with the same two descriptions in the same order and the same
            // flags. The round trip through floats is not exact, hence the tolerance.
            EXPECT_NEAR(MapParamValueBack(there, a, b, exp, true, reversed), x, 1e-4f);
        }
}

TEST(ParamMapping, WithTheIdentityTheWayBackIsTheForwardMapFromTheOtherSide) {
    const Orvik::Math::IFunction& identity = Orvik::Math::GetIdentityFunction();
    const CParamInfo a(2, 0.0f, 10.0f);
    const CParamInfo b(2, 100.0f, 200.0f);
    for (bool normalized : {false, true})
        for (bool reversed : {false, true})
            for (float x : {100.0f, 130.0f, 180.0f, 250.0f}) {
                SCOPED_TRACE(testing::Message() << normalized << reversed << " x " << x);
                // Exact equality is meant: with the identity both calls must give the same float,
                // not just a close one.
                EXPECT_EQ(MapParamValueBack(x, a, b, identity, normalized, reversed),
                          MapParamValue(x, b, a, identity, normalized, reversed));
            }
}
