// The static descriptions of the analyzer core: its twelve input parameters, its two audio
// inputs, its twelve output curves and its product description, built once per process.
#pragma once

#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"

namespace PluginsFilters {

// The input parameters, in the order UpdateParams and the variations carry their values.
enum ESondrelMultiParam : int {
    kParamPrecision = 0,     // transform size exponent: N = 2^(value + 4)
    kParamSpeed = 1,         // %, spectra per second
    kParamAttack = 2,        // ms, rise time of the bin smoothing
    kParamRelease = 3,       // ms, fall time of the bin smoothing
    kParamPeakReset = 4,     // dB/s, fall of the peak curves
    kParamAbsThreshold = 5,  // dB; its minimum switches it off
    kParamRelThreshold = 6,  // % of the range from the floor to the loudest bin
    kParamSlope = 7,         // dB/oct
    kParamOffset = 8,        // dB, added to every value shown
    kParamResetPeak = 9,     // trigger: each edge resets the peak curves
    kParamResetAverage = 10, // trigger: each edge restarts the average curves
    kParamStereoMode = 11,   // ESondrelMultiStereoMode
    kSondrelMultiParamsCount = 12,
};

// What the two analyzers take from the inputs "Left" (L) and "Right" (R).
enum ESondrelMultiStereoMode : int {
    kStereoModeStereo = 0,  // analyzer 1 takes L, analyzer 2 takes R
    kStereoModeMono = 1,    // analyzer 1 takes (L + R) / 2, analyzer 2 nothing
    kStereoModeMidSide = 2, // analyzer 1 takes (L + R) / 2, analyzer 2 takes (R - L) / 2
};

// The output curves, in the order of the curve vector, the descriptions and the dirty flags.
enum ESondrelMultiCurve : int {
    kCurveInstant1 = 0,
    kCurveMax1 = 1,
    kCurveAverage1 = 2,
    kCurveInstant2 = 3,
    kCurveMax2 = 4,
    kCurveAverage2 = 5,
    kCurveInstantAvg = 6,  // mean of curves 0 and 3
    kCurveMaxAvg = 7,      // mean of curves 1 and 4
    kCurveAverageAvg = 8,  // mean of curves 2 and 5
    kCurveInstantMax = 9,  // larger of curves 0 and 3
    kCurveMaxMax = 10,     // larger of curves 1 and 4
    kCurveAverageMax = 11, // larger of curves 2 and 5
    kSondrelMultiCurvesCount = 12,
};

// The descriptions below live from their first use to the end of the process; cores copy them.
const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& GetSondrelMultiParamsInfo();
const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstCurveInfo>& GetSondrelMultiCurvesInfo();
// Inputs "Left" and "Right", no outputs.
const Orvik::Audio::DSP::CProcessInfo& GetSondrelMultiProcessInfo();
// "Sondrel Dodod" version "1.0": the core's own description, used when the plug-in has none.
const Orvik::DataModel::Objects::CProductInfo& GetSondrelMultiProductInfo();

// The maker's notice in the copyright field of the product descriptions.
inline constexpr const char* kQuendraCopyright = "Copyright (C) 2026 Quendra Audio. All rights reserved.";

} // namespace PluginsFilters
