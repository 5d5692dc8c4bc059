// Legacy presets: the named sets of input parameter values that a filter carries built in, offered
// as factory presets when no factory preset file exists. Built once, then only read.
#pragma once

#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Containers/ValueVector.h"

#include <memory>

namespace Orvik::Audio::DSP {

class ILegacyPreset {
public:
    // 0: stored values, applied as they are; 1: randomising, whose non-zero values mark the
    // parameters that are set to random values within their ranges.
    virtual int GetType() const = 0;
    // Null when the preset has no name.
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    // One value per input parameter of the filter, in parameter order.
    virtual const Containers::IConstValueVector<float>& GetValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

class CLegacyPreset : public ILegacyPreset {
public:
    static constexpr int kStoredValues = 0;
    static constexpr int kRandomising = 1;

    // A copy of `values` under a copy of `name` (null leaves the preset unnamed), with the empty
    // comment.
    CLegacyPreset(const Containers::IConstValueVector<float>& values, const char* name, int type = kStoredValues);
    // Independent of the source: type, values, name and comment are copied.
    CLegacyPreset(const CLegacyPreset& other);
    CLegacyPreset& operator=(const CLegacyPreset&) = delete;

    int GetType() const override { return m_type; }
    const char* GetName() const override { return m_name.get(); }
    const char* GetComment() const override { return m_comment.get(); }
    const Containers::IConstValueVector<float>& GetValues() const override { return m_values; }

private:
    int m_type;
    std::unique_ptr<char[]> m_name; // null when unnamed
    std::unique_ptr<char[]> m_comment;
    CParamsValues m_values;
};

class ILegacyPresets {
public:
    virtual int GetCount() const = 0;
    // The presets of stored values (type 0).
    virtual int GetStoredCount() const = 0;
    // Preset `index`; null outside [0, GetCount()).
    virtual const ILegacyPreset* Get(int index) const = 0;
    virtual ~ILegacyPresets() = default;
};

class CLegacyPresets : public ILegacyPresets {
public:
    // Copies of presets[0 .. count - 1], in order. Without an array, or with a count of 0 or less,
    // the list is empty.
    explicit CLegacyPresets(int count = 0, const CLegacyPreset* presets = nullptr);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;

    int GetCount() const override { return m_count; }
    int GetStoredCount() const override { return m_storedCount; }
    const ILegacyPreset* Get(int index) const override;

private:
    std::unique_ptr<std::unique_ptr<CLegacyPreset>[]> m_presets;
    int m_count = 0;
    int m_storedCount = 0;
};

} // namespace Orvik::Audio::DSP
