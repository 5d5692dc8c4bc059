// Process information: the named audio channels of a filter.
#include "Orvik/Audio/DSP/ProcessInfo.h"

namespace Orvik::Audio::DSP {

CProcessInfo::CProcessInfo(int inputsCount, int outputsCount, const CInputInfo* inputs)
    : m_inputs(inputsCount), m_outputs(outputsCount) {
    if (inputs == nullptr)
        return;
    for (int i = 0; i < m_inputs.GetCount(); ++i)
        m_inputs.GetItems().data[i].CopyFrom(inputs[i]);
}

} // namespace Orvik::Audio::DSP
