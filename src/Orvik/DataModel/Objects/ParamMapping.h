// The mapping that param links and param connections carry a value through: from one param's
// range to another's through a response function, either on the normalised scale 0..1 of both
// ranges or on the values themselves, optionally reversed.
#pragma once

#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

// (x - min) / (max - min) of the description's range; x - min when the bounds are equal.
float NormalizeParamValue(float x, const IConstParamInfo& info);

// The value at `position` along the description's range: (max - min) * position + min.
float DenormalizeParamValue(float position, const IConstParamInfo& info);

// What x of `source` becomes on `destination`, through `function`. Normalised: the position of x
// in the source range goes through the function (then 1 - it when reversed) and is placed in the
// destination range. Otherwise: y = function(x), and (destination max - y) + destination min
// when reversed. Nothing is clamped.
float MapParamValue(float x, const IConstParamInfo& source, const IConstParamInfo& destination,
                    const Math::IFunction& function, bool normalized, bool reversed);

// The way back of MapParamValue: what x of `destination` becomes on `source`, through `inverse`
// (the inverse of the forward function). Normalised: the position of x in the destination range
// (1 - it when reversed) goes through the inverse and is placed in the source range. Otherwise:
// inverse((source max - x) + source min) when reversed, else inverse(x). With the identity both
// ways this is MapParamValue from `destination` to `source`.
float MapParamValueBack(float x, const IConstParamInfo& source, const IConstParamInfo& destination,
                        const Math::IFunction& inverse, bool normalized, bool reversed);

} // namespace Orvik::DataModel::Objects
