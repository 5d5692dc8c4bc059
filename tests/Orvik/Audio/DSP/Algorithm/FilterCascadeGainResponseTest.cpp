// Tests of the cascade gain: the product of its sections and odd stage, and its stored form.
#include "Orvik/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"

#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvik::Audio::DSP::Algorithm;

namespace {

// Half of this rate is 24000 Hz, which is why 24001 Hz serves below as a frequency just out of
// range.
constexpr double kInvRate = 1.0 / 48000.0;

// A section needs both its coefficients and its inverse rate before its gain at a frequency means
// anything, so both are set here.
CBiquadGain Section(const SBiquadCoefficients& c) {
    CBiquadGain section;
    section.SetCoefficients(c);
    section.SetInvSampleRate(kInvRate);
    return section;
}

// Reads a nested stored object with a test's own function.
class CNestedReader : public Orvik::Serialization::IDeSerialize {
public:
    // The function is copied into the reader, but what a lambda captures by reference is not, so
    // those variables must outlive the read.
    explicit CNestedReader(std::function<void(const Orvik::Serialization::IReadDataStream&)> read) : m_read(read) {}
    // It reports success whatever the function finds, so failed reads inside must be caught by
    // expectations in the function itself.
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        m_read(stream);
        return true;
    }

private:
    std::function<void(const Orvik::Serialization::IReadDataStream&)> m_read;
};

// Builds a cascade whose sections differ only in their first coefficient: 0.2, 0.3, 0.4 and so on.
// A section that is lost, repeated or swapped therefore shows up when coefficients are compared.
CFilterCascadeGainResponse Cascade(int sections, bool oddStage) {
    CFilterCascadeGainResponse cascade;
    // The array takes its size first, since the loop writes straight into its data.
    cascade.GetSections().SetSize(sections, false);
    for (int i = 0; i < sections; ++i)
        cascade.GetSections().data[i] = Section({0.2 + 0.1 * i, 0.1, 0.05, 0.3, -0.2});
    cascade.SetUseOddStage(oddStage);
    // The odd filter is set up even when the flag is off, so a cascade that ignored the flag would
    // give a different gain.
    cascade.GetOddFilter().SetCoefficients({0.5, 0.5, 0.25});
    cascade.GetOddFilter().SetInvSampleRate(kInvRate);
    return cascade;
}

} // namespace

// The product starts from 1, so no sections and no odd stage give exactly 1, and the odd stage
// alone gives its own gain without rounding. The last case has a configured odd filter with its
// flag off, which must leave the 1 untouched.
TEST(FilterCascadeGainResponse, AnEmptyCascadeIsOneAndTheOddStageAloneIsItsGain) {
    const CFilterCascadeGainResponse empty;
    EXPECT_EQ(empty.GetValue(1000.0f), 1.0f);
    const CFilterCascadeGainResponse oddOnly = Cascade(0, true);
    EXPECT_EQ(oddOnly.GetValue(1000.0f), oddOnly.GetOddFilter().GetValue(1000.0f));
    EXPECT_EQ(Cascade(0, false).GetValue(1000.0f), 1.0f);
}

TEST(FilterCascadeGainResponse, MultipliesTheGainsOfItsSectionsAndOddStage) {
    const CFilterCascadeGainResponse cascade = Cascade(3, true);
    for (float f : {0.0f, 700.0f, 9000.0f, 23000.0f}) {
        // The expected product is gathered in double and rounded to float once, so the comparison
        // allows a few units in the last place rather than asking for equal bits.
        double expected = cascade.GetOddFilter().GetValue(f);
        for (int i = 0; i < 3; ++i)
            expected *= cascade.GetSections().data[i].GetValue(f);
        EXPECT_FLOAT_EQ(cascade.GetValue(f), static_cast<float>(expected)) << f;
    }
    EXPECT_EQ(cascade.GetValue(24001.0f), 0.0f); // every section is 0 above half the rate
}

