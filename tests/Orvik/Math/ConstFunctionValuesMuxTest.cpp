// Tests of the mux that shows two lists of curves as one.
#include "Orvik/Math/ConstFunctionValuesMux.h"

#include "Orvik/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Math;

namespace {

// A list of constant curves.
class CCurveList : public Orvik::Containers::IConstValueVector<const IFunction&> {
public:
    explicit CCurveList(std::vector<float> values) {
        for (float value : values)
            m_curves.emplace_back(value);
    }
    // The cast turns the vector's unsigned size into the int that the list interface counts with.
    int GetCount() const override { return static_cast<int>(m_curves.size()); }
    // Hands out a reference into m_curves, so it holds only while this list lives, and the index
    // must lie in 0 to GetCount() - 1.
    const IFunction& GetValue(int index) const override { return m_curves[static_cast<size_t>(index)]; }

private:
    std::vector<CConstantFunction> m_curves;
};

} // namespace

TEST(ConstFunctionValuesMux, ShowsTheFirstListThenTheSecond) {
    const CCurveList first({1, 2}), second({3, 4, 5});
    CConstFunctionValuesMux mux(first, second);
    ASSERT_EQ(mux.GetCount(), 5);
    // Index 2 equals the count of the first list, so it maps to 2 - 2 = 0 in the second. Comparing
    // addresses shows that the mux passes on the list's own curve, not a copy.
    EXPECT_EQ(&mux.GetValue(2), &second.GetValue(0));
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(mux.GetValue(index).GetValue(0.0f), static_cast<float>(index + 1));

    const CCurveList single({9});
    // The boundary moves with the new lists: single holds one curve, so index 2 now maps to 2 - 1
    // = 1 in first, which has become the second list.
    mux.SetVectors(single, first);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_EQ(mux.GetValue(0).GetValue(0.0f), 9.0f);
    EXPECT_EQ(&mux.GetValue(2), &first.GetValue(1));
}
