// Factory presets from the factory presets file and the core's built-in presets.
#include "Orvik/Audio/Plugin/AudioPluginPresets.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Core/Random15.h"
#include "Orvik/Serialization/ValueText.h"

#include <algorithm>
#include <ctime>

namespace Orvik::Audio::Plugin {

namespace {

// The entry name of factory preset `index`: "Preset0", "Preset1" ...
Core::CCharString PresetEntryName(int index) { return Serialization::MakeIndexedName("Preset", index); }

// The float nearest to 1/32767: a draw of the 15-bit generator times it lies in [0, 1].
constexpr float kDrawScale = 3.0518509e-05f;

// Seeds the generator from the clock, reseeds it with its own first draw and skips 0 to 9 draws,
// so that presets loaded in quick succession still start far apart in the sequence.
void SeedRandomDraws(unsigned int clock) {
    Core::SeedRandom15(clock);
    Core::SeedRandom15(static_cast<unsigned int>(Core::NextRandom15()));
    const int skipped = Core::NextRandom15() % 10;
    for (int i = 0; i < skipped; ++i)
        Core::NextRandom15();
}

} // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream) {
    char* text = nullptr;
    const bool read = stream.ReadString("progName", text);
    // Attach runs only after a successful read, so the initial null in text never reaches it.
    if (read)
        m_name.Attach(text);
    else
        m_name.SetText("", true);
    return read;
}

const char* CAudioPluginXMLPreset::GetName() {
    if (m_owner == nullptr)
        return "";
    CProgramNameDeSerializer reader;
    // The name goes through a local reader, so m_name is overwritten only when ReadObject reports
    // success. The text is copied because the reader and its string end with this call. The
    // returned pointer refers to m_name, which a later call may rewrite.
    if (m_owner->GetPresetsData().ReadObject(PresetEntryName(m_index).GetText(), reader))
        m_name.SetText(reader.GetName(), true);
    return m_name.GetText();
}

void CAudioPluginXMLPreset::Load() {
    if (m_owner == nullptr)
        return;
    // The owner is both the source of the data and the object read into.
    m_owner->GetPresetsData().ReadObject(PresetEntryName(m_index).GetText(), *m_owner);
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner) {
    int count = 0;
    // A negative count is treated like a missing one: -3 gives 0, while 5000 is cut to 4096 below.
    // Both limits must apply before SetSize, which would otherwise take the file's number as it
    // is.
    if (!owner->GetPresetsData().ReadInt("PresetCount", count) || count < 1)
        count = 0;
    count = std::min(count, kMaximumFactoryPresets);
    GetItems().SetSize(count, false);
    // Items start without an owner, and until Set gives them one their GetName returns "" and
    // their Load does nothing.
    for (int i = 0; i < count; ++i)
        GetItems().data[i].Set(owner, i);
}

const char* CAudioPluginLegacyPreset::GetName() {
    if (m_owner == nullptr)
        return "";
    const DSP::ILegacyPreset* preset = m_owner->GetFilter().GetLegacyPresets().Get(m_index);
    if (preset == nullptr || preset->GetName() == nullptr)
        return "";
    return preset->GetName();
}

void CAudioPluginLegacyPreset::Load() {
    if (m_owner == nullptr)
        return;
    const DSP::ILegacyPreset* preset = m_owner->GetFilter().GetLegacyPresets().Get(m_index);
    if (preset == nullptr)
        return;
    IInputParams* params = m_owner->GetConnections().GetInputParams();
    // At least one param is needed for GetAt(0), and it also keeps GetCount() - 1 below from going
    // negative.
    if (params != nullptr && params->GetCount() > 0) {
        params->GetAt(0)->SetValue(0.0f);
        const Containers::IConstValueVector<float>& values = preset->GetValues();
        // Param 0 is the bypass and has no stored value, so value i belongs to param i + 1. With 6
        // values and 5 params, count is min(6, 4) = 4, and values 0 to 3 go to params 1 to 4.
        const int count = std::min(values.GetCount(), params->GetCount() - 1);
        switch (preset->GetType()) {
        case DSP::CLegacyPreset::kStoredValues:
            for (int i = 0; i < count; ++i)
                params->GetAt(i + 1)->SetValue(values.GetValue(i));
            break;
        case DSP::CLegacyPreset::kRandomising:
            // Seeded once per load, before the loop, so that the params take successive draws.
            // Without a clock source the seed is 0.
            SeedRandomDraws(m_clock != nullptr ? m_clock() : 0u);
            for (int i = 0; i < count; ++i) {
                // Here a stored value only selects: 0 leaves the param as it is and uses up no
                // draw, while the size of any other value is ignored.
                if (values.GetValue(i) == 0.0f)
                    continue;
                auto* param = params->GetAt(i + 1);
                const float min = param->GetInfo().GetMin();
                const float max = param->GetInfo().GetMax();
                const float draw = static_cast<float>(Core::NextRandom15());
                // Maps the draw linearly onto the param's range. With min 20 and max 220, a draw
                // of 0 gives 20 and a draw of 16384 gives about 120.
                param->SetValue(min + (draw * kDrawScale) * (max - min));
            }
            break;
        default:
            break;
        }
    }
    m_owner->SetProgramName(preset->GetName());
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner,
                                                     CAudioPluginLegacyPreset::ClockSource clock) {
    const int count = owner->GetFilter().GetLegacyPresets().GetCount();
    GetItems().SetSize(count, false);
    for (int i = 0; i < count; ++i)
        GetItems().data[i].Set(owner, i, clock);
}

// std::clock returns -1 when the time is unavailable. The cast turns that into the largest
// unsigned value, which still serves as a seed.
unsigned int CAudioPluginLegacyPresets::ProcessorClock() { return static_cast<unsigned int>(std::clock()); }

} // namespace Orvik::Audio::Plugin
