// The presets an instance offers: the entries of the factory presets file, or the core's built-in
// presets when that file does not load. A preset's state is always a preset document.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Serialization/DataStream.h"

#include <cstdint>

namespace Orvik::Audio::Plugin {

class CAudioPluginInternalsBase;

class IPreset {
public:
    // The preset's name, owned by the preset; "" when it has none.
    virtual const char* GetName() = 0;
    // Applies the preset to the plug-in.
    virtual void Load() = 0;
    virtual ~IPreset() = default;
};

// Reads "progName" of a preset document and nothing else.
class CProgramNameDeSerializer : public virtual Serialization::IDeSerialize {
public:
    // Keeps the text read, or the empty text when the read fails; returns whether it succeeded.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetName() const { return m_name.GetText(); }

private:
    Core::CCharString m_name;
};

// Entry "Preset" + index of the factory presets data that the owner loaded at construction.
class CAudioPluginXMLPreset : public virtual IPreset {
public:
    CAudioPluginXMLPreset() = default;
    CAudioPluginXMLPreset(CAudioPluginInternalsBase* owner, std::int32_t index) : m_owner(owner), m_index(index) {}

    // Reads the entry's "progName" again at every call; keeps the last name read when the entry
    // has none (empty at first).
    const char* GetName() override;
    // Reads the entry into the owner as a preset document; a missing entry changes nothing.
    void Load() override;

    void Set(CAudioPluginInternalsBase* owner, std::int32_t index) {
        m_owner = owner;
        m_index = index;
    }

private:
    CAudioPluginInternalsBase* m_owner = nullptr; // borrowed
    std::int32_t m_index = 0;
    Core::CCharString m_name;
};

// Built-in preset `index` of the owner's core.
class CAudioPluginLegacyPreset : public virtual IPreset {
public:
    // The seed of the randomising presets' draws: the processor clock.
    using ClockSource = unsigned int (*)();

    CAudioPluginLegacyPreset() = default;
    CAudioPluginLegacyPreset(CAudioPluginInternalsBase* owner, std::int32_t index, ClockSource clock)
        : m_owner(owner), m_index(index), m_clock(clock) {}

    // "" without an owner or when the core has no preset of this index.
    const char* GetName() override;
    // Sets "Bypass" Off and the core's params through the host's input-param adapter (stored
    // values, or random values inside each param's range for a randomising preset), then the
    // program name; without a host connection only the program name. An index the core does not
    // have changes nothing.
    void Load() override;

    void Set(CAudioPluginInternalsBase* owner, std::int32_t index, ClockSource clock) {
        m_owner = owner;
        m_index = index;
        m_clock = clock;
    }

private:
    CAudioPluginInternalsBase* m_owner = nullptr; // borrowed
    std::int32_t m_index = 0;
    ClockSource m_clock = nullptr;
};

// The most items a factory presets file lists: its "PresetCount" is read from a file like any
// other, and a count of two billion would otherwise ask for a list of gigabytes. No menu shows
// more presets than this anyway.
constexpr int kMaximumFactoryPresets = 4096;

// The factory presets file's entries: "PresetCount" items (none when it is missing or below 1, at
// most kMaximumFactoryPresets).
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<
                                   CAudioPluginXMLPreset, IPreset, Containers::IVector<IPreset>,
                                   Core::TNCDynamicVector<CAudioPluginXMLPreset, Core::CStepGrowthStrategy>> {
public:
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner);
};

// One item per built-in preset of the owner's core, counted at construction.
class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<
                                      CAudioPluginLegacyPreset, IPreset, Containers::IVector<IPreset>,
                                      Core::TNCDynamicVector<CAudioPluginLegacyPreset, Core::CStepGrowthStrategy>> {
public:
    // `clock` seeds the randomising presets; the processor clock unless a caller needs another.
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner,
                                       CAudioPluginLegacyPreset::ClockSource clock = &ProcessorClock);

    // The processor time used so far, in clock ticks.
    static unsigned int ProcessorClock();
};

} // namespace Orvik::Audio::Plugin
