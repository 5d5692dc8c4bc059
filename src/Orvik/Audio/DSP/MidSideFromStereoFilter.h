// Mid/side filters made of a stereo filter: the adapter encodes its left and right inputs into mid
// and side, lets the inner filter process them as its left and right, and decodes the inner
// filter's outputs back into left and right. Its own parameter "Center" moves the mid/side axis.
#pragma once

#include "Orvik/Audio/DSP/CompositeBlocks.h"
#include "Orvik/Audio/DSP/DynamicAudioStream.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/MidSideCoding.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsValuesMux.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/StereoToMidSideInfo.h"
#include "Orvik/Containers/VectorMux.h"
#include "Orvik/CoreUtilities/OwningCollection.h"

#include <algorithm>
#include <utility>

namespace Orvik::Audio::DSP {

// The description of the "Center" parameter: -100 % (the mid/side axis on the left channel) to
// +100 %, shown with its sign and no decimals. Built once per process.
const DataModel::Objects::CParamInfo& GetMidSideCenterInfo();

// F is a stereo filter with a copy constructor whose process information has no inputs or at
// least two (stream 0 left, stream 1 right), and no outputs or at least two. The adapter's
// descriptions are the inner filter's, with "(L)" and "(R)" replaced by the mid and side texts.
template <class F> class TMidSideFromStereoFilterBase : public virtual IFilter {
public:
    // A prototype over a copy of `inner`. "Center" comes before the inner filter's parameters, or
    // after them when `ownParamsLast` is set.
    TMidSideFromStereoFilterBase(const F& inner, const char* midText, const char* sideText, bool ownParamsLast)
        : TMidSideFromStereoFilterBase(inner, midText, sideText, ownParamsLast, CMidSideCenter()) {}

    // Copies the inner filter and builds every description anew from the copy, with the source's
    // mid and side texts. The center is copied too, so that the copy processes as its source does
    // until its parameters are updated.
    TMidSideFromStereoFilterBase(const TMidSideFromStereoFilterBase& other)
        : TMidSideFromStereoFilterBase(other.m_inner, other.GetMidText(), other.GetSideText(), other.m_ownParamsLast,
                                       other.m_center) {}

    TMidSideFromStereoFilterBase& operator=(const TMidSideFromStereoFilterBase&) = delete;
    ~TMidSideFromStereoFilterBase() override = default;

    const char* GetMidText() const { return m_innerInputParamsInfo.GetMidText(); }
    const char* GetSideText() const { return m_innerInputParamsInfo.GetSideText(); }
    // The position of "Center" among the adapter's input parameters.
    int GetCenterIndex() const { return m_centerIndex; }

    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_inner.GetProductInfo(); }
    // The inner filter's; on a reset the adapter applies the defaults of all its parameters, so the
    // center returns to its default too.
    void SetSamplingRate(double samplingRate, bool& resetParams) override {
        m_inner.SetSamplingRate(samplingRate, resetParams);
        if (!resetParams)
            return;
        const int count = m_inputParamsInfo.GetCount();
        CParamsValues defaults(count);
        for (int i = 0; i < count; ++i)
            defaults.SetValue(i, m_inputParamsInfo.GetAt(i)->GetDefault());
        UpdateParams(defaults);
    }
    // Releases the work streams' samples, then the inner filter's resources.
    void FreeResources() override {
        for (int k = 0; k < m_workStreams.GetCount(); ++k)
            m_workStreams.GetItems().data[k].GetSamples().SetSize(0, true);
        m_inner.FreeResources();
    }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return m_inputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override {
        return m_inputParamsInfo;
    }
    // The inner filter takes the values without "Center"; the center takes its own.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override {
        const int count = values.GetCount();
        const int first = GetInnerParamsFirst();
        const int last = count - 1 - (m_ownParamsLast ? 1 : 0);
        m_inner.UpdateParams(CConstParamsValuesDeMux(values, first, last));
        UpdateCenter(values, 0);
    }
    const IProcessInfo& GetProcessInfo() const override { return m_inner.GetProcessInfo(); }
    int GetTailSize() const override { return m_inner.GetTailSize(); }
    int GetLatency() const override { return m_inner.GetLatency(); }

    // A block whose vectors hold fewer streams than the inner filter needs is skipped and the
    // outputs it was given silenced.
    void Process(const CProcessData& data) override {
        const bool hasInputs = HasChannels(GetInnerInputsCount());
        const bool hasOutputs = HasChannels(GetInnerOutputsCount());
        if (CountStreams(data.inputs) < RequiredStreams(GetInnerInputsCount()) ||
            CountStreams(data.outputs) < RequiredStreams(GetInnerOutputsCount())) {
            SilenceOutputs(data.outputs);
            return;
        }
        for (int k = 0; k < m_workStreams.GetCount(); ++k)
            m_workStreams.GetItems().data[k].GetSamples().SetSize(data.samplesCount, false);
        if (hasInputs) {
            const int orders = StartCenter(data.paramsVariations);
            EncodeMidSide(*data.inputs->GetAt(kLeftStream), *data.inputs->GetAt(kRightStream),
                          *m_workStreams.GetAt(kLeftStream), *m_workStreams.GetAt(kRightStream), data.samplesCount,
                          m_center, orders);
        }
        CProcessData innerData = data;
        innerData.inputs = &m_workStreams;
        innerData.paramsVariations = PrepareInnerVariations(data.paramsVariations);
        m_inner.Process(innerData);
        if (hasOutputs)
            Decode(data);
    }

    // False, with the outputs silenced, when they hold fewer streams than the inner filter writes.
    bool ProcessEmptyInput(const CProcessData& data) override {
        if (CountStreams(data.outputs) < RequiredStreams(GetInnerOutputsCount())) {
            SilenceOutputs(data.outputs);
            return false;
        }
        CProcessData innerData = data;
        innerData.paramsVariations = PrepareInnerVariations(data.paramsVariations);
        const bool sound = m_inner.ProcessEmptyInput(innerData);
        if (HasChannels(GetInnerOutputsCount()))
            Decode(data);
        return sound;
    }

    IOutputDataSync* GetOutputDataSync() override { return m_inner.GetOutputDataSync(); }
    void UpdateOutputs() override { m_inner.UpdateOutputs(); }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override {
        return m_outputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override {
        return m_outputParamsInfo;
    }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override {
        return m_inner.GetOutputParamsValues();
    }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override {
        return m_outputStringsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override {
        return m_outputStringsInfo;
    }
    const Containers::IConstValueVector<const char*>& GetOutputStrings() const override {
        return m_inner.GetOutputStrings();
    }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override {
        return m_outputCurvesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override {
        return m_outputCurvesInfo;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override {
        return m_inner.GetOutputCurves();
    }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override {
        return m_inner.GetOutputCurvesDirtyFlags();
    }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override {
        return m_outputSurfacesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override {
        return m_outputSurfacesInfo;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const override {
        return m_inner.GetOutputSurfaces();
    }
    Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() override {
        return m_inner.GetOutputSurfacesDirtyFlags();
    }
    const ILegacyPresets& GetLegacyPresets() const override { return m_inner.GetLegacyPresets(); }

protected:
    // Stores the center term `index` (0 the center, 1 its increment, 2 the increment's increment)
    // from `values`, laid out like the adapter's input parameters.
    virtual void UpdateCenter(const Containers::IConstValueVector<float>& values, int index) = 0;

    // Own parameter 0, "Center", takes a copy of `info`.
    void SetCenterInfo(const DataModel::Objects::IConstParamInfo& info) { m_ownParams.ReplaceAt(0, info); }

    // The current center and its per-sample increments.
    CMidSideCenter& GetCenter() { return m_center; }

private:
    // Fields in the order the descriptions are built from one another; the inner filter comes
    // first of them and is reached by derived classes.
    int m_centerIndex = 0;

protected:
    F m_inner;

private:
    enum : int { kLeftStream = 0, kRightStream = 1 };

    // Every member built over the adapter's own copy of the inner filter, as both constructors
    // need it.
    TMidSideFromStereoFilterBase(const F& inner, const char* midText, const char* sideText, bool ownParamsLast,
                                 const CMidSideCenter& center)
        : m_inner(inner), m_innerInputParamsInfo(m_inner.GetInputParamsInfo(), midText, sideText),
          m_outputParamsInfo(m_inner.GetOutputParamsInfo(), midText, sideText),
          m_outputStringsInfo(m_inner.GetOutputStringsInfo(), midText, sideText),
          m_outputCurvesInfo(m_inner.GetOutputCurvesInfo(), midText, sideText),
          m_outputSurfacesInfo(m_inner.GetOutputSurfacesInfo(), midText, sideText),
          m_inputParamsInfo(m_ownParams, m_innerInputParamsInfo), m_center(center), m_ownParamsLast(ownParamsLast) {
        PlaceOwnParams();
    }
    static constexpr int kWorkStreams = 2;

    // Own parameters first unless they go last; the center index follows.
    void PlaceOwnParams() {
        m_centerIndex = 0;
        if (m_ownParamsLast) {
            m_inputParamsInfo.Swap();
            m_centerIndex = m_inputParamsInfo.GetCount() - 1;
        }
    }

    int GetInnerParamsFirst() const { return m_ownParamsLast ? 0 : 1; }
    int GetInnerInputsCount() const { return m_inner.GetProcessInfo().GetInputsInfo().GetCount(); }
    int GetInnerOutputsCount() const { return m_inner.GetProcessInfo().GetOutputsInfo().GetCount(); }
    static bool HasChannels(int count) { return count > 0; }
    // Encoding and decoding read streams 0 and 1, so a side with any channel needs both.
    static int RequiredStreams(int declared) { return declared > 0 ? std::max(declared, kWorkStreams) : 0; }

    // Sets the center terms from the block's variations (at most three) and returns how many.
    int StartCenter(const IParamsVariations* variations) {
        const int orders = variations != nullptr ? std::min(variations->GetCount(), CMidSideCenter::kMaxOrders) : 0;
        for (int i = 0; i < orders; ++i)
            if (const Containers::IConstValueVector<float>* variation = variations->Get(i); variation != nullptr)
                UpdateCenter(*variation, i);
        return orders;
    }

    // The inner filter's slice of every variation, trailing zero variations dropped; an empty set
    // (never null) when the block has none.
    const IParamsVariations* PrepareInnerVariations(const IParamsVariations* variations) {
        m_innerVariations.SetVariationsCount(0, 0);
        if (variations != nullptr && variations->GetCount() > 0 && variations->Get(0) != nullptr) {
            const int innerCount = variations->Get(0)->GetCount() - 1;
            m_innerVariations.SetFrom(*variations, GetInnerParamsFirst(), innerCount);
            m_innerVariations.TrimZeroVariations();
        }
        return &m_innerVariations;
    }

    // Turns the mid and side that the inner filter wrote back into left and right, in place, with
    // the same center ramp as the encoding.
    void Decode(const CProcessData& data) {
        const int orders = StartCenter(data.paramsVariations);
        DecodeMidSide(*data.outputs->GetAt(kLeftStream), *data.outputs->GetAt(kRightStream), data.samplesCount,
                      m_center, orders);
    }

    TStereoToMidSideInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_innerInputParamsInfo;
    TStereoToMidSideInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_outputParamsInfo;
    TStereoToMidSideInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_outputStringsInfo;
    TStereoToMidSideInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_outputCurvesInfo;
    TStereoToMidSideInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_outputSurfacesInfo;
    // Declared before the mux that joins them to the inner filter's parameters.
    CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_ownParams{
        1, nullptr};
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_inputParamsInfo;
    CDynamicParamsVariations m_innerVariations;
    CMidSideCenter m_center;
    CDynamicAudioStreams m_workStreams{kWorkStreams};
    bool m_ownParamsLast;
};

// The complete adapter: "Center" in percent, c = value x 0.01.
template <class F> class TMidSideFromStereoFilter : public TMidSideFromStereoFilterBase<F> {
    using Base = TMidSideFromStereoFilterBase<F>;

public:
    TMidSideFromStereoFilter(const F& inner, const char* midText, const char* sideText, bool ownParamsLast)
        : Base(inner, midText, sideText, ownParamsLast) {
        this->SetCenterInfo(GetMidSideCenterInfo());
    }
    TMidSideFromStereoFilter(const TMidSideFromStereoFilter& other) : IFilter(other), Base(other) {
        this->SetCenterInfo(GetMidSideCenterInfo());
    }
    TMidSideFromStereoFilter& operator=(const TMidSideFromStereoFilter&) = delete;
    ~TMidSideFromStereoFilter() override = default;

    IFilter* Clone() const override { return new TMidSideFromStereoFilter(*this); }

protected:
    void UpdateCenter(const Containers::IConstValueVector<float>& values, int index) override {
        constexpr float kPercent = 0.01f;
        const int centerIndex = this->GetCenterIndex();
        if (index < 0 || index >= CMidSideCenter::kMaxOrders || centerIndex >= values.GetCount())
            return;
        this->GetCenter().terms[static_cast<std::size_t>(index)] = values.GetValue(centerIndex) * kPercent;
    }
};

} // namespace Orvik::Audio::DSP