// The top level holds three values: the object "biquads", the flag and the odd filter. Inside
// "biquads" are a count and one object per section, named filter0, filter1 and onwards. Renaming
// any of them would make existing stores unreadable.
TEST(FilterCascadeGainResponse, IsStoredAsSectionsFlagAndOddStage) {
    const CFilterCascadeGainResponse source = Cascade(2, true);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(source.Serialize(content));
    EXPECT_EQ(content.GetValuesCount(), 3);
    int count = 0;
    CBiquadGain sections[2];
    CNestedReader biquads([&](const Orvik::Serialization::IReadDataStream& stream) {
        EXPECT_TRUE(stream.ReadInt("filterCount", count));
        EXPECT_TRUE(stream.ReadObject("filter0", sections[0]));
        EXPECT_TRUE(stream.ReadObject("filter1", sections[1]));
    });
    ASSERT_TRUE(content.ReadObject("biquads", biquads));
    EXPECT_EQ(count, 2);
    // Section 1 starts with 0.3 and section 0 with 0.2, so this also proves the order of the
    // sections.
    EXPECT_EQ(sections[1].GetCoefficients(), source.GetSections().data[1].GetCoefficients());
    bool useOddStage = false;
    EXPECT_TRUE(content.ReadBool("useOddStage", useOddStage));
    EXPECT_TRUE(useOddStage);
    CMonoQuadGain oddFilter;
    ASSERT_TRUE(content.ReadObject("oddFilter", oddFilter));
    EXPECT_EQ(oddFilter.GetCoefficients(), source.GetOddFilter().GetCoefficients());
}

TEST(FilterCascadeGainResponse, ReadingTakesTheStoredNumberOfSectionsWhateverItHeld) {
    const CFilterCascadeGainResponse source = Cascade(3, false);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(source.Serialize(content));
    // The target starts empty, smaller and larger than the stored three sections, so reading must
    // both grow and shrink the array. Its odd stage starts switched on, so the stored false has to
    // overwrite it.
    for (int before : {0, 1, 5, 40}) {
        SCOPED_TRACE(before);
        CFilterCascadeGainResponse read = Cascade(before, true);
        ASSERT_TRUE(read.DeSerialize(content));
        ASSERT_EQ(read.GetSections().size, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read.GetSections().data[i].GetCoefficients(), source.GetSections().data[i].GetCoefficients());
        EXPECT_FALSE(read.GetUseOddStage());
        EXPECT_EQ(read.GetValue(3000.0f), source.GetValue(3000.0f));
    }
}

// A missing section object makes the whole read return false, yet the flag and the odd filter are
// still taken. A caller that sees false may thus hold a partly changed cascade.
TEST(FilterCascadeGainResponse, AStoreWithoutSectionsFailsButReadsTheRest) {
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(Cascade(2, true).Serialize(content));
    ASSERT_TRUE(content.RemoveValue("biquads"));
    CFilterCascadeGainResponse read;
    EXPECT_FALSE(read.DeSerialize(content));
    EXPECT_TRUE(read.GetUseOddStage());
    EXPECT_EQ(read.GetOddFilter().GetCoefficients(), (SMonoQuadCoefficients{0.5, 0.5, 0.25}));
}

TEST(FilterCascadeGainResponse, CopiesAndClonesCarryEverySection) {
    const CFilterCascadeGainResponse source = Cascade(4, true);
    // The clone comes back as a raw pointer to the function interface and belongs to the caller,
    // hence the unique_ptr. The cast then shows that the concrete type survived.
    const std::unique_ptr<Orvik::Math::IFunction> clone(source.Clone());
    const auto* cascade = dynamic_cast<const CFilterCascadeGainResponse*>(clone.get());
    ASSERT_NE(cascade, nullptr);
    EXPECT_EQ(cascade->GetSections().size, 4);
    EXPECT_TRUE(cascade->GetUseOddStage());
    EXPECT_EQ(cascade->GetValue(5000.0f), source.GetValue(5000.0f));
}
