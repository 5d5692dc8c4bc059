// Tests of a filter's built-in presets and of the list that owns copies of them.
#include "Orvik/Audio/DSP/LegacyPresets.h"

#include <gtest/gtest.h>

using namespace Orvik::Audio::DSP;

namespace {

// Builds presets from one shared value array and checks what a single preset and a list of presets
// hold on to. A preset takes its values, name and type in its constructor and keeps them apart
// from the caller's data. A list copies the presets of an array, counts those of stored values
// separately and hands them out by index, with null for an index it does not have.
const float kValues[] = {0.5f, 1.0f, -6.0f};

} // namespace

TEST(LegacyPreset, HoldsAStoredValuesPresetWithAnEmptyComment) {
    const CLegacyPreset preset(CParamsValues(3, kValues), "Flat");
    // Type 0 is what a preset gets when the constructor is given no type.
    EXPECT_EQ(preset.GetType(), 0);
    EXPECT_STREQ(preset.GetName(), "Flat");
    EXPECT_STREQ(preset.GetComment(), "");
    ASSERT_EQ(preset.GetValues().GetCount(), 3);
    EXPECT_EQ(preset.GetValues().GetValue(2), -6.0f);
}

TEST(LegacyPreset, APresetWithoutANameHasANullNameAndAnEmptyComment) {
    const CLegacyPreset preset(CParamsValues(3, kValues), nullptr);
    // A missing name stays null and does not turn into an empty text, so a caller has to check it
    // before reading; the comment is a text even then.
    EXPECT_EQ(preset.GetName(), nullptr);
    EXPECT_STREQ(preset.GetComment(), "");
}

TEST(LegacyPreset, ACopyKeepsEverythingAndIsIndependentOfItsSource) {
    // The name is a writable array so that the test can change it after the preset was made.
    char name[] = "Guitar";
    CParamsValues values(3, kValues);
    const CLegacyPreset source(values, name, CLegacyPreset::kRandomising);
    // Both sources are changed before the copy is made. "Guitar" and 0.5 can therefore survive
    // only if the first preset already had its own text and values.
    name[0] = 'X';
    values.SetValue(0, 99.0f);
    const CLegacyPreset copy(source);
    EXPECT_EQ(copy.GetType(), CLegacyPreset::kRandomising);
    EXPECT_STREQ(copy.GetName(), "Guitar");
    EXPECT_STREQ(copy.GetComment(), "");
    // Different addresses show that the copy has its own text, which stays valid when the source
    // goes away.
    EXPECT_NE(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.GetValues().GetValue(0), 0.5f);
    // Copying has to keep the null name and must not read through it.
    const CLegacyPreset unnamed(values, nullptr);
    const CLegacyPreset unnamedCopy(unnamed);
    EXPECT_EQ(unnamedCopy.GetName(), nullptr);
}

TEST(LegacyPresets, CountsThePresetsAndThoseOfStoredValues) {
    const CParamsValues values(3, kValues);
    const CLegacyPreset array[] = {CLegacyPreset(values, "A"), CLegacyPreset(values, "B", CLegacyPreset::kRandomising),
                                   CLegacyPreset(values, "C")};
    const CLegacyPresets presets(3, array);
    EXPECT_EQ(presets.GetCount(), 3);
    // "A" and "C" have the default type and count as stored; "B" is randomising and counts only in
    // the total.
    EXPECT_EQ(presets.GetStoredCount(), 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(presets.Get(i), nullptr);
        EXPECT_NE(presets.Get(i), &array[i]); // owned copies
        EXPECT_STREQ(presets.Get(i)->GetName(), array[i].GetName());
    }
}

TEST(LegacyPresets, IsEmptyWithoutAnArrayOrACount) {
    const CLegacyPreset array[] = {CLegacyPreset(CParamsValues(3, kValues), "A")};
    // A count of 5 without an array must not lead to any read, and a negative count is taken as
    // none.
    const CLegacyPresets cases[] = {CLegacyPresets(5, nullptr), CLegacyPresets(0, array), CLegacyPresets(-1, array),
                                    CLegacyPresets()};
    for (const CLegacyPresets& presets : cases) {
        EXPECT_EQ(presets.GetCount(), 0);
        EXPECT_EQ(presets.GetStoredCount(), 0);
        EXPECT_EQ(presets.Get(0), nullptr);
    }
}

TEST(LegacyPresets, GetOutsideTheListGivesNull) {
    const CLegacyPreset array[] = {CLegacyPreset(CParamsValues(3, kValues), "A"),
                                   CLegacyPreset(CParamsValues(3, kValues), "B")};
    const CLegacyPresets presets(2, array);
    // Index 2 is the first one past the end of a list of two.
    EXPECT_EQ(presets.Get(2), nullptr);
    EXPECT_EQ(presets.Get(-1), nullptr);
    EXPECT_STREQ(presets.Get(1)->GetName(), "B");
}
