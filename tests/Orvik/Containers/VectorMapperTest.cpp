// Tests of the vector whose entries are entries of other vectors.
#include "Orvik/Containers/VectorMapper.h"

#include "Support/LabelItems.h"

#include <gtest/gtest.h>

using namespace Orvik::Containers;
using OrvikTest::CLabel;
using OrvikTest::CLabels;
using OrvikTest::ILabel;
using OrvikTest::MakeLabels;

namespace {

// Adds one entry at the end and relies on SetSize keeping the entries before it. The size is read
// again after the call, so size - 1 is the new slot. Only the address of the source is stored, so
// the source must outlive the mapper.
void Append(TVectorMapper<ILabel>& mapper, IVector<ILabel>* source, int index) {
    auto& entries = mapper.GetEntries();
    entries.SetSize(entries.size + 1, false);
    entries.data[entries.size - 1] = {source, index};
}

} // namespace

TEST(VectorMapper, EntriesPickItemsOfTheirSources) {
    CLabels inner = MakeLabels({"gain", "freq", "q"});
    CLabels own = MakeLabels({"Bypass"});
    TVectorMapper<ILabel> mapper;
    Append(mapper, &own, 0);
    // Entries may name the same source more than once and in any order: index 2 of inner comes
    // before its index 0 here.
    Append(mapper, &inner, 2);
    Append(mapper, &inner, 0);
    ASSERT_EQ(mapper.GetCount(), 3);
    EXPECT_STREQ(mapper.GetAt(0)->GetName(), "Bypass");
    EXPECT_STREQ(mapper.GetAt(1)->GetName(), "q");
    const TVectorMapper<ILabel>& constMapper = mapper;
    // The same pointer comes back as from the source itself, so the mapper hands out the source's
    // items and not copies of them.
    EXPECT_EQ(constMapper.GetAt(2), inner.GetAt(0));
}

TEST(VectorMapper, NewEntriesHaveNoSource) {
    TVectorMapper<ILabel> mapper;
    mapper.GetEntries().SetSize(2, false);
    EXPECT_EQ(mapper.GetEntries().data[1].source, nullptr);
    EXPECT_EQ(mapper.GetEntries().data[1].index, 0);
    // GetAt has to test the source before using it, because an entry that was added but not filled
    // in has none.
    EXPECT_EQ(mapper.GetAt(1), nullptr);
}

TEST(VectorMapper, ACopyRefersToTheSameSources) {
    CLabels inner = MakeLabels({"a", "b"});
    TVectorMapper<ILabel> mapper;
    Append(mapper, &inner, 1);
    TVectorMapper<ILabel> copy(mapper);
    // The copy already has its own list of entries, so this addition to the original leaves its
    // count at 1. The sources are shared: both mappers point at inner.
    Append(mapper, &inner, 0);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetAt(0), inner.GetAt(1));
}
