// The aggregate filter: building its flattened lists, handing parameters to its sub-filters,
// gathering their outputs, and copying it with its lists pointed at the copy's clones.
#include "Orvik/Audio/DSP/AggregateFilter.h"

#include "Orvik/Audio/DSP/EmptyFilterObjects.h"
#include "Orvik/DataModel/Objects/EnumToText.h"

#include <algorithm>
#include <utility>

namespace Orvik::Audio::DSP {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;

namespace {

// Sub-filters reserved for before the item list first grows.
constexpr std::size_t kReservedItems = 4;

// The value at which a switch parameter turns its sub-filter on.
constexpr float kSwitchOnThreshold = 0.5f;

// The texts of a switch parameter's two states, from value 0 on.
constexpr const char* kSwitchStates = "Off;On";

// How the aggregate reaches the curves or the surfaces of a sub-filter.
struct CCurveKind {
    using Info = IConstCurveInfo;
    using Function = Math::IFunction;
    // The three accessors are static and have the same names in both kinds, so TakeFunction,
    // UpdateFunctions and RefetchFunctions can be written once and choose curves or surfaces
    // through their template argument.
    static Containers::IVector<Info>& GetInfos(IFilter& filter) { return filter.GetOutputCurvesInfo(); }
    static const Containers::IConstValueVector<const Function&>& GetValues(const IFilter& filter) {
        return filter.GetOutputCurves();
    }
    static Containers::IVector<Core::IDirty>& GetDirtyFlags(IFilter& filter) {
        return filter.GetOutputCurvesDirtyFlags();
    }
};

// Must keep the same member names as CCurveKind, since the templates below reach either kind only
// through Info, Function, GetInfos, GetValues and GetDirtyFlags.
struct CSurfaceKind {
    using Info = IConstSurfaceInfo;
    using Function = Math::IBinaryFunction;
    static Containers::IVector<Info>& GetInfos(IFilter& filter) { return filter.GetOutputSurfacesInfo(); }
    static const Containers::IConstValueVector<const Function&>& GetValues(const IFilter& filter) {
        return filter.GetOutputSurfaces();
    }
    static Containers::IVector<Core::IDirty>& GetDirtyFlags(IFilter& filter) {
        return filter.GetOutputSurfacesDirtyFlags();
    }
};

// Pairs of lists of one kind of description: a list of the source aggregate and the same list of
// its copy. Used once, while a copy is made.
template <class I> class TListsTable {
public:
    // Stores addresses, not contents: both lists have to stay where they are until the last
    // Repoint.
    void Add(const Containers::IVector<I>& source, Containers::IVector<I>& copy) {
        m_pairs.emplace_back(&source, &copy);
    }

    // Every entry of `mapper` that points into a source list points into the copy's list
    // instead; an entry whose list is unknown is cleared rather than left pointing into the source.
    void Repoint(Containers::TVectorMapper<I>& mapper) const {
        // Only the source of an entry changes. Its index stays valid because the copy's list holds
        // the same descriptions in the same order. Run it once per mapper: after that the entries
        // hold addresses of the copy's lists, which a second run would not find in the first
        // column and would clear.
        auto& entries = mapper.GetEntries();
        for (int i = 0; i < entries.size; ++i) {
            auto& entry = entries.data[i];
            // A linear search by address. Two lists with equal contents are still different lists
            // here.
            const auto found = std::find_if(m_pairs.begin(), m_pairs.end(),
                                            [&](const auto& pair) { return pair.first == entry.source; });
            entry.source = found != m_pairs.end() ? found->second : nullptr;
        }
    }

private:
    std::vector<std::pair<const Containers::IVector<I>*, Containers::IVector<I>*>> m_pairs;
};

// Appends a copy of `info` to an owned collection of descriptions and returns its index.
template <class Collection, class Info> int AppendOwnInfo(Collection& collection, const Info& info) {
    // The index is returned rather than a pointer to the element, because a later append may move
    // the elements. With 3 items already present the new one lands at index 3, which the caller
    // stores in a mapper entry together with the collection.
    auto& items = collection.GetItems();
    const int index = items.size;
    items.SetSize(index + 1, false);
    items.data[index].CopyFrom(info);
    return index;
}

// Keeps the parallel index lists of an output group in step: one call adds exactly one element at
// the end.
template <class Vector> void AppendIndex(Vector& vector, int value) {
    vector.SetSize(vector.size + 1, false);
    vector.data[vector.size - 1] = value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CFilterItem

CAggregateFilter::CFilterItem::CFilterItem(const CFilterItem& other)
    : switchParamIndex(other.switchParamIndex),
      bypassManager(other.bypassManager != nullptr ? std::make_unique<CFilterBypassManager>(*other.bypassManager)
                                                   : nullptr),
      paramMap(other.paramMap) {
    // The original may only borrow its filter, but the copy owns the clone it makes here. An item
    // without a filter is copied as an item without one, so that item indexes stay the same in
    // both aggregates.
    if (other.GetFilter() != nullptr)
        filter.SetObject(other.GetFilter()->Clone(), Core::TOwnership<IFilter>::kOwned);
}

// Needs a filter: the pointer is dereferenced without a test. An item with a bypass manager hands
// the whole block to it, and the manager gets the filter as an argument; other items call the
// filter directly.
void CAggregateFilter::CFilterItem::Process(const CProcessData& data) {
    if (bypassManager != nullptr)
        bypassManager->Process(*GetFilter(), data);
    else
        GetFilter()->Process(data);
}

// Takes the same route as Process, so the manager also sees the blocks that have no input. Needs a
// filter too.
bool CAggregateFilter::CFilterItem::ProcessEmptyInput(const CProcessData& data) {
    if (bypassManager != nullptr)
        return bypassManager->ProcessEmptyInput(*GetFilter(), data);
    return GetFilter()->ProcessEmptyInput(data);
}

// Reads the item's switch from the aggregate's own input values, at the index AddSwitchParam gave
// it. Items without a switch, and value lists too short to contain it, leave the bypass state as
// it is.
void CAggregateFilter::CFilterItem::UpdateSwitch(const Containers::IConstValueVector<float>& values) {
    if (bypassManager == nullptr || switchParamIndex < 0 || switchParamIndex >= values.GetCount())
        return;
    // The threshold itself counts as on: 0.5 gives SetBypass(false), 0.49 gives SetBypass(true).
    const bool on = values.GetValue(switchParamIndex) >= kSwitchOnThreshold;
    // An unchanged state changes nothing; a change during a fade reverses it from where it is.
    bypassManager->SetBypass(!on);
}

// Translates the aggregate's input values into the order of the sub-filter's parameters. `target`
// is resized to the sub-filter's count and every slot is written, so nothing of its former
// contents survives and one scratch object can serve all items in turn.
void CAggregateFilter::CFilterItem::DistributeParams(const Containers::IConstValueVector<float>& values,
                                                     CDynamicParamsValues& target) {
    const int valuesCount = values.GetCount();
    target.SetCount(paramMap.size);
    for (int i = 0; i < paramMap.size; ++i) {
        const CFilterParamMapper& mapper = paramMap.data[i];
        const bool mapped = mapper.paramIndex >= 0 && mapper.paramIndex < valuesCount;
        // A parameter that was never exposed has paramIndex -1 and gets the default stored by
        // AddFilter. If AddInputParam(2, ...) made the aggregate's parameter 0, slot 2 gets
        // values[0] while slots 0 and 1 keep their defaults.
        target.SetValue(i, mapped ? values.GetValue(mapper.paramIndex) : mapper.value);
    }
}

// The counterpart of DistributeParams for values that move within a block. Variation 0 holds the
// starting values and the later ones hold the movement, which is why constants are treated
// differently by index.
void CAggregateFilter::CFilterItem::UpdateVariations(const IParamsVariations& source,
                                                     CDynamicParamsVariations& target) {
    const int variationsCount = source.GetCount();
    target.SetVariationsCount(variationsCount, paramMap.size);
    if (variationsCount > 0) {
        // The switch is decided from the starting values alone; movement of the switch parameter
        // within the block is not looked at. With no variations the bypass state stays as it was.
        if (const Containers::IConstValueVector<float>* start = source.Get(0); start != nullptr)
            UpdateSwitch(*start);
        for (int j = 0; j < variationsCount; ++j) {
            const Containers::IConstValueVector<float>* variation = source.Get(j);
            // A null variation counts as having no values, so mapped parameters read 0 from it and
            // the pointer is not dereferenced.
            const int valuesCount = variation != nullptr ? variation->GetCount() : 0;
            CDynamicParamsValues& slice = target.GetVariation(j);
            for (int i = 0; i < paramMap.size; ++i) {
                const CFilterParamMapper& mapper = paramMap.data[i];
                float value;
                // An unmapped parameter with default 0.3 and three variations yields 0.3, 0, 0: it
                // starts at its default and stays there.
                if (mapper.paramIndex >= 0)
                    value = mapper.paramIndex < valuesCount ? variation->GetValue(mapper.paramIndex) : 0.0f;
                else
                    value = j == 0 ? mapper.value : 0.0f; // a constant does not move
                slice.SetValue(i, value);
            }
        }
    }
    // Comes last, because only after all slices are written is it known which variations are zero.
    target.TrimZeroVariations();
}

// ---------------------------------------------------------------------------------------------
// Building

CAggregateFilter::CAggregateFilter() : m_processInfo(0, 0), m_productInfo(nullptr, nullptr, nullptr, nullptr) {
    m_items.reserve(kReservedItems);
}

CAggregateFilter::~CAggregateFilter() = default;

void CAggregateFilter::SetProductInfo(const DataModel::Objects::IConstProductInfo& info) {
    m_productInfo.CopyFrom(DataModel::Objects::CProductInfo(info));
}

// The Add methods below work on the most recently added item only. If that item has no filter the
// result is null and they do nothing; they do not fall back to an earlier item.
CAggregateFilter::CFilterItem* CAggregateFilter::GetLastItemWithFilter() {
    if (m_items.empty() || m_items.back()->GetFilter() == nullptr)
        return nullptr;
    return m_items.back().get();
}

// The aggregate borrows the filter, so the caller has to keep it alive for as long as the
// aggregate uses it. A null filter still takes a place in the item list, which the processing and
// output loops skip.
void CAggregateFilter::AddFilter(IFilter* filter) {
    auto item = std::make_unique<CFilterItem>();
    item->filter.SetObject(filter, Core::TOwnership<IFilter>::kNotOwned);
    if (filter != nullptr) {
        const auto& params = filter->GetInputParamsInfo();
        const int paramsCount = params.GetCount();
        // Every parameter starts unmapped, with index -1 and the sub-filter's own default. Only
        // the ones later passed to AddInputParam follow the aggregate's inputs.
        item->paramMap.SetSize(paramsCount, false);
        for (int i = 0; i < paramsCount; ++i)
            item->paramMap.data[i] = CFilterParamMapper{-1, params.GetAt(i)->GetDefault()};

        // Sized once for the largest sub-filter, so that handing parameters over allocates nothing.
        const int scratchCount = std::max(m_scratchValues.GetCount(), paramsCount);
        // Grows only: after sub-filters with 8 and 3 parameters the scratch is sized for 8.
        m_scratchValues.SetCount(scratchCount);
        m_scratchVariations.SetVariationsCount(CParamsVariations::kVariationsCount, scratchCount);

        const IProcessInfo& processInfo = filter->GetProcessInfo();
        auto& inputs = m_processInfo.GetInputs().GetItems();
        auto& outputs = m_processInfo.GetOutputs().GetItems();
        // The aggregate offers as many inputs and outputs as its widest sub-filter. Sub-filters
        // with 1 and 2 inputs give it 2, not 3.
        inputs.SetSize(std::max(inputs.size, processInfo.GetInputsInfo().GetCount()), false);
        outputs.SetSize(std::max(outputs.size, processInfo.GetOutputsInfo().GetCount()), false);
    }
    // From here on this item is the one that GetLastItemWithFilter looks at, so its parameters,
    // outputs and switch must be added before the next AddFilter.
    m_items.push_back(std::move(item));
}

// Exposes one parameter of the last sub-filter as the aggregate's next input parameter. With
// `info` the description is a private copy the caller can word differently; without it the entry
// refers to the sub-filter's own description. An invalid subIndex adds nothing.
void CAggregateFilter::AddInputParam(int subIndex, const IConstParamInfo* info) {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr || subIndex < 0 || subIndex >= item->paramMap.size)
        return;
    auto& entries = m_inputParams.GetEntries();
    // The position in m_inputParams is also the position in the value lists given to UpdateParams,
    // so the order of the Add calls fixes the parameter numbering, switches included.
    const int paramIndex = entries.size;
    entries.SetSize(paramIndex + 1, false);
    if (info != nullptr)
        entries.data[paramIndex] = {&m_ownParams, AppendOwnInfo(m_ownParams, *info)};
    else
        entries.data[paramIndex] = {&item->GetFilter()->GetInputParamsInfo(), subIndex};
    // Connects the value path: DistributeParams now reads this slot from the aggregate's values
    // instead of the stored default.
    item->paramMap.data[subIndex].paramIndex = paramIndex;
}

// Appends the parameters in the sub-filter's order. If the aggregate already has 2 input
// parameters, the sub-filter's parameter 0 becomes number 2, parameter 1 number 3, and so on.
void CAggregateFilter::AddAllInputParams() {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr)
        return;
    for (int i = 0; i < item->paramMap.size; ++i)
        AddInputParam(i, nullptr);
}

template <class I>
void CAggregateFilter::AppendOutput(TOutputs<I>& outputs, Containers::IVector<I>& subList,
                                    Containers::IVector<I>& ownList, int ownIndex, int subIndex) {
    // Output `index` is described by three parallel lists: infos tells which description to show,
    // items which sub-filter it comes from, indexes which of that filter's outputs it is. They
    // must grow together, as UpdateOutputs reads them by the same index.
    auto& entries = outputs.infos.GetEntries();
    const int index = entries.size;
    entries.SetSize(index + 1, false);
    entries.data[index] = ownIndex >= 0 ? typename Containers::TVectorMapper<I>::CDataMapItem{&ownList, ownIndex}
                                        : typename Containers::TVectorMapper<I>::CDataMapItem{&subList, subIndex};
    AppendIndex(outputs.items, LastItemIndex());
    AppendIndex(outputs.indexes, subIndex);
}

// The description may be replaced through `info`, but the value still comes from the sub-filter's
// output subIndex.
void CAggregateFilter::AddOutputParam(int subIndex, const IConstParamInfo* info) {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr)
        return;
    auto& subList = item->GetFilter()->GetOutputParamsInfo();
    if (subIndex < 0 || subIndex >= subList.GetCount())
        return;
    // -1 tells AppendOutput to refer to the sub-filter's description. The range check above comes
    // first, so a rejected call leaves no unused copy in m_ownParams.
    const int ownIndex = info != nullptr ? AppendOwnInfo(m_ownParams, *info) : -1;
    AppendOutput(m_outputParams, subList, m_ownParams, ownIndex, subIndex);
    // Adds the slot that UpdateOutputs later fills, keeping one value per entry.
    m_outputParams.values.SetCount(m_outputParams.values.GetCount() + 1);
}

