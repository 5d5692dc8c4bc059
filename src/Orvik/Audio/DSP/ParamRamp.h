// One parameter moving sample by sample inside a block as the block's variations describe it:
// the rule every filter that honours variations follows, for filters that keep plain values.
#pragma once

#include "Orvik/Audio/DSP/ParamsVariations.h"

namespace Orvik::Audio::DSP {

class CParamRamp {
public:
    explicit CParamRamp(float value = 0.0f) : m_value(value) {}

    // Takes parameter `index` of a block's variations (at most three count). With at least one,
    // the value becomes variation 0's entry; the increments are those of variations 1 and 2, or 0,
    // so a block without variations leaves the value standing.
    void Start(const IParamsVariations& variations, int index);

    // The value for the current sample.
    float GetValue() const { return m_value; }

    // Moves to the next sample: the increment first takes the second-order increment, then the
    // value takes the increment.
    void Advance() {
        m_increment += m_secondIncrement;
        m_value += m_increment;
    }

private:
    float m_value;
    float m_increment = 0.0f;
    float m_secondIncrement = 0.0f;
};

} // namespace Orvik::Audio::DSP
