// A filter made of several sub-filters: their chosen parameters, outputs and curves shown as one
// flattened list each, plus an optional on/off switch per sub-filter that cross-fades it in and
// out. How the sub-filters are wired for processing is left to derived classes (CFilterChain).
#pragma once

#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/VectorMapper.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

#include <memory>
#include <vector>

namespace Orvik::Audio::DSP {

// Built in the derived class's constructor: SetProductInfo, then per sub-filter AddFilter followed
// by the Add operations, which always work on the sub-filter added last. The lists do not change
// afterwards. A copy clones every sub-filter and shows the same lists over its own clones.
class CAggregateFilter : public virtual IFilter {
public:
    // Where one input parameter of a sub-filter gets its value: aggregate input parameter
    // `paramIndex`, or the constant `value` (the parameter's default) when it is -1.
    class CFilterParamMapper {
    public:
        int paramIndex = -1;
        float value = 0.0f;
    };

    // One sub-filter with its optional on/off switch and the sources of its parameters.
    class CFilterItem {
    public:
        CFilterItem() = default;
        // The copy owns a clone of the sub-filter and a copy of the switch's fade state.
        CFilterItem(const CFilterItem& other);
        CFilterItem& operator=(const CFilterItem&) = delete;
        ~CFilterItem() = default;

        IFilter* GetFilter() const { return filter.GetObject(); }

        // Runs the sub-filter on a block, through the switch's bypass manager when it has one.
        void Process(const CProcessData& data);
        bool ProcessEmptyInput(const CProcessData& data);

        // Applies the switch value (on at 0.5 and above) from `values`; no switch, or a value
        // beyond the vector, changes nothing.
        void UpdateSwitch(const Containers::IConstValueVector<float>& values);

        // The sub-filter's parameter values out of the aggregate's `values`, into `target`.
        void DistributeParams(const Containers::IConstValueVector<float>& values, CDynamicParamsValues& target);

        // The sub-filter's slice of the aggregate's variations, into `target`: constants for the
        // parameters that no aggregate parameter feeds, trailing zero variations dropped. Also
        // takes the switch state from variation 0.
        void UpdateVariations(const IParamsVariations& source, CDynamicParamsVariations& target);

        // The aggregate input parameter of the switch, -1 without one.
        int switchParamIndex = -1;
        // Created with the switch; null without one.
        std::unique_ptr<CFilterBypassManager> bypassManager;
        // One entry per input parameter of the sub-filter.
        Core::TDynamicVector<CFilterParamMapper> paramMap;
        Core::TOwnership<IFilter> filter;
    };

    // fadeTime 10 ms, no sub-filter, room reserved for four.
    CAggregateFilter();
    // Clones every sub-filter and points every list of the copy at the clones and at its own
    // descriptions.
    CAggregateFilter(const CAggregateFilter& other);
    CAggregateFilter& operator=(const CAggregateFilter&) = delete;
    ~CAggregateFilter() override;

    // Copies the four texts of `info` into the aggregate's product description.
    virtual void SetProductInfo(const DataModel::Objects::IConstProductInfo& info);

    // Building. Each Add operation works on the sub-filter added last and does nothing when there
    // is none, when that item holds no filter, or when `subIndex` is not in the sub-filter's list.

    // Appends a sub-filter that the aggregate does not own (the derived class keeps it as a member).
    // Its parameters start at their defaults; the aggregate's channels grow to cover its own.
    void AddFilter(IFilter* filter);
    // Appends an aggregate input parameter fed to the sub-filter's parameter `subIndex`, described
    // by the sub-filter's description, or by a copy of `info` when it is given.
    void AddInputParam(int subIndex, const DataModel::Objects::IConstParamInfo* info = nullptr);
    void AddAllInputParams();
    // Appends an aggregate output parameter that shows the sub-filter's output `subIndex`.
    void AddOutputParam(int subIndex, const DataModel::Objects::IConstParamInfo* info = nullptr);
    void AddAllOutputParams();
    // Appends an aggregate curve that shows the sub-filter's curve `subIndex`; a dirty flag of the
    // sub-filter's moves to the aggregate's new flag.
    void AddOutputCurve(int subIndex, const DataModel::Objects::CCurveInfo* info = nullptr);
    void AddAllOutputCurves();
    // Gives the sub-filter an on/off switch: a new boolean input parameter named `name` ("Off" at
    // 0, "On" at 1, default on). Returns its index, or -1 when the sub-filter already has a switch
    // or there is no sub-filter.
    int AddSwitchParam(const char* name);

    // The number of sub-filters and sub-filter `index`'s item.
    int GetFiltersCount() const { return static_cast<int>(m_items.size()); }
    const CFilterItem& GetItem(int index) const { return *m_items[static_cast<std::size_t>(index)]; }