void CAggregateFilter::AddAllOutputParams() {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr)
        return;
    const int count = item->GetFilter()->GetOutputParamsInfo().GetCount();
    for (int i = 0; i < count; ++i)
        AddOutputParam(i, nullptr);
}

// Works like AddOutputParam, but also adds a dirty flag and fetches the curve at once.
void CAggregateFilter::AddOutputCurve(int subIndex, const CCurveInfo* info) {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr)
        return;
    IFilter& filter = *item->GetFilter();
    auto& subList = filter.GetOutputCurvesInfo();
    if (subIndex < 0 || subIndex >= subList.GetCount())
        return;
    const int ownIndex = info != nullptr ? AppendOwnInfo(m_ownCurves, *info) : -1;
    AppendOutput(m_outputCurves, subList, m_ownCurves, ownIndex, subIndex);
    const int curve = m_outputCurves.values.GetCount();
    m_outputCurves.values.SetCount(curve + 1);
    m_outputCurves.dirtyFlags.GetItems().SetSize(curve + 1, false);
    // Gives the new flag a known state before TakeFunction, which only ever sets it. The new
    // output thus starts dirty exactly when the sub-filter's curve is dirty.
    m_outputCurves.dirtyFlags.GetItems().data[curve].ClearDirty();
    TakeFunction<CCurveKind>(m_outputCurves, curve, filter);
}

