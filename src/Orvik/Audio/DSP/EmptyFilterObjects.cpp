// The shared empty collections of filters, built on first use.
#include "Orvik/Audio/DSP/EmptyFilterObjects.h"

#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

namespace Orvik::Audio::DSP {

// Gives out one function-local static per kind of empty collection, so callers of the same getter
// share a single object. C++ runs the initialisation of such a static once, even when several
// threads make the first call together.
const CParamsValues& GetEmptyParamsValues() {
    static const CParamsValues empty;
    return empty;
}

const Containers::IConstValueVector<const char*>& GetEmptyStrings() {
    static const Containers::TValueVector<const char*, Core::CCharString> empty;
    return empty;
}

const Containers::IConstValueVector<const Math::IFunction&>& GetEmptyCurves() {
    static const Containers::TPointersValueVector<Math::IFunction> empty;
    return empty;
}

const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetEmptySurfaces() {
    static const Containers::TPointersValueVector<Math::IBinaryFunction> empty;
    return empty;
}

Containers::IVector<Core::IDirty>& GetEmptyDirtyFlags() {
    // Not const, unlike the other statics here, because the function returns a mutable vector that
    // its callers share.
    static CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> empty;
    return empty;
}

const CLegacyPresets& GetEmptyLegacyPresets() {
    static const CLegacyPresets empty;
    return empty;
}

} // namespace Orvik::Audio::DSP
