// Tests of the presets: entries of the factory presets file (names read from the file, loading a
// whole document, missing entries and counts), and the core's built-in presets of stored and of
// random values, their program names and their indexes.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Audio/Plugin/AudioPluginPresets.h"
#include "Orvik/Core/Random15.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvik;
using Orvik::Audio::Plugin::CAudioPluginInternalsBase;
using Orvik::Audio::Plugin::CAudioPluginLegacyPreset;
using Orvik::Audio::Plugin::CAudioPluginLegacyPresets;
using OrvikTest::CTestCore;
using OrvikTest::SCoreShape;

namespace {

// A preset document naming its program and setting core param 1 ("param1").
class CPresetEntry : public Serialization::ISerialize {
public:
    // A null name leaves "progName" out of the document. Both values are only kept here and
    // written when Serialize runs, and the name is held as a bare pointer, so it has to outlive
    // the entry; the tests pass string literals.
    CPresetEntry(const char* name, float param1) : m_name(name), m_param1(param1) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        stream.WriteInt("version", 2);
        if (m_name != nullptr)
            stream.WriteString("progName", m_name);
        struct CParams : Serialization::ISerialize {
            float value;
            bool Serialize(Serialization::IWriteDataStream& params) const override {
                // The count covers all three core params though only "param1" is written, so
                // loading the entry also shows what happens to params the document does not
                // mention.
                params.WriteInt("paramCount", 3);
                return params.WriteFloat("param1", value);
            }
        } params;
        params.value = m_param1;
        return stream.WriteObject("inputParams", params);
    }

private:
    const char* m_name;
    float m_param1;
};

constexpr unsigned int kFixedClock = 123457u;
// The clock is passed as a plain function pointer, so it cannot carry state of its own. A constant
// value lets a test replay the generator's sequence afterwards.
unsigned int FixedClock() { return kFixedClock; }

unsigned int g_clock = 0;
unsigned int SettableClock() { return g_clock; }

// Host params are numbered with "Bypass" at 0, so core param n is host param n + 1: "param1" of a
// document shows up at index 2 of Values().
class Presets : public ::testing::Test {
protected:
    // Writes "factory.presets" with "PresetCount" (unless negative) and the given entries.
    void WriteFactoryPresets(int count, const std::vector<std::pair<int, CPresetEntry>>& entries) {
        Serialization::CXmlDataObject file("Presets");
        if (count >= 0)
            file.WriteInt("PresetCount", count);
        // The index goes into the key, so a gap in the indexes leaves a hole in the file: entries
        // 0 and 2 give "Preset0" and "Preset2" but no "Preset1".
        for (const auto& [index, entry] : entries)
            file.WriteObject(("Preset" + std::to_string(index)).c_str(), entry);
        ASSERT_TRUE(file.SaveFile(PresetsPath().c_str()));
    }

    // An instance whose core carries `legacy` built-in presets; connected to a host adapter
    // unless `connect` is false.
    CAudioPluginInternalsBase& Make(std::vector<Audio::DSP::CLegacyPreset> legacy = {}, bool connect = true) {
        // Each call replaces the previous instance, so references taken from an earlier Make, such
        // as its presets, end here.
        plugin.reset(); // before the configuration it uses
        inputs.reset();
        m_config = std::make_unique<OrvikTest::CTestConfig>(m_folder.Path());
        core = new CTestCore(SCoreShape());
        core->legacyPresets =
            std::make_shared<Audio::DSP::CLegacyPresets>(static_cast<int>(legacy.size()), legacy.data());
        plugin = std::make_unique<CAudioPluginInternalsBase>(core, 50.0, nullptr, nullptr, m_config.get());
        // The adapter is built from the plug-in's own param list, so the plug-in has to exist
        // first. It is made even when `connect` is false, so that a test can check that nothing
        // was written to it.
        inputs = std::make_unique<OrvikTest::CInputParamsAdapter>(plugin->GetInputParamsInfo());
        if (connect)
            plugin->ConnectHost(inputs.get(), nullptr);
        return *plugin;
    }

    // Every param away from its default, "Bypass" On.
    void Scramble() {
        // 1.0 differs from the values a load is expected to give (Bypass 0, defaults 0.5 and 2.5),
        // so a param that was reset can be told from one that was left alone.
        for (int i = 0; i < inputs->GetCount(); ++i)
            inputs->Param(i).SetValue(1.0f);
    }

    std::vector<float> Values() const {
        std::vector<float> values;
        for (int i = 0; i < inputs->GetCount(); ++i)
            values.push_back(inputs->Param(i).GetValue());
        return values;
    }

    // This is the folder Make hands to the configuration; tests that need a factory file write it
    // before they call Make.
    std::string PresetsPath() const { return m_folder.Path() + "/factory.presets"; }

    OrvikTest::CTemporaryFolder m_folder;
    std::unique_ptr<OrvikTest::CTestConfig> m_config;
    CTestCore* core = nullptr;
    std::unique_ptr<CAudioPluginInternalsBase> plugin;
    std::unique_ptr<OrvikTest::CInputParamsAdapter> inputs;
};