void CAggregateFilter::AddAllOutputCurves() {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr)
        return;
    const int count = item->GetFilter()->GetOutputCurvesInfo().GetCount();
    for (int i = 0; i < count; ++i)
        AddOutputCurve(i, nullptr);
}

// Adds an on/off input parameter for the last item and returns its index, or -1 if that item has
// no filter or already has a switch. The switch belongs to the aggregate: it is not in paramMap,
// so the sub-filter does not receive its value.
int CAggregateFilter::AddSwitchParam(const char* name) {
    CFilterItem* item = GetLastItemWithFilter();
    if (item == nullptr || item->switchParamIndex != -1)
        return -1;
    // Boolean from 0 to 1 with default 1, so the sub-filter is on by default.
    const CParamInfo description(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 1.0f, name, "", "",
                                 new DataModel::Objects::CEnumToText(kSwitchStates, 0));
    auto& entries = m_inputParams.GetEntries();
    const int paramIndex = entries.size;
    entries.SetSize(paramIndex + 1, false);
    entries.data[paramIndex] = {&m_ownParams, AppendOwnInfo(m_ownParams, description)};
    item->switchParamIndex = paramIndex;
    // The manager's presence is what makes Process and ProcessEmptyInput take the bypass route and
    // lets UpdateSwitch act.
    if (item->bypassManager == nullptr)
        item->bypassManager = std::make_unique<CFilterBypassManager>();
    return paramIndex;
}

