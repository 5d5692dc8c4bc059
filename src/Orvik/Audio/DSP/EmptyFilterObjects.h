// The shared empty collections that filters return for kinds of output they do not have, so that
// a filter's getters never return a null reference. Each is built on first use, once per process,
// and destroyed at unload.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Audio::DSP {

// Output parameter values of count 0.
const CParamsValues& GetEmptyParamsValues();
// Output strings of count 0.
const Containers::IConstValueVector<const char*>& GetEmptyStrings();
// Output curves of count 0.
const Containers::IConstValueVector<const Math::IFunction&>& GetEmptyCurves();
// Output surfaces of count 0.
const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetEmptySurfaces();
// Dirty flags of count 0. Writable in type only: there is no flag to change.
Containers::IVector<Core::IDirty>& GetEmptyDirtyFlags();
// A preset list without presets.
const CLegacyPresets& GetEmptyLegacyPresets();

} // namespace Orvik::Audio::DSP
