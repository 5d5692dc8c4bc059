// Stereo filters made of two copies of a mono filter: channel 0 runs through the left core and
// channel 1 through the right core. TStereoFromMonoFilter drives both cores with one set of
// parameters; TFullStereoFromMonoFilter gives each core its own copy of a range of them.
#pragma once

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/CompositeBlocks.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/MonoToStereoInfo.h"
#include "Orvik/Audio/DSP/OutputDataSyncMux.h"
#include "Orvik/Audio/DSP/ParamsValuesMux.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Audio/DSP/StereoParamsSplit.h"
#include "Orvik/Containers/VectorMux.h"
#include "Orvik/Math/ConstFunctionValuesMux.h"

#include <algorithm>
#include <utility>

namespace Orvik::Audio::DSP {

// The channels of a stereo pair of `mono`: two inputs when it reads one, two outputs when it
// writes one, named after the mono filter's channel with " (L)" and " (R)".
CProcessInfo MakeStereoProcessInfo(const IProcessInfo& mono);

// F is a mono filter (at most one input and one output stream) with a copy constructor. Every
// description the adapter shows is made from the left core's: its outputs doubled, the left
// core's outputs first. The adapter owns both cores, so the views on their vectors stay valid.
template <class F> class TStereoFromMonoFilter : public virtual IFilter {
public:
    // A prototype from a mono core: both cores are copies of `core`; each side has two channels
    // when the core has one.
    explicit TStereoFromMonoFilter(const F& core)
        : TStereoFromMonoFilter(core, core, core.GetProcessInfo().GetInputsInfo().GetCount() > 0 ? 1 : 0,
                                core.GetProcessInfo().GetOutputsInfo().GetCount() > 0 ? 1 : 0,
                                MakeStereoProcessInfo(core.GetProcessInfo())) {}

    // Copies both cores and shows the copy's own cores' descriptions and outputs.
    TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
        : TStereoFromMonoFilter(other.m_left, other.m_right, other.m_inputFlag, other.m_outputFlag,
                                other.m_processInfo) {}

    TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
    ~TStereoFromMonoFilter() override = default;

    IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_left.GetProductInfo(); }
    // Both cores get the same `resetParams`, the left core first.
    void SetSamplingRate(double samplingRate, bool& resetParams) override {
        m_left.SetSamplingRate(samplingRate, resetParams);
        m_right.SetSamplingRate(samplingRate, resetParams);
    }
    void FreeResources() override {
        m_left.FreeResources();
        m_right.FreeResources();
    }
    // The left core's own parameters, which drive both cores.
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return std::as_const(m_left).GetInputParamsInfo();
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override {
        return m_left.GetInputParamsInfo();
    }
    void UpdateParams(const Containers::IConstValueVector<float>& values) override {
        m_left.UpdateParams(values);
        m_right.UpdateParams(values);
    }
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int GetTailSize() const override { return std::max(m_left.GetTailSize(), m_right.GetTailSize()); }
    int GetLatency() const override { return std::max(m_left.GetLatency(), m_right.GetLatency()); }
    // Both cores follow the block's variations as they are.
    void Process(const CProcessData& data) override {
        RunCores(data, false, [&](int, F&) { return data.paramsVariations; });
    }
    bool ProcessEmptyInput(const CProcessData& data) override {
        return RunCores(data, true, [&](int, F&) { return data.paramsVariations; });
    }
    // The joint synchronisation when either core has one, else null.
    IOutputDataSync* GetOutputDataSync() override { return m_outputDataSync.GetSync(); }
    // Both cores' outputs, then the views on the vectors that a core may replace when it updates.
    void UpdateOutputs() override {
        m_left.UpdateOutputs();
        m_right.UpdateOutputs();
        m_outputValues.SetVectors(m_left.GetOutputParamsValues(), m_right.GetOutputParamsValues());
        m_outputCurves.SetVectors(m_left.GetOutputCurves(), m_right.GetOutputCurves());
    }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override {
        return m_outputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override {
        return m_outputParamsInfo;
    }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override {
        return m_outputStringsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override {
        return m_outputStringsInfo;
    }
    const Containers::IConstValueVector<const char*>& GetOutputStrings() const override { return m_outputStrings; }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override {
        return m_outputCurvesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override {
        return m_outputCurvesInfo;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override {
        return m_outputCurves;
    }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_curvesDirtyFlags; }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override {
        return m_outputSurfacesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override {
        return m_outputSurfacesInfo;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const override {
        return m_outputSurfaces;
    }
    Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() override { return m_surfacesDirtyFlags; }
    const ILegacyPresets& GetLegacyPresets() const override { return m_left.GetLegacyPresets(); }

protected:
    // Hands channel k of the block to core k, the left core first, with the variations that
    // `variationsOf(k, core)` gives. A block whose vectors hold fewer than the two streams the
    // adapter declares is skipped and its outputs silenced. Returns whether either core still
    // produced sound (empty-input blocks only); both cores are always called.
    template <class VariationsOf>
    bool RunCores(const CProcessData& data, bool emptyInput, VariationsOf&& variationsOf) {
        constexpr int kChannels = 2;
        const bool inputsMissing = !emptyInput && m_inputFlag != 0 && CountStreams(data.inputs) < kChannels;
        if (inputsMissing || (m_outputFlag != 0 && CountStreams(data.outputs) < kChannels)) {
            SilenceOutputs(data.outputs);
            return false;
        }
        bool sound = false;
        for (int k = 0; k < kChannels; ++k) {
            F& core = k == kLeftChannel ? m_left : m_right;
            // The core only reads its input; the one-stream vector presents the writable interface.
            CAudioStreamToStreams input(
                m_inputFlag != 0 && !emptyInput ? const_cast<IAudioStream*>(data.inputs->GetAt(k)) : nullptr);
            CAudioStreamToStreams output(m_outputFlag != 0 ? data.outputs->GetAt(k) : nullptr);
            CProcessData coreData = data;
            coreData.outputs = &output;
            coreData.paramsVariations = variationsOf(k, core);
            if (emptyInput) {
                sound = core.ProcessEmptyInput(coreData) || sound;
            } else {
                coreData.inputs = &input;
                core.Process(coreData);
            }
        }
        return sound;
    }

    F m_left;
    F m_right;

private:
    // Every member built over the adapter's own cores, as both constructors need it.
    TStereoFromMonoFilter(const F& left, const F& right, int inputFlag, int outputFlag, const CProcessInfo& processInfo)
        : m_left(left), m_right(right), m_outputParamsInfo(m_left.GetOutputParamsInfo()),
          m_outputStringsInfo(m_left.GetOutputStringsInfo()), m_outputCurvesInfo(m_left.GetOutputCurvesInfo()),
          m_outputSurfacesInfo(m_left.GetOutputSurfacesInfo()),
          m_outputValues(m_left.GetOutputParamsValues(), m_right.GetOutputParamsValues()),
          m_outputStrings(m_left.GetOutputStrings(), m_right.GetOutputStrings()),
          m_outputCurves(m_left.GetOutputCurves(), m_right.GetOutputCurves()),
          m_outputSurfaces(m_left.GetOutputSurfaces(), m_right.GetOutputSurfaces()),
          m_curvesDirtyFlags(m_left.GetOutputCurvesDirtyFlags(), m_right.GetOutputCurvesDirtyFlags()),
          m_surfacesDirtyFlags(m_left.GetOutputSurfacesDirtyFlags(), m_right.GetOutputSurfacesDirtyFlags()),
          m_inputFlag(inputFlag), m_outputFlag(outputFlag), m_processInfo(processInfo),
          m_outputDataSync(&m_left, &m_right) {}

    TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_outputParamsInfo;
    TMonoToStereoInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_outputStringsInfo;
    TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_outputCurvesInfo;
    TMonoToStereoInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_outputSurfacesInfo;
    CConstParamsValuesMux m_outputValues;
    Containers::TConstValueVectorMux<const char*> m_outputStrings;
    Math::CConstFunctionValuesMux m_outputCurves;
    Containers::TConstValueVectorMux<const Math::IBinaryFunction&> m_outputSurfaces;
    Containers::TVectorMux<Core::IDirty> m_curvesDirtyFlags;
    Containers::TVectorMux<Core::IDirty> m_surfacesDirtyFlags;
    int m_inputFlag;  // nonzero when each core reads one input stream
    int m_outputFlag; // nonzero when each core writes one output stream
    CProcessInfo m_processInfo;
    COutputDataSyncMux m_outputDataSync;
};

// Full stereo: every parameter of F in the range [first, last] is shown twice, " (L)" for the
// left core and " (R)" for the right core; the others stay single and drive both. By default the
// range covers all parameters.
template <class F> class TFullStereoFromMonoFilter : public TStereoFromMonoFilter<F>, public virtual IFilter {
    using Base = TStereoFromMonoFilter<F>;

public:
    // A prototype from a mono core with the range [first, last] of per-channel parameters (last -1
    // = the core's last parameter).
    explicit TFullStereoFromMonoFilter(const F& core, int first = 0, int last = -1)
        : Base(core), m_inputParamsInfo(this->m_left.GetInputParamsInfo(), first, last),
          m_channelVariations(kChannelVariations, GetCoreParamsCount()) {}

    TFullStereoFromMonoFilter(const TFullStereoFromMonoFilter& other)
        : IFilter(other), Base(other), m_inputParamsInfo(other.m_inputParamsInfo),
          m_channelVariations(kChannelVariations, GetCoreParamsCount()) {}

    TFullStereoFromMonoFilter& operator=(const TFullStereoFromMonoFilter&) = delete;
    ~TFullStereoFromMonoFilter() override = default;

    IFilter* Clone() const override { return new TFullStereoFromMonoFilter(*this); }
    void SetSamplingRate(double samplingRate, bool& resetParams) override {
        Base::SetSamplingRate(samplingRate, resetParams);
        m_channelVariations.SetParamsCount(GetCoreParamsCount());
    }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return m_inputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override {
        return m_inputParamsInfo;
    }
    // Each core takes its own split of `values`, the left core first, through one reused vector.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override {
        const int coreCount = GetCoreParamsCount();
        m_channelVariations.SetVariationsCount(1, coreCount);
        CDynamicParamsValues& coreValues = m_channelVariations.GetVariation(0);
        SplitStereoParams(values, m_inputParamsInfo.GetFirst(), m_inputParamsInfo.GetLast(), coreCount, kLeftChannel,
                          coreValues);
        this->m_left.UpdateParams(coreValues);
        SplitStereoParams(values, m_inputParamsInfo.GetFirst(), m_inputParamsInfo.GetLast(), coreCount, kRightChannel,
                          coreValues);
        this->m_right.UpdateParams(coreValues);
    }
    void Process(const CProcessData& data) override {
        this->RunCores(data, false, [&](int channel, F&) { return PrepareChannel(data, channel); });
    }
    bool ProcessEmptyInput(const CProcessData& data) override {
        return this->RunCores(data, true, [&](int channel, F&) { return PrepareChannel(data, channel); });
    }

private:
    // Room for the three variations of a block.
    static constexpr int kChannelVariations = 3;

    int GetCoreParamsCount() const { return std::as_const(this->m_left).GetInputParamsInfo().GetCount(); }

    // The core's split of every variation of the block, trailing zero variations dropped; no
    // variation at all (never a null pointer) when the block has none.
    const IParamsVariations* PrepareChannel(const CProcessData& data, int channel) {
        const int coreCount = GetCoreParamsCount();
        const IParamsVariations* variations = data.paramsVariations;
        const int count = variations != nullptr ? variations->GetCount() : 0;
        m_channelVariations.SetVariationsCount(count, coreCount);
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                if (const Containers::IConstValueVector<float>* variation = variations->Get(i); variation != nullptr)
                    SplitStereoParams(*variation, m_inputParamsInfo.GetFirst(), m_inputParamsInfo.GetLast(), coreCount,
                                      static_cast<EStereoChannel>(channel), m_channelVariations.GetVariation(i));
            m_channelVariations.TrimZeroVariations();
        }
        return &m_channelVariations;
    }

    TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_inputParamsInfo;
    CDynamicParamsVariations m_channelVariations;
};

} // namespace Orvik::Audio::DSP