// ---------------------------------------------------------------------------------------------
// Outputs

template <class Kind>
void CAggregateFilter::TakeFunction(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs, int output,
                                    IFilter& filter) {
    // `index` counts within the sub-filter, `output` within the aggregate. Sub-filter curve 0 may
    // well be the aggregate's curve 3.
    const int index = outputs.indexes.data[output];
    const auto& functions = Kind::GetValues(filter);
    // The aggregate stores a pointer to the sub-filter's function, not a copy of it. An index
    // beyond the functions available leaves the pointer unchanged.
    if (index < functions.GetCount())
        outputs.values.SetPointer(output, &functions.GetValue(index));
    // A change is handed up: the sub-filter's flag is cleared and the aggregate's is set. The
    // aggregate's flag is not cleared here, so a change stays marked over repeated calls until
    // someone else clears it.
    auto& subFlags = Kind::GetDirtyFlags(filter);
    if (index < subFlags.GetCount() && subFlags.GetAt(index)->IsDirty()) {
        outputs.dirtyFlags.GetItems().data[output].SetDirty();
        subFlags.GetAt(index)->ClearDirty();
    }
}

template <class Kind>
void CAggregateFilter::UpdateFunctions(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs) {
    // Pointers are fetched anew on each update, since a sub-filter may present a different
    // function object than before.
    for (int output = 0; output < outputs.items.size; ++output)
        if (IFilter* filter = GetItem(outputs.items.data[output]).GetFilter(); filter != nullptr)
            TakeFunction<Kind>(outputs, output, *filter);
}

