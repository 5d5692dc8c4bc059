// Legacy presets: owned copies of a filter's built-in presets.
#include "Orvik/Audio/DSP/LegacyPresets.h"

#include "Orvik/Core/Value.h"

#include <cstddef>

namespace Orvik::Audio::DSP {

namespace {

// Builds a preset list that owns everything it hands out, so the source array is no longer needed
// after construction. CopyText gives each preset its own text buffers, and CLegacyPresets copies
// the presets in order, counting those of stored values.
std::unique_ptr<char[]> CopyText(const char* text) { return std::unique_ptr<char[]>(Core::DuplicateText(text)); }

} // namespace

CLegacyPreset::CLegacyPreset(const Containers::IConstValueVector<float>& values, const char* name, int type)
    : m_type(type), m_name(CopyText(name)), m_comment(CopyText("")), m_values(values) {}

// The text is held in unique_ptr, which cannot be copied, so a new buffer is made for each string.
CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : ILegacyPreset(), m_type(other.m_type), m_name(CopyText(other.m_name.get())),
      m_comment(CopyText(other.m_comment.get())), m_values(other.m_values) {}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets) {
    if (presets == nullptr || count <= 0)
        return;
    m_presets = std::make_unique<std::unique_ptr<CLegacyPreset>[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_presets[i] = std::make_unique<CLegacyPreset>(presets[i]);
        if (m_presets[i]->GetType() == CLegacyPreset::kStoredValues)
            ++m_storedCount;
    }
    m_count = count;
}

const ILegacyPreset* CLegacyPresets::Get(int index) const {
    // An empty list keeps m_count at 0, so this check also keeps the unallocated array from being
    // indexed.
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_presets[index].get();
}

} // namespace Orvik::Audio::DSP
