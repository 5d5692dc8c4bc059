// The filter contract: the one interface through which the plug-in framework and the host binding
// drive every DSP core, composite filter and adapter.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "Orvik/Audio/DSP/ProcessData.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Audio::DSP {

// Calling order every filter can rely on: construction (which fills all descriptions), then
// SetSamplingRate(44100, reset requested); at stream start SetSamplingRate(rate, no reset),
// UpdateParams and one output update; then blocks through Process or ProcessEmptyInput, with
// UpdateParams and UpdateOutputs allowed between any two of them; finally deletion through this
// interface. A filter is not synchronised: its caller serialises every call.
//
// Everything returned by reference is owned by the filter and valid for its lifetime; a filter
// with nothing of a kind returns a shared empty collection (EmptyFilterObjects.h), never a null
// reference. Only Clone hands ownership to the caller.
//
// The order of the virtual operations is a binary contract shared with the host binding and every
// composite filter.
class IFilter {
public:
    // A new, independent heap copy (descriptions, sample rate and settings), owned by the caller.
    virtual IFilter* Clone() const = 0;
    virtual const DataModel::Objects::IConstProductInfo& GetProductInfo() const = 0;
    // When `resetParams` is true on return, the input parameters hold their default values; a
    // filter may set it itself. Afterwards the processing state is reset and the outputs are up
    // to date.
    virtual void SetSamplingRate(double samplingRate, bool& resetParams) = 0;
    // Drops processing work memory.
    virtual void FreeResources() = 0;
    // The settable parameters, in the order of UpdateParams and of the block's variations.
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() = 0;
    // New values of all input parameters, one per description, in their own units.
    virtual void UpdateParams(const Containers::IConstValueVector<float>& values) = 0;
    // The named audio inputs and outputs.
    virtual const IProcessInfo& GetProcessInfo() const = 0;
    // Samples for which the filter keeps producing output, or changing its outputs, after its
    // input became silent or absent.
    virtual int GetTailSize() const = 0;
    // Samples between a sample entering and the corresponding sample leaving the filter.
    virtual int GetLatency() const = 0;
    // One block of real input.
    virtual void Process(const CProcessData& data) = 0;
    // One block without input (data.inputs is null). True when the filter wrote output that must
    // be used; false when it wrote silence or nothing, so the block may be treated as silent.
    virtual bool ProcessEmptyInput(const CProcessData& data) = 0;
    // The filter's own synchronisation, or null when the host's default one is to be used.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Computes output values, strings, curves and surfaces from the processing so far and sets
    // the dirty flag of every curve and surface that changed.
    virtual void UpdateOutputs() = 0;
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() = 0;
    // One value per output parameter description.
    virtual const Containers::IConstValueVector<float>& GetOutputParamsValues() const = 0;
    virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() = 0;
    // One NUL-terminated text per output string description.
    virtual const Containers::IConstValueVector<const char*>& GetOutputStrings() const = 0;
    virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() = 0;
    // One curve per output curve description.
    virtual const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const = 0;
    // One flag per output curve: the filter sets it when the curve changed, the reader clears it
    // after copying the curve.
    virtual Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() = 0;
    virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() = 0;
    // One surface per output surface description.
    virtual const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const = 0;
    virtual Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() = 0;
    // The built-in factory presets; empty for most filters.
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    virtual ~IFilter() = default;
};

} // namespace Orvik::Audio::DSP