void CAggregateFilter::UpdateOutputs() {
    // The sub-filters have to refresh their outputs before the loops below read them, or the
    // aggregate would show the previous state.
    for (const auto& item : m_items)
        if (item->GetFilter() != nullptr)
            item->GetFilter()->UpdateOutputs();

    // Values are copied. If the filter is absent or has too few values, the slot keeps what it
    // last held.
    for (int output = 0; output < m_outputParams.items.size; ++output) {
        const IFilter* filter = GetItem(m_outputParams.items.data[output]).GetFilter();
        if (filter == nullptr)
            continue;
        const auto& values = filter->GetOutputParamsValues();
        const int index = m_outputParams.indexes.data[output];
        if (index < values.GetCount())
            m_outputParams.values.SetValue(output, values.GetValue(index));
    }
    // Strings follow the same scheme as the parameters: item, then index within the item, then the
    // aggregate's slot.
    for (int output = 0; output < m_outputStrings.items.size; ++output) {
        const IFilter* filter = GetItem(m_outputStrings.items.data[output]).GetFilter();
        if (filter == nullptr)
            continue;
        const auto& strings = filter->GetOutputStrings();
        const int index = m_outputStrings.indexes.data[output];
        if (index < strings.GetCount())
            m_outputStrings.values.SetValue(output, strings.GetValue(index));
    }
    UpdateFunctions<CCurveKind>(m_outputCurves);
    UpdateFunctions<CSurfaceKind>(m_outputSurfaces);
}

// ---------------------------------------------------------------------------------------------
// Filter operations

void CAggregateFilter::SetSamplingRate(double samplingRate, bool& resetParams) {
    for (const auto& item : m_items) {
        if (item->GetFilter() != nullptr)
            item->GetFilter()->SetSamplingRate(samplingRate, resetParams);
        // AddSwitchParam creates the manager without a sampling rate or fade time; it gets both
        // here.
        if (item->bypassManager != nullptr) {
            item->bypassManager->SetSamplingRate(samplingRate);
            item->bypassManager->SetFadeTime(m_fadeTime);
        }
    }
}

void CAggregateFilter::FreeResources() {
    for (const auto& item : m_items)
        if (item->GetFilter() != nullptr)
            item->GetFilter()->FreeResources();
}

// Each sub-filter receives its own selection of the same list. The switch is read first, from the
// aggregate's values, because DistributeParams passes on only what paramMap holds. The scratch is
// overwritten for each item in turn.
void CAggregateFilter::UpdateParams(const Containers::IConstValueVector<float>& values) {
    for (const auto& item : m_items) {
        if (item->GetFilter() == nullptr)
            continue;
        item->UpdateSwitch(values);
        item->DistributeParams(values, m_scratchValues);
        item->GetFilter()->UpdateParams(m_scratchValues);
    }
}

