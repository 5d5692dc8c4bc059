// The core filter base: sample-rate changes with default parameters, the tail-gated processing of
// blocks without input, and the empty outputs of cores that have none of a kind.
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"

#include "Orvik/Audio/DSP/AudioStreamOperations.h"
#include "Orvik/Audio/DSP/EmptyFilterObjects.h"
#include "Orvik/Audio/DSP/EmptyStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <limits>

namespace Orvik::Audio::DSP {

void CBaseCoreDSPFilter::SetSamplingRate(double samplingRate, bool& resetParams) {
    m_samplingRate = samplingRate;
    OnSamplingRateChanged(resetParams);
    if (resetParams) {
        const int count = m_inputParamsInfo.GetCount();
        CParamsValues defaults(count);
        for (int i = 0; i < count; ++i)
            defaults.SetValue(i, m_inputParamsInfo.GetAt(i)->GetDefault());
        UpdateParams(defaults);
    }
    m_silenceCounter = 0;
    Reset();
    UpdateOutputs();
}

void CBaseCoreDSPFilter::Process(const CProcessData& data) {
    m_silenceCounter = 0;
    if (data.inputs != nullptr && data.outputs != nullptr)
        ProcessAudio(*data.inputs, *data.outputs, data.samplesCount, data.paramsVariations);
    AfterProcess(data);
}

bool CBaseCoreDSPFilter::ProcessEmptyInput(const CProcessData& data) {
    if (data.outputs == nullptr)
        return false;
    // A negative block length is a caller's error; it must not move the counter backwards.
    const std::int64_t advance = data.samplesCount > 0 ? data.samplesCount : 0;
    // Asked for every block, so a core may derive its tail from its current settings.
    if (m_silenceCounter < GetTailSize()) {
        m_silenceCounter += advance; // below an int tail, so far from the 64-bit limit
        const CEmptyStreams silence(GetProcessInfo().GetInputsInfo().GetCount(), data.samplesCount);
        ProcessAudio(silence, *data.outputs, data.samplesCount, data.paramsVariations);
        return true;
    }
    if (data.paramsVariations != nullptr && data.paramsVariations->GetCount() > 0) {
        if (const Containers::IConstValueVector<float>* startValues = data.paramsVariations->Get(0))
            UpdateParams(*startValues);
    }
    SkipSamples(data.samplesCount);
    ZeroStreams(*data.outputs);
    // Saturates instead of wrapping, so an endless silence keeps the tail over.
    if (m_silenceCounter < std::numeric_limits<std::int64_t>::max() - advance)
        m_silenceCounter += advance;
    return false;
}

void CBaseCoreDSPFilter::UpdateOutputs() {
    UpdateOutputParamsValues();
    UpdateOutputCurves();
}

const Containers::IConstValueVector<float>& CBaseCoreDSPFilter::GetOutputParamsValues() const {
    return GetEmptyParamsValues();
}

const Containers::IConstValueVector<const char*>& CBaseCoreDSPFilter::GetOutputStrings() const {
    return GetEmptyStrings();
}

const Containers::IConstValueVector<const Math::IFunction&>& CBaseCoreDSPFilter::GetOutputCurves() const {
    return GetEmptyCurves();
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCurvesDirtyFlags() { return GetEmptyDirtyFlags(); }

const Containers::IConstValueVector<const Math::IBinaryFunction&>& CBaseCoreDSPFilter::GetOutputSurfaces() const {
    return GetEmptySurfaces();
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputSurfacesDirtyFlags() { return GetEmptyDirtyFlags(); }

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const { return GetEmptyLegacyPresets(); }

void CBaseCoreDSPFilter::SkipSamples(int /*samplesCount*/) {}
void CBaseCoreDSPFilter::UpdateOutputParamsValues() {}
void CBaseCoreDSPFilter::UpdateOutputCurves() {}
void CBaseCoreDSPFilter::OnSamplingRateChanged(bool& /*resetParams*/) {}
void CBaseCoreDSPFilter::Reset() {}
void CBaseCoreDSPFilter::AfterProcess(const CProcessData& /*data*/) {}
void CBaseCoreDSPFilter::ProcessAudio(const Containers::IConstVector<IAudioStream>& /*inputs*/,
                                      Containers::IVector<IAudioStream>& /*outputs*/, int /*samplesCount*/,
                                      const IParamsVariations* /*paramsVariations*/) {}

void CBaseCoreDSPFilter::SetInputParamsInfo(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source) {
    m_inputParamsInfo.CopyFrom(source);
}

void CBaseCoreDSPFilter::SetOutputParamsInfo(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source) {
    m_outputParamsInfo.CopyFrom(source);
}

void CBaseCoreDSPFilter::SetOutputCurvesInfo(
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source) {
    m_outputCurvesInfo.CopyFrom(source);
}

} // namespace Orvik::Audio::DSP
