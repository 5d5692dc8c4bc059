// Response curves: the codes that skins ("response_curve") and MIDI mappings use to choose a
// normalising curve over [0, 1] and its inverse, from the fastest-rising curve (0) through linear
// (6) to the slowest (12).
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// The linear code: the identity pair, and what an absent or unknown attribute gives.
constexpr int kLinearResponseCurve = 6;

// Sets both outputs, always, to shared library instances that the caller borrows: the curve of
// `code` and its inverse. Code 12 - c gives the pair of code c swapped; codes without a pair of
// their own (3, 9, and everything outside 0..12) give the identity twice.
void GetResponseCurveFunctions(int code, const IFunction*& curve, const IFunction*& inverse);

// The code that the attribute `name` of a skin element names ("log3" 0 ... "exp3" 12, compared
// byte for byte); an absent attribute, or any other text, gives the linear code. Never fails.
int ParseResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);

} // namespace Orvik::Math