// The meaning of `values` depends on `type`: with 0 they are the values to set, with 1 a non-zero
// entry marks a param to be randomised and a zero leaves it as it is. Any other type used here
// sets no param.
Audio::DSP::CLegacyPreset MakeLegacy(const char* name, std::vector<float> values, int type) {
    return Audio::DSP::CLegacyPreset(Audio::DSP::CParamsValues(static_cast<int>(values.size()), values.data()), name,
                                     type);
}

} // namespace

TEST_F(Presets, FactoryPresetsAreListedByNameAndLoadTheirWholeDocument) {
    WriteFactoryPresets(2, {{0, CPresetEntry("Warm", 3.0f)}, {1, CPresetEntry("Bright", 8.0f)}});
    auto& presets = Make().GetPresets();
    ASSERT_EQ(presets.GetCount(), 2);
    EXPECT_STREQ(presets.GetAt(0)->GetName(), "Warm");
    EXPECT_STREQ(presets.GetAt(1)->GetName(), "Bright");

    Scramble();
    presets.GetAt(1)->Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Bright");
    // 8.0 is the entry's "param1". The other params go back to their defaults instead of staying
    // at the scrambled 1.0, because a document is loaded as a whole.
    const std::vector<float> expected = {0.0f, 0.5f, 8.0f, 2.5f}; // Bypass Off, others at their defaults
    EXPECT_EQ(Values(), expected);
}

TEST_F(Presets, MissingFactoryEntriesHaveNoNameAndLoadNothing) {
    WriteFactoryPresets(3, {{0, CPresetEntry("Only", 1.0f)}, {2, CPresetEntry(nullptr, 4.0f)}});
    auto& presets = Make().GetPresets();
    ASSERT_EQ(presets.GetCount(), 3);
    EXPECT_STREQ(presets.GetAt(1)->GetName(), "");
    Scramble();
    plugin->SetProgramName("Mine");
    presets.GetAt(1)->Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Mine");
    // All four params, Bypass included, keep the scrambled value: a missing entry does not even
    // switch Bypass off.
    EXPECT_EQ(Values(), std::vector<float>(4, 1.0f));

    // An entry without "progName" has no name, and loading it names the program "Default".
    EXPECT_STREQ(presets.GetAt(2)->GetName(), "");
    presets.GetAt(2)->Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Default");
    EXPECT_EQ(inputs->Param(2).GetValue(), 4.0f);
}

TEST_F(Presets, AFactoryFileWithoutAUsableCountListsNothingAndKeepsTheBuiltInPresetsAway) {
    for (const int count : {-1, 0, -5}) {
        SCOPED_TRACE(count);
        // "Preset0" is in the file each time, so an empty list comes from the count alone. The
        // core also offers one preset, which must not appear in its place.
        WriteFactoryPresets(count, {{0, CPresetEntry("Hidden", 1.0f)}});
        auto& presets = Make({MakeLegacy("Built In", {1.0f, 2.0f, 3.0f}, 0)}).GetPresets();
        EXPECT_EQ(presets.GetCount(), 0);
    }
}

TEST_F(Presets, AnAbsurdFactoryCountListsNoMoreThanTheBoundAndTheEntriesStillLoad) {
    // The count is the largest 32-bit int; the list is cut to the bound, and the places without an
    // entry behave like missing ones.
    WriteFactoryPresets(2147483647, {{0, CPresetEntry("Warm", 3.0f)}});
    auto& presets = Make().GetPresets();
    ASSERT_EQ(presets.GetCount(), Audio::Plugin::kMaximumFactoryPresets);
    EXPECT_STREQ(presets.GetAt(0)->GetName(), "Warm");
    EXPECT_STREQ(presets.GetAt(Audio::Plugin::kMaximumFactoryPresets - 1)->GetName(), "");
    presets.GetAt(0)->Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Warm");
}

TEST_F(Presets, AStoredValuesPresetSetsBypassOffEveryParamAndTheName) {
    Make({MakeLegacy("Stored", {4.0f, -1.0f, 9.0f}, 0)});
    ASSERT_EQ(plugin->GetPresets().GetCount(), 1);
    EXPECT_STREQ(plugin->GetPresets().GetAt(0)->GetName(), "Stored");
    Scramble();
    plugin->GetPresets().GetAt(0)->Load();
    // The three stored values land on host params 1 to 3, after Bypass, which goes from 1 to 0.
    const std::vector<float> expected = {0.0f, 4.0f, -1.0f, 9.0f};
    EXPECT_EQ(Values(), expected);
    EXPECT_STREQ(plugin->GetProgramName(), "Stored");
}

