// What the framework's ready-made filters share: the maker's copyright notice, the one-in one-out
// process description, tables of float parameters, and reading a parameter value.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"

#include "Orvik/Containers/ValueVector.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace Orvik::Audio::DSP::Filters {

// The copyright notice of every ready-made filter's product description.
inline constexpr const char* kFiltersCopyright = "Copyright (C) the makers of Sondrel Dodod";

// One input "In" and one output "Out", built on first use and shared.
const CProcessInfo& GetOneInOneOutProcessInfo();

// One float parameter (type 2) with an empty comment.
struct SFloatParamDescription {
    const char* name;
    const char* unit;
    float min;
    float max;
    float defaultValue;
};

// A collection of the given descriptions, in order.
CBaseCoreDSPFilter::CParamsInfo MakeFloatParamsInfo(std::span<const SFloatParamDescription> descriptions);

// Value `index` of a parameter vector, 0 where the vector is shorter, so a caller that passes
// fewer values than the filter has parameters is never read past.
inline float ParamValueOr0(const Containers::IConstValueVector<float>& values, int index) {
    return index < values.GetCount() ? values.GetValue(index) : 0.0f;
}

// Passes variation 0 of a block, when it has one, to the filter's UpdateParams: how filters that
// do not follow their parameters inside a block (and ramps, for their start) take new values.
inline void ApplyFirstVariation(IFilter& filter, const IParamsVariations* paramsVariations) {
    if (paramsVariations != nullptr && paramsVariations->GetCount() > 0)
        if (const Containers::IConstValueVector<float>* values = paramsVariations->Get(0))
            filter.UpdateParams(*values);
}

// The settings of a filter that follows its parameters sample by sample inside a block, in the
// filter's working form: entry 0 the settings in force, entry 1 their increment per sample,
// entry 2 the increment's own increment. Entry has `void Advance(const Entry& increment)`, which
// adds or multiplies each component as its working form wants.
template <class Entry> class TParamsRamp {
public:
    static constexpr int kEntries = 3;

    // Takes a block's variations: entries 1 to n - 1 from the increments through toEntry (a
    // function of a value vector), where n is the count of variations, at most 3 (0 without
    // variations). Returns n; entry 0 is the filter's to set.
    template <class ToEntry> int Start(const IParamsVariations* paramsVariations, ToEntry&& toEntry) {
        const int count = paramsVariations != nullptr ? std::clamp(paramsVariations->GetCount(), 0, kEntries) : 0;
        for (int i = 1; i < count; ++i)
            if (const Containers::IConstValueVector<float>* increment = paramsVariations->Get(i))
                m_entries[static_cast<std::size_t>(i)] = toEntry(*increment);
        return count;
    }

    // After a sample of a block of `count` variations: from the highest order down, each entry
    // advances by the next. True when entry 0 moved (two or three variations).
    bool Advance(int count) {
        for (int j = count - 2; j >= 0; --j)
            m_entries[static_cast<std::size_t>(j)].Advance(m_entries[static_cast<std::size_t>(j + 1)]);
        return count >= 2;
    }

    Entry& operator[](int index) { return m_entries[static_cast<std::size_t>(index)]; }
    const Entry& operator[](int index) const { return m_entries[static_cast<std::size_t>(index)]; }

private:
    std::array<Entry, kEntries> m_entries{};
};

// Filters input channel 0 into output channel 0, each at its stride: output sample n is
// step(input sample n), called in sample order (the step advances its own ramps), so a block
// processed in place reads every sample before it is overwritten. Nothing happens without an
// input or an output stream.
template <class Step>
void ProcessFirstChannel(const Containers::IConstVector<IAudioStream>& inputs,
                         Containers::IVector<IAudioStream>& outputs, int samplesCount, Step&& step) {
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0)
        return;
    const IAudioStream& input = *inputs.GetAt(0);
    IAudioStream& output = *outputs.GetAt(0);
    const float* in = input.GetBuffer();
    float* out = output.GetBuffer();
    const std::ptrdiff_t inStride = input.GetStride();
    const std::ptrdiff_t outStride = output.GetStride();
    for (std::ptrdiff_t n = 0; n < samplesCount; ++n)
        out[n * outStride] = step(in[n * inStride]);
}

// The block loop of a single-channel filter that follows its parameters with a ramp: the ramp
// takes the block's increments through toEntry and variation 0 goes to the filter's UpdateParams;
// then every sample of channel 0 goes through step (with the settings in force), after which,
// when the ramp moved, follow(index) takes up the new entry 0 (index: the sample's place in the
// block). Nothing happens without an input or an output stream.
template <class Entry, class ToEntry, class Step, class Follow>
void ProcessRampedFirstChannel(IFilter& filter, TParamsRamp<Entry>& ramp,
                               const Containers::IConstVector<IAudioStream>& inputs,
                               Containers::IVector<IAudioStream>& outputs, int samplesCount,
                               const IParamsVariations* paramsVariations, ToEntry&& toEntry, Step&& step,
                               Follow&& follow) {
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0)
        return;
    const int variations = ramp.Start(paramsVariations, toEntry);
    ApplyFirstVariation(filter, paramsVariations);
    int index = 0;
    ProcessFirstChannel(inputs, outputs, samplesCount, [&](float x) {
        const float y = step(x);
        if (ramp.Advance(variations))
            follow(index);
        ++index;
        return y;
    });
}

} // namespace Orvik::Audio::DSP::Filters
