// Tests of the muxes that show two vectors as one.
#include "Orvik/Containers/VectorMux.h"

#include "Support/LabelItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Containers;
using OrvikTest::CLabel;
using OrvikTest::CLabels;
using OrvikTest::IConstLabel;
using OrvikTest::ILabel;
using OrvikTest::MakeLabels;

namespace {

// Works with any vector that has GetCount and GetAt, both muxes included. Every item must exist,
// since the name is read without a null check.
template <class Vector> std::vector<std::string> NamesOf(const Vector& vector) {
    std::vector<std::string> names;
    for (int i = 0; i < vector.GetCount(); ++i)
        names.emplace_back(vector.GetAt(i)->GetName());
    return names;
}

// A constant vector of the labels' interface over a writable collection.
class CConstView : public IConstVector<IConstLabel> {
public:
    explicit CConstView(const CLabels& labels) : m_labels(labels) {}
    int GetCount() const override { return m_labels.GetCount(); }
    const IConstLabel* GetAt(int index) const override { return m_labels.GetAt(index); }

private:
    // Held by reference, so the collection must live longer than the view, and changes to it show
    // through at once.
    const CLabels& m_labels;
};

using CTextVector = TValueVector<const char*, Orvik::Core::CCharString>;

} // namespace

TEST(VectorMux, MapsAnIndexAcrossBothSources) {
    CLabels first = MakeLabels({"a", "b"});
    CLabels second = MakeLabels({"c", "d", "e"});
    TVectorMux<ILabel> mux(first, second);
    ASSERT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(mux.GetAt(2), second.GetAt(0)); // 2 + 3 items: index 2 is the first of the second
    EXPECT_EQ(NamesOf(mux), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Index 4 lies behind the 2 items of the first source, so it becomes index 4 - 2 = 2 of the
    // second. Renaming through the mux changes the item of the source itself.
    mux.GetAt(4)->SetName("E");
    EXPECT_STREQ(second.GetAt(2)->GetName(), "E");
}

TEST(VectorMux, FollowsItsSourcesAsTheyChange) {
    CLabels first = MakeLabels({"a"});
    CLabels second = MakeLabels({"b"});
    const TVectorMux<ILabel> mux(first, second);
    // The first source grows from 1 to 3 items after the mux was made. The mux must ask for the
    // count on each call: it is now 3 + 1 = 4, and index 3 maps to 3 - 3 = 0, the "b" of the
    // second source. A count remembered from construction would break both checks.
    first.GetItems().SetSize(3, false);
    EXPECT_EQ(mux.GetCount(), 4);
    EXPECT_STREQ(mux.GetAt(3)->GetName(), "b");
}

TEST(VectorMux, SwapPutsTheSecondSourceFirst) {
    CLabels own = MakeLabels({"Center"});
    CLabels inner = MakeLabels({"gain", "freq"});
    TVectorMux<ILabel> mux(own, inner);
    // Only the order of the two sources changes; their items stay where they are. The boundary
    // moves with it: the first source now has 2 items, so "Center" goes from index 0 to index 2.
    mux.Swap();
    EXPECT_EQ(NamesOf(mux), (std::vector<std::string>{"gain", "freq", "Center"}));
    EXPECT_STREQ(mux.GetAt(mux.GetCount() - 1)->GetName(), "Center");
}

TEST(VectorMux, ConstMuxJoinsAndSwaps) {
    const CLabels left = MakeLabels({"l1", "l2"});
    const CLabels right = MakeLabels({"r1"});
    // The views must be declared before the mux and stay alive with it, since the mux reads its
    // items through them.
    const CConstView leftView(left);
    const CConstView rightView(right);
    TConstVectorMux<IConstLabel> mux(leftView, rightView);
    EXPECT_EQ(NamesOf(mux), (std::vector<std::string>{"l1", "l2", "r1"}));
    mux.Swap();
    // The sources now have 1 and 2 items in this order, so index 1 is the first item of the left
    // view. Using the old boundary of 2 would look for a second item in the right view.
    EXPECT_EQ(NamesOf(mux), (std::vector<std::string>{"r1", "l1", "l2"}));
}

TEST(VectorMux, ValueMuxJoinsTwoValueVectors) {
    CTextVector left(2);
    left.SetValue(0, "L0");
    left.SetValue(1, "L1");
    CTextVector right(1);
    right.SetValue(0, "R0");
    TConstValueVectorMux<const char*> mux(left, right);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_STREQ(mux.GetValue(1), "L1");
    // Index 2 is just past the 2 texts of the left vector, so it reads 2 - 2 = 0 of the right one.
    EXPECT_STREQ(mux.GetValue(2), "R0");
    mux.Swap();
    EXPECT_STREQ(mux.GetValue(0), "R0");
    // After the swap the right vector comes first with 1 text, and index 2 reads 2 - 1 = 1 of the
    // left one.
    EXPECT_STREQ(mux.GetValue(2), "L1");
}

TEST(VectorMux, ValueMuxFollowsSourcesItIsPointedAtAgain) {
    CTextVector left(1);
    left.SetValue(0, "L0");
    CTextVector right(1);
    right.SetValue(0, "R0");
    CTextVector replacement(2);
    replacement.SetValue(0, "N0");
    replacement.SetValue(1, "N1");
    TConstValueVectorMux<const char*> mux(left, right);
    // Both sources change in one call. The left vector moves from first to second place and the
    // right one is no longer shown, so the count becomes 2 + 1 = 3 and index 2 reads text 0 of
    // left.
    mux.SetSources(replacement, left);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_STREQ(mux.GetValue(1), "N1");
    EXPECT_STREQ(mux.GetValue(2), "L0");
}

TEST(VectorMux, AnEmptySourceAddsNothing) {
    CLabels empty;
    CLabels items = MakeLabels({"x"});
    // With no items in the first source, index 0 must already go to the second one. In the
    // opposite order the empty source adds nothing behind the single item, so the count stays 1.
    const TVectorMux<ILabel> emptyFirst(empty, items);
    const TVectorMux<ILabel> emptySecond(items, empty);
    EXPECT_EQ(NamesOf(emptyFirst), std::vector<std::string>{"x"});
    EXPECT_EQ(NamesOf(emptySecond), std::vector<std::string>{"x"});
}