TEST_F(Presets, ARandomisingPresetDrawsFromTheSeededGeneratorOnlyForItsMarkedParams) {
    Make({MakeLegacy("Dice", {1.0f, 0.0f, 1.0f}, 1)});
    // Built directly rather than taken from the plug-in, so that the seed comes from the fixed
    // clock.
    CAudioPluginLegacyPresets presets(plugin.get(), &FixedClock);
    Scramble();
    presets.GetAt(0)->Load();

    // The sequence: seed with the clock, reseed with the first draw, skip (draw % 10) draws.
    Core::SeedRandom15(kFixedClock);
    Core::SeedRandom15(static_cast<unsigned int>(Core::NextRandom15()));
    // The draw that sets the skip is used up as well: a draw of 27 discards seven more, a draw of
    // 20 none.
    for (int skip = Core::NextRandom15() % 10; skip > 0; --skip)
        Core::NextRandom15();
    // Each call takes one draw, so the calls must follow the order of the marked params. A draw of
    // 16384 scales to about 0.5; for param 2, with range -2 to 12, that gives about 5. Results are
    // compared exactly, so the arithmetic must round as the preset's does.
    auto expectedValue = [](int param) {
        const float min = -static_cast<float>(param);
        const float max = 10.0f + static_cast<float>(param);
        return min + (static_cast<float>(Core::NextRandom15()) * 3.0518509e-05f) * (max - min);
    };
    const float first = expectedValue(0);
    const float third = expectedValue(2); // param 1 consumed no draw
    EXPECT_EQ(inputs->Param(0).GetValue(), 0.0f);
    EXPECT_EQ(inputs->Param(1).GetValue(), first);
    EXPECT_EQ(inputs->Param(2).GetValue(), 1.0f); // unchanged
    EXPECT_EQ(inputs->Param(3).GetValue(), third);
    EXPECT_STREQ(plugin->GetProgramName(), "Dice");
}

TEST_F(Presets, RandomValuesStayInsideEachParamsRange) {
    Make({MakeLegacy("Dice", {1.0f, 1.0f, 1.0f}, 1)});
    std::vector<std::vector<float>> draws;
    for (int round = 0; round < 50; ++round) {
        // Set before the presets are made and loaded, so each round is seeded from a different
        // time.
        g_clock = 1000u + static_cast<unsigned int>(round) * 7919u;
        CAudioPluginLegacyPresets presets(plugin.get(), &SettableClock);
        presets.GetAt(0)->Load();
        for (int i = 1; i <= 3; ++i) {
            const auto& info = inputs->Param(i).GetInfo();
            EXPECT_GE(inputs->Param(i).GetValue(), info.GetMin()) << i;
            EXPECT_LE(inputs->Param(i).GetValue(), info.GetMax()) << i;
        }
        draws.push_back(Values());
    }
    int changes = 0;
    for (std::size_t k = 1; k < draws.size(); ++k)
        changes += draws[k] != draws[k - 1] ? 1 : 0;
    // 50 rounds give 49 neighbouring pairs, of which at least 41 must differ; a few equal
    // neighbours are tolerated because two seeds may lead to the same values.
    EXPECT_GT(changes, 40); // loads in a row normally differ
}

TEST_F(Presets, BuiltInPresetsThatSetNoParamChangeOnlyBypassAndTheName) {
    struct SCase {
        const char* name;
        std::vector<float> values;
        int type;
    };
    // The first case randomises but marks no param; the second has a type that is neither stored
    // nor random, so its 4.0 values must not arrive.
    const SCase cases[] = {{"Quiet Dice", {0.0f, 0.0f, 0.0f}, 1}, {"Odd Type", {4.0f, 4.0f, 4.0f}, 7}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make({MakeLegacy(c.name, c.values, c.type)});
        Scramble();
        plugin->GetPresets().GetAt(0)->Load();
        const std::vector<float> expected = {0.0f, 1.0f, 1.0f, 1.0f};
        EXPECT_EQ(Values(), expected);
        EXPECT_STREQ(plugin->GetProgramName(), c.name);
    }
}

TEST_F(Presets, ABuiltInIndexTheCoreDoesNotHaveHasNoNameAndLoadsNothing) {
    Make({MakeLegacy("Stored", {4.0f, 4.0f, 4.0f}, 0)});
    Scramble();
    plugin->SetProgramName("Mine");
    // With one preset in the core, 1 is the first index out of range and 5 lies well beyond it.
    for (const int index : {1, 5}) {
        CAudioPluginLegacyPreset preset(plugin.get(), index, &FixedClock);
        EXPECT_STREQ(preset.GetName(), "");
        preset.Load();
    }
    // A default-constructed preset has no plug-in at all, and has to act like one with an unknown
    // index.
    CAudioPluginLegacyPreset orphan;
    EXPECT_STREQ(orphan.GetName(), "");
    orphan.Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Mine");
    EXPECT_EQ(Values(), std::vector<float>(4, 1.0f));
}

TEST_F(Presets, WithoutAHostConnectionABuiltInPresetOnlySetsTheName) {
    Make({MakeLegacy("Stored", {4.0f, 4.0f, 4.0f}, 0)}, false);
    Scramble();
    plugin->GetPresets().GetAt(0)->Load();
    EXPECT_STREQ(plugin->GetProgramName(), "Stored");
    // Scramble wrote straight to the adapter, which the plug-in was never given, so even Bypass
    // stays at 1.
    EXPECT_EQ(Values(), std::vector<float>(4, 1.0f));
}
