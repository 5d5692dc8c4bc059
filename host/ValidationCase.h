// What every robustness case stands on: its name, options, report, module and seeded draws, a
// filter with its parameter interfaces, the random parameter values and curve shapes a host
// automates with, and the cases that live in files of their own.
#pragma once

#include "Validation.h"
#include "ValidationRig.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace SondrelHost {

inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

// What every case has at hand.
struct SCase {
    const char* name;
    const SValidationOptions& options;
    CValidationReport& report;
    CPluginModule& module;
    CRandom random;

    bool Check(bool condition, const std::string& detail) {
        if (!condition)
            report.Fail(name, detail);
        return condition;
    }
    bool CheckResult(HRESULT expected, HRESULT actual, const std::string& what) {
        return Check(actual == expected, what + " gave " + ResultText(actual) + ", not " + ResultText(expected));
    }
    bool Failed() const { return report.Failed(); }
    // Seconds of audio per stream: short in the bounded profile.
    double StreamSeconds() const { return options.full ? 1.0 : 0.1; }
};

// A filter with its parameter interfaces.
struct SFilter {
    TReleasing<IBaseFilter> base;
    TReleasing<IMediaParams> params;
    TReleasing<IMediaParamInfo> info;
    std::vector<SParamRange> ranges;

    DWORD Count() const { return static_cast<DWORD>(ranges.size()); }
    float Get(DWORD index) const {
        MP_DATA value = std::numeric_limits<float>::quiet_NaN();
        params->GetParam(index, &value);
        return value;
    }
    // N = 2^(precision + 4): the analyzer's frame size now.
    int FrameSize() const;
};

// A new filter through the module's class factory with its parameter interfaces and ranges; false
// (the case failed) when it cannot be made or lacks them.
bool NewFilter(SCase& context, SFilter& filter);

// A curve shape the parameter takes (the sine whatever its caps say: the filter must cope).
MP_CURVE_TYPE RandomCurve(CRandom& random, int caps);
// A value inside the parameter's range, whole for integer and boolean parameters.
float RandomValue(CRandom& random, const SParamRange& range);

// Ends the stream and checks the audio (bit for bit, then a silent tail) and the sink's last event;
// stops the graph.
bool FinishStream(SCase& context, CStreamRig& rig, const std::string& what);

// Random SetParam calls, envelopes and flushes around the stream position `frame`; afterwards every
// parameter lies in its range. Alone, the caller is the only one who changes parameters, so a
// parameter set reads back as set (clamped).
bool Automate(SCase& context, SFilter& filter, DWORD rate, std::int64_t frame, bool alone = true);

// The cases with the editor open, in files of their own.
void RunEditorLifecycle(SCase& context);
void RunEditorAutomation(SCase& context);
void RunEditorUser(SCase& context);
void RunEditorSkins(SCase& context);

} // namespace SondrelHost