// Legacy presets of the sub-filters are not gathered.
const ILegacyPresets& CAggregateFilter::GetLegacyPresets() const { return GetEmptyLegacyPresets(); }

// ---------------------------------------------------------------------------------------------
// Copying

CAggregateFilter::CAggregateFilter(const CAggregateFilter& other)
    : IFilter(other), m_scratchValues(other.m_scratchValues), m_scratchVariations(other.m_scratchVariations),
      m_ownParams(other.m_ownParams), m_ownStrings(other.m_ownStrings), m_ownCurves(other.m_ownCurves),
      m_ownSurfaces(other.m_ownSurfaces), m_processInfo(other.m_processInfo), m_productInfo(other.m_productInfo),
      m_fadeTime(other.m_fadeTime), m_inputParams(other.m_inputParams), m_outputParams(other.m_outputParams),
      m_outputStrings(other.m_outputStrings), m_outputCurves(other.m_outputCurves),
      m_outputSurfaces(other.m_outputSurfaces) {
    // The mappers copied above still refer to the source's lists. The items have to be cloned
    // first, in the same order, so that RepointCopiedLists can pair each source filter with its
    // clone by index.
    m_items.reserve(std::max(kReservedItems, other.m_items.size()));
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<CFilterItem>(*item));
    RepointCopiedLists(other);
}

// Builds one table for each kind of description, then moves every mapper over to the copy. All
// lists an entry can refer to must be registered before the first Repoint, as entries with an
// unknown list are cleared.
void CAggregateFilter::RepointCopiedLists(const CAggregateFilter& source) {
    TListsTable<IConstParamInfo> params;
    TListsTable<IConstStringInfo> strings;
    TListsTable<IConstCurveInfo> curves;
    TListsTable<IConstSurfaceInfo> surfaces;
    params.Add(source.m_ownParams, m_ownParams);
    strings.Add(source.m_ownStrings, m_ownStrings);
    curves.Add(source.m_ownCurves, m_ownCurves);
    surfaces.Add(source.m_ownSurfaces, m_ownSurfaces);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        IFilter* from = source.m_items[i]->GetFilter();
        IFilter* to = m_items[i]->GetFilter();
        if (from == nullptr || to == nullptr)
            continue;
        // Input and output parameters share one description type, so both go into one table, which
        // serves both parameter mappers.
        params.Add(from->GetInputParamsInfo(), to->GetInputParamsInfo());
        params.Add(from->GetOutputParamsInfo(), to->GetOutputParamsInfo());
        strings.Add(from->GetOutputStringsInfo(), to->GetOutputStringsInfo());
        curves.Add(CCurveKind::GetInfos(*from), CCurveKind::GetInfos(*to));
        surfaces.Add(CSurfaceKind::GetInfos(*from), CSurfaceKind::GetInfos(*to));
    }
    params.Repoint(m_inputParams);
    params.Repoint(m_outputParams.infos);
    strings.Repoint(m_outputStrings.infos);
    curves.Repoint(m_outputCurves.infos);
    surfaces.Repoint(m_outputSurfaces.infos);

    // The copied pointers still show the source's functions: fetch them from the clones, without
    // touching the dirty flags, which were copied as they were.
    RefetchFunctions<CCurveKind>(m_outputCurves);
    RefetchFunctions<CSurfaceKind>(m_outputSurfaces);
}

template <class Kind>
void CAggregateFilter::RefetchFunctions(TFunctionOutputs<typename Kind::Info, typename Kind::Function>& outputs) {
    for (int output = 0; output < outputs.items.size; ++output) {
        // Cleared first, so that an output whose clone is absent or has too few functions ends up
        // null instead of pointing into the source aggregate's filters.
        outputs.values.SetPointer(output, nullptr);
        const IFilter* filter = GetItem(outputs.items.data[output]).GetFilter();
        if (filter == nullptr)
            continue;
        // Does the pointer half of TakeFunction on a const filter, which leaves the clone's dirty
        // flags alone.
        const auto& functions = Kind::GetValues(*filter);
        const int index = outputs.indexes.data[output];
        if (index < functions.GetCount())
            outputs.values.SetPointer(output, &functions.GetValue(index));
    }
}

} // namespace Orvik::Audio::DSP
