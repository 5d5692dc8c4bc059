// The response-curve codes of params: which normalising curve over [0, 1] (and its inverse) maps
// positions to values in viewer configurations, links and MIDI CC mappings; 6 is linear. The math
// library's GetResponseCurveFunctions turns a code into its pair of shared functions.
#pragma once

namespace Orvik::DataModel::Objects {

enum EParamValueCurve : int {
    kParamValueCurveLog3 = 0,
    kParamValueCurveLog2 = 1,
    kParamValueCurveLog1 = 2,
    kParamValueCurveSquareRoot = 4,
    kParamValueCurveLog = 5,
    kParamValueCurveLinear = 6,
    kParamValueCurveExp = 7,
    kParamValueCurveSquare = 8,
    kParamValueCurveExp1 = 10,
    kParamValueCurveExp2 = 11,
    kParamValueCurveExp3 = 12,
};

} // namespace Orvik::DataModel::Objects
