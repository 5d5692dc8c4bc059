// The base of every single ("core") filter: implements most of the filter contract from a set of
// description collections and a few fields, and turns it into seven hooks that a core overrides.
#pragma once

#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

#include <cstdint>

namespace Orvik::Audio::DSP {

// A core fills its descriptions in its constructor, implements Clone, GetProductInfo and
// GetProcessInfo, and overrides what it needs: UpdateParams, the hooks below, and the output
// getters of the kinds of output it has (the base returns shared empty collections).
//
// Blocks without input are processed as silence while the tail lasts (counted from the last
// block with real input), then skipped and their outputs silenced.
class CBaseCoreDSPFilter : public virtual IFilter {
public:
    using CParamsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStringsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CCurvesInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CSurfacesInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;

    // Sample rate 0, tail and latency 0, empty collections, silence counter 0.
    CBaseCoreDSPFilter() = default;
    // Copies the sample rate, tail, latency, silence counter and every description (descriptions
    // are copied, not shared).
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
    ~CBaseCoreDSPFilter() override = default;

    // Stores the rate, lets the core react (OnSamplingRateChanged may ask for the defaults), applies
    // the default parameter values when a reset is asked for, zeroes the silence counter, then
    // Reset and UpdateOutputs.
    void SetSamplingRate(double samplingRate, bool& resetParams) override;
    void FreeResources() override {}
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return m_inputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override {
        return m_inputParamsInfo;
    }
    void UpdateParams(const Containers::IConstValueVector<float>& /*values*/) override {}
    int GetTailSize() const override { return m_tailSize; }
    int GetLatency() const override { return m_latency; }
    // Restarts the tail count; runs ProcessAudio when the block has both inputs and outputs, then
    // AfterProcess in any case.
    void Process(const CProcessData& data) override;
    // Without outputs: false, and nothing changes. While the silence counter is below the tail:
    // ProcessAudio on silent inputs, true. Afterwards: entry 0 of the variations (if any) goes to
    // UpdateParams, SkipSamples, the outputs are silenced, false.
    bool ProcessEmptyInput(const CProcessData& data) override;
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    // UpdateOutputParamsValues, then UpdateOutputCurves.
    void UpdateOutputs() override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override {
        return m_outputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override {
        return m_outputParamsInfo;
    }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override;
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override {
        return m_outputStringsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override {
        return m_outputStringsInfo;
    }
    const Containers::IConstValueVector<const char*>& GetOutputStrings() const override;
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override {
        return m_outputCurvesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override {
        return m_outputCurvesInfo;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override;
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override {
        return m_outputSurfacesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override {
        return m_outputSurfacesInfo;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const override;
    Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() override;
    const ILegacyPresets& GetLegacyPresets() const override;

    // Hz; 0 until the first SetSamplingRate.
    double GetSamplingRate() const { return m_samplingRate; }
    // Samples processed since the last block with real input.
    std::int64_t GetSilenceCounter() const { return m_silenceCounter; }

protected:
    // The copy operation of derived copy assignments: the same fields as the copy constructor.
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter& other) = default;

    // The core's hooks, in the order of its virtual table. Each does nothing unless overridden.

    // `samplesCount` samples of a block skipped because the tail is over.
    virtual void SkipSamples(int samplesCount);
    // Computes the output parameter values.
    virtual void UpdateOutputParamsValues();
    // Computes the output curves and sets the dirty flag of each curve that changed.
    virtual void UpdateOutputCurves();
    // Called once the new rate is stored; may set `resetParams` to ask for the default values.
    virtual void OnSamplingRateChanged(bool& resetParams);
    // Returns the processing state to its start; what it clears is the core's choice.
    virtual void Reset();
    // After every Process block, whether or not ProcessAudio ran.
    virtual void AfterProcess(const CProcessData& data);
    // The core's work for one block. `inputs` are silent streams when the block had no input;
    // `paramsVariations` may be null.
    virtual void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                              Containers::IVector<IAudioStream>& outputs, int samplesCount,
                              const IParamsVariations* paramsVariations);

    // Each collection takes the source's count and a copy of every description.
    void SetInputParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    void SetOutputParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    void SetOutputCurvesInfo(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source);

    // Restarts the tail count, as a block of real input does.
    void ResetSilenceCounter() { m_silenceCounter = 0; }

    // Samples; the core sets them (the base getters return them).
    void SetTailSize(int tailSize) { m_tailSize = tailSize; }
    void SetLatency(int latency) { m_latency = latency; }

    // The descriptions, filled by the core's constructor and unchanged afterwards.
    CParamsInfo m_inputParamsInfo;
    CParamsInfo m_outputParamsInfo;
    CStringsInfo m_outputStringsInfo;
    CCurvesInfo m_outputCurvesInfo;
    CSurfacesInfo m_outputSurfacesInfo;

    // Samples processed since the last block with real input. Only the base advances it; it
    // stops short of the largest 64-bit value instead of wrapping.
    std::int64_t m_silenceCounter = 0;

private:
    double m_samplingRate = 0.0;
    int m_tailSize = 0;
    int m_latency = 0;
};

} // namespace Orvik::Audio::DSP
