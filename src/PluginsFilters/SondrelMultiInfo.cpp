// The analyzer core's parameter, input, curve and product descriptions, each table built on first
// use and destroyed when the module unloads.
#include "PluginsFilters/SondrelMultiInfo.h"

#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/EnumToText.h"

namespace PluginsFilters {

namespace {

using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CParamValueToText;
using Orvik::DataModel::Objects::IConstCurveInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using Orvik::DataModel::Objects::IParamValueToText;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::DataModel::Objects::kParamTypeInteger;
using Orvik::DataModel::Objects::kParamTypeTrigger;

// One parameter's description. A row's position in kParamRows is the parameter's index, so the
// rows must keep the order of ESondrelMultiParam.
struct SParamRow {
    int type;
    float min;
    float max;
    float defaultValue;
    const char* name;
    const char* unit;
    const char* comment;
    bool wholeNumberText; // "%.0f" for a float param rather than its type's "%.2f"
};

// clang-format off
constexpr SParamRow kParamRows[kSondrelMultiParamsCount] = {
    {kParamTypeInteger, 1.0f, 10.0f, 5.0f, "Precision", "", "Precision of the audio to frequencies transform.", false},
    {kParamTypeFloat, 0.0f, 200.0f, 100.0f, "Speed", "%", "", true},
    {kParamTypeFloat, 0.0f, 5000.0f, 0.0f, "Attack", "ms", "", true},
    {kParamTypeFloat, 0.0f, 5000.0f, 300.0f, "Release", "ms", "", true},
    {kParamTypeFloat, 0.0f, 60.0f, 0.0f, "Peak Reset", "dB/s", "", true},
    {kParamTypeFloat, -120.0f, 0.0f, -120.0f, "Abs Threshold", "dB", "", true},
    {kParamTypeFloat, 0.0f, 100.0f, 0.0f, "Rel Threshold", "%", "", true},
    {kParamTypeFloat, -10.0f, 10.0f, 0.0f, "Slope", "dB/oct", "", true},
    {kParamTypeFloat, -40.0f, 40.0f, 0.0f, "Offset", "dB", "", true},
    {kParamTypeTrigger, 0.0f, 1.0f, 0.0f, "Reset Peak", "", "", false},
    {kParamTypeTrigger, 0.0f, 1.0f, 0.0f, "Reset Average", "", "", false},
    {kParamTypeInteger, 0.0f, 2.0f, 0.0f, "Stereo Mode", "", "", false},
};

// The names as the product has always published them (the odd bracket of curve 7 included:
// skins and models find the curves by these texts).
constexpr const char* kSondrelMultiCurveNames[kSondrelMultiCurvesCount] = {
    "Instant Spectrum(1)", "Max Spectrum(1)", "Average Spectrum(1)",
    "Instant Spectrum(2)", "Max Spectrum(2)", "Average Spectrum(2)",
    "Instant Spectrum(Avg)", "Max Spectrum(Avg))", "Average Spectrum(Avg)",
    "Instant Spectrum(Max)", "Max Spectrum(Max)", "Average Spectrum(Max)",
};
// clang-format on

IParamValueToText* CreateValueToText(int index, const SParamRow& row) {
    // The stereo mode is recognised by its index, because its row has the same type as
    // "Precision". The three names follow the values 0, 1 and 2 of ESondrelMultiStereoMode, so a
    // new mode needs a name at the matching place and a higher maximum in its row.
    if (index == kParamStereoMode)
        return new Orvik::DataModel::Objects::CEnumToText("Stereo;Mono;Mid-Side", 0);
    // With this format a "Speed" of 100 reads "100" rather than "100.00".
    if (row.wholeNumberText)
        return new CParamValueToText("%.0f", "{value}");
    return nullptr; // the type's default
}

class CParamsInfo : public Orvik::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> {
public:
    // The collection is created at its full size and each entry is then assigned over, so the
    // table must have a row for every index below kSondrelMultiParamsCount.
    CParamsInfo() : TDynamicCollection(kSondrelMultiParamsCount) {
        for (int i = 0; i < kSondrelMultiParamsCount; ++i) {
            const SParamRow& row = kParamRows[i];
            // Each entry gets a converter object of its own, or null; the index goes along with
            // the row because CreateValueToText picks the stereo mode by it.
            GetItems().data[i] = CParamInfo(row.type, row.min, row.max, row.defaultValue, row.name, row.unit,
                                            row.comment, CreateValueToText(i, row));
        }
    }
};

class CCurvesInfo : public Orvik::CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo> {
public:
    // Gives all twelve curves the same axes, 10 to 22000 Hz and -120 to 0 dB, so they differ only
    // in name. The two axis descriptions are locals that serve as templates for the loop.
    CCurvesInfo() : TDynamicCollection(kSondrelMultiCurvesCount) {
        const CParamInfo frequency(kParamTypeFloat, 10.0f, 22000.0f, 10.0f, "Frequency", "Hz", "");
        const CParamInfo gain(kParamTypeFloat, -120.0f, 0.0f, -120.0f, "Gain", "dB", "");
        // Filled in place, so that each default curve keeps following its Y axis.
        for (int i = 0; i < kSondrelMultiCurvesCount; ++i) {
            // This must be a reference: filling a copy would leave the collection's entry
            // unchanged.
            CCurveInfo& curve = GetItems().data[i];
            curve.GetXInfo().CopyFrom(frequency);
            curve.GetYInfo().CopyFrom(gain);
            // Names go by index, so their table must keep the order of ESondrelMultiCurve.
            curve.StoreName(kSondrelMultiCurveNames[i]);
        }
    }
};

} // namespace

const Orvik::Containers::IConstVector<IConstParamInfo>& GetSondrelMultiParamsInfo() {
    // A function-local static is built by the first call, even if several threads arrive together,
    // and later calls return the same object.
    static const CParamsInfo info;
    return info;
}

const Orvik::Containers::IConstVector<IConstCurveInfo>& GetSondrelMultiCurvesInfo() {
    // Built independently of the parameter table, so the two functions may be called in either
    // order.
    static const CCurvesInfo info;
    return info;
}

const Orvik::Audio::DSP::CProcessInfo& GetSondrelMultiProcessInfo() {
    // The array comes before `info` because that constructor is handed it. Being static, it also
    // outlives `info`, as statics are destroyed in reverse order of construction.
    static const Orvik::Audio::DSP::CInputInfo inputs[] = {Orvik::Audio::DSP::CInputInfo("Left"),
                                                           Orvik::Audio::DSP::CInputInfo("Right")};
    // The 2 must match the length of `inputs`; the 0 declares no outputs.
    static const Orvik::Audio::DSP::CProcessInfo info(2, 0, inputs);
    return info;
}

// This is a separate object from the description CSondrelProduct holds, which has its own name and
// version "1.91"; a change here does not reach that one.
const Orvik::DataModel::Objects::CProductInfo& GetSondrelMultiProductInfo() {
    static const Orvik::DataModel::Objects::CProductInfo info("Sondrel Dodod", "1.0", kQuendraCopyright,
                                                              "Dodod-Track Spectrum Analyzer");
    return info;
}

} // namespace PluginsFilters