    // IFilter. Clone, GetTailSize, GetLatency, Process and ProcessEmptyInput are the derived
    // class's.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    // Every sub-filter's rate, then its switch's bypass manager's rate and fade time.
    void SetSamplingRate(double samplingRate, bool& resetParams) override;
    void FreeResources() override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return m_inputParams;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override { return m_inputParams; }
    // Switches, then each sub-filter's values out of `values`.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    // Every sub-filter's outputs, then the aggregate's values, texts, curves and dirty flags.
    void UpdateOutputs() override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override {
        return m_outputParams.infos;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override {
        return m_outputParams.infos;
    }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputParams.values; }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override {
        return m_outputStrings.infos;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override {
        return m_outputStrings.infos;
    }
    const Containers::IConstValueVector<const char*>& GetOutputStrings() const override {
        return m_outputStrings.values;
    }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override {
        return m_outputCurves.infos;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override {
        return m_outputCurves.infos;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override {
        return m_outputCurves.values;
    }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_outputCurves.dirtyFlags; }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override {
        return m_outputSurfaces.infos;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override {
        return m_outputSurfaces.infos;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const override {
        return m_outputSurfaces.values;
    }
    Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() override { return m_outputSurfaces.dirtyFlags; }
    const ILegacyPresets& GetLegacyPresets() const override;

    // Milliseconds of the switches' fades.
    static constexpr float kDefaultFadeTime = 10.0f;

protected:
    // Item `index` for the derived class's processing.
    CFilterItem& GetWritableItem(int index) { return *m_items[static_cast<std::size_t>(index)]; }
    // The variations of one sub-filter while they are handed over; sized once for the largest.
    CDynamicParamsVariations& GetScratchVariations() { return m_scratchVariations; }

private:
    using CParamsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStringsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CCurvesInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CSurfacesInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
    using CIndexes = Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    // The outputs of one kind: their descriptions, and for each the item it comes from and its
    // index in that sub-filter's own list, from which its value is read.
    template <class I> struct TOutputs {
        Containers::TVectorMapper<I> infos;
        CIndexes items;
        CIndexes indexes;
    };
    struct CParamOutputs : TOutputs<DataModel::Objects::IConstParamInfo> {
        CDynamicParamsValues values;
    };
    struct CStringOutputs : TOutputs<DataModel::Objects::IConstStringInfo> {
        Containers::TValueVector<const char*, Core::CCharString> values;
    };
    // Curves or surfaces: the sub-filters' live functions and the aggregate's own dirty flags.
    template <class I, class F> struct TFunctionOutputs : TOutputs<I> {
        Containers::TPointersValueVector<const F> values;
        CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> dirtyFlags;
    };

    // The item added last when it holds a filter, else null.
    CFilterItem* GetLastItemWithFilter();
    int LastItemIndex() const { return static_cast<int>(m_items.size()) - 1; }

    // Appends an output of the last item described by entry `subIndex` of `subList`, or by entry
    // `ownIndex` of `ownList` when that is not -1.
    template <class I>
    void AppendOutput(TOutputs<I>& outputs, Containers::IVector<I>& subList, Containers::IVector<I>& ownList,
                      int ownIndex, int subIndex);
    // Points function `output` at the sub-filter's function and moves a set dirty flag over.
    template <class Kind>
    void TakeFunction(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs, int output,
                      IFilter& filter);
    template <class Kind> void UpdateFunctions(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs);
    template <class Kind>
    void RefetchFunctions(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs);
    // Every list entry that points into a list of `source` (a sub-filter's or one of its own
    // collections) is pointed at the same list of this copy.
    void RepointCopiedLists(const CAggregateFilter& source);

    // Owned one by one, so that adding a sub-filter never copies or moves an item: copying one
    // would clone its sub-filter behind the lists' backs.
    std::vector<std::unique_ptr<CFilterItem>> m_items;
    CDynamicParamsValues m_scratchValues;
    CDynamicParamsVariations m_scratchVariations;
    // Descriptions owned by the aggregate: switches and overriding descriptions.
    CParamsInfo m_ownParams;
    CStringsInfo m_ownStrings;
    CCurvesInfo m_ownCurves;
    CSurfacesInfo m_ownSurfaces;
    CProcessInfo m_processInfo;
    DataModel::Objects::CProductInfo m_productInfo;
    float m_fadeTime = kDefaultFadeTime;
    Containers::TVectorMapper<DataModel::Objects::IConstParamInfo> m_inputParams;
    CParamOutputs m_outputParams;
    CStringOutputs m_outputStrings;
    TFunctionOutputs<DataModel::Objects::IConstCurveInfo, Math::IFunction> m_outputCurves;
    TFunctionOutputs<DataModel::Objects::IConstSurfaceInfo, Math::IBinaryFunction> m_outputSurfaces;
};

} // namespace Orvik::Audio::DSP
