// The plug-in's objects in skin models: the predefined variables, the exposure of the plug-in's
// inputs, outputs and MIDI state behind timer proxies, and the reading of its model file.
#include "Orvik/Audio/Plugin/PluginExposure.h"

#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/SkinParser.h"

#include <string>

namespace Orvik::Audio::Plugin {

namespace {

using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// The flags of every name when no exposure is given: the object, its ".info" and ".default".
constexpr unsigned kFlagsWithoutExposure =
    SkinEngine::kExposeObject | SkinEngine::kExposeInfo | SkinEngine::kExposeDefault;

// The kinds of the plug-in's "dsp." objects: where their sources are in the record, their names,
// which exposure query names them, their timer proxy and the model operation that adds it.
struct SInputParams {
    using Sources = IInputParams;
    using Proxy = DataModel::Objects::CCaptureParamTimerProxy;
    static constexpr const char* kPrefix = "dsp.input";
    static Sources* GetSources(const IPluginGUIConnections& connections) { return connections.GetInputParams(); }
    static unsigned Query(const ISkinModelExposure& exposure, const char* name) {
        return exposure.GetParamExposure(name);
    }
    static Proxy* CreateProxy(Sources& sources, int i, System::ITimerProvider* timers) {
        return new Proxy(sources.GetAt(i), timers);
    }
    static bool Add(ISkinModel& model, const char* name, Proxy* proxy, unsigned flags) {
        return model.AddParamTimerProxy(name, proxy, flags, ISkinModel::kOwned);
    }
};

struct SOutputParams {
    using Sources = IOutputParams;
    using Proxy = DataModel::Objects::CConstCaptureParamTimerProxy;
    static constexpr const char* kPrefix = "dsp.output";
    static Sources* GetSources(const IPluginGUIConnections& connections) { return connections.GetOutputParams(); }
    static unsigned Query(const ISkinModelExposure& exposure, const char* name) {
        return exposure.GetParamExposure(name);
    }
    static Proxy* CreateProxy(Sources& sources, int i, System::ITimerProvider* timers) {
        return new Proxy(sources.GetAt(i), timers);
    }
    static bool Add(ISkinModel& model, const char* name, Proxy* proxy, unsigned flags) {
        return model.AddConstParamTimerProxy(name, proxy, flags, ISkinModel::kOwned);
    }
};

// The output curves, strings and surfaces: object timer proxies over the thread-safe copies.
template <class T, class InfoI> struct TOutputObjects {
    using Sources = Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, InfoI>>;
    using Proxy = DataModel::TConstCaptureObjectTimerProxy<T, InfoI>;
    static Proxy* CreateProxy(Sources& sources, int i, System::ITimerProvider* timers) {
        return new Proxy(*sources.GetAt(i), timers);
    }
};

struct SOutputCurves : TOutputObjects<const Math::IFunction&, IConstCurveInfo> {
    static constexpr const char* kPrefix = "dsp.output_curve";
    static Sources* GetSources(const IPluginGUIConnections& connections) { return connections.GetCurveFactories(); }
    static unsigned Query(const ISkinModelExposure& exposure, const char* name) {
        return exposure.GetCurveExposure(name);
    }
    static bool Add(ISkinModel& model, const char* name, Proxy* proxy, unsigned flags) {
        return model.AddConstCurveTimerProxy(name, proxy, flags, ISkinModel::kOwned);
    }
};

struct SOutputStrings : TOutputObjects<const char*, IConstStringInfo> {
    static constexpr const char* kPrefix = "dsp.output_string";
    static Sources* GetSources(const IPluginGUIConnections& connections) { return connections.GetStringFactories(); }
    static unsigned Query(const ISkinModelExposure& exposure, const char* name) {
        return exposure.GetObjectExposure(name);
    }
    static bool Add(ISkinModel& model, const char* name, Proxy* proxy, unsigned flags) {
        return model.AddConstStringTimerProxy(name, proxy, flags, ISkinModel::kOwned);
    }
};

// Surfaces have names of their own, so that a core with strings and surfaces does not give two
// objects one name.
struct SOutputSurfaces : TOutputObjects<const Math::IBinaryFunction&, IConstSurfaceInfo> {
    static constexpr const char* kPrefix = "dsp.output_surface";
    static Sources* GetSources(const IPluginGUIConnections& connections) { return connections.GetSurfaceFactories(); }
    static unsigned Query(const ISkinModelExposure& exposure, const char* name) {
        return exposure.GetSurfaceExposure(name);
    }
    static bool Add(ISkinModel& model, const char* name, Proxy* proxy, unsigned flags) {
        return model.AddConstSurfaceTimerProxy(name, proxy, flags, ISkinModel::kOwned);
    }
};

// The flags a query gives a name, or those of every name without an exposure.
template <class Query> unsigned FlagsOf(const ISkinModelExposure* exposure, const std::string& name, Query query) {
    return exposure != nullptr ? query(*exposure, name.c_str()) : kFlagsWithoutExposure;
}

unsigned ParamFlagsOf(const ISkinModelExposure* exposure, const std::string& name) {
    return FlagsOf(exposure, name, [](const ISkinModelExposure& e, const char* n) { return e.GetParamExposure(n); });
}

// Every source of a kind whose name or pause companion is referred to, behind a timer proxy.
template <class Kind>
void ExposeKind(const IPluginGUIConnections& connections, ISkinModel& model, ISkinModelExposure* exposure) {
    typename Kind::Sources* sources = Kind::GetSources(connections);
    if (sources == nullptr)
        return;
    // The count is read again after each item: adding objects to a model never changes it, but the
    // loop must not trust a count read before its own work.
    for (int i = 0; i < sources->GetCount(); ++i) {
        const std::string name = Kind::kPrefix + std::to_string(i);
        const std::string pausedName = name + ".paused";
        const unsigned flags = FlagsOf(exposure, name, &Kind::Query);
        const unsigned pausedFlags = ParamFlagsOf(exposure, pausedName);
        if (flags == 0 && pausedFlags == 0)
            continue;
        auto* proxy = Kind::CreateProxy(*sources, i, model.GetTimerProvider());
        // Added with flags 0 the model would delete it at once, under the pause switch built over
        // it: referred to only through its pause companion, it is owned by the model unnamed.
        if (flags != 0)
            Kind::Add(model, name.c_str(), proxy, flags);
        else
            model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<typename Kind::Proxy>(proxy));
    }
}

} // namespace

void DefineSkinConstants(const IPluginGUIConnections& connections, Containers::INamedAttributes& variables) {
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo()) {
        variables.SetAttribute("PLUGIN_AUDIO_INPUTS_COUNT",
                               std::to_string(process->GetInputsInfo().GetCount()).c_str());
        variables.SetAttribute("PLUGIN_AUDIO_OUTPUTS_COUNT",
                               std::to_string(process->GetOutputsInfo().GetCount()).c_str());
    }
    if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo())
        variables.SetAttribute("PLUGIN_NAME", product->GetName());
}

void ExposePluginObjects(const IPluginGUIConnections& connections, ISkinModel& model, ISkinModelExposure* exposure,
                         Core::ICommand* /*p*/, Core::ICommand* /*q*/, Core::ICommand* /*r*/, Core::ICommand* /*s*/) {
    ExposeKind<SInputParams>(connections, model, exposure);
    ExposeKind<SOutputParams>(connections, model, exposure);
    ExposeKind<SOutputCurves>(connections, model, exposure);
    ExposeKind<SOutputStrings>(connections, model, exposure);
    ExposeKind<SOutputSurfaces>(connections, model, exposure);
}

bool ReadPluginModelFile(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog* log, Core::ICommand* p, Core::ICommand* q, ISkinModel* sharedModel) {
    SkinEngine::CSkinParser parser(log);
    SkinEngine::CSkinModelFactory reader(log, &parser, &model, nullptr);
    DefineSkinConstants(connections, reader.GetPredefinedVariables());
    if (!reader.PreParse(path))
        return false;
    ExposePluginObjects(connections, model, reader.GetExposure(), p, q, nullptr, nullptr);
    // Both models run on the model thread, so the shared model's objects are registered
    // themselves, not through proxies.
    if (sharedModel != nullptr)
        SkinEngine::ExportModelObjects(model, *sharedModel, reader.GetExposure());
    return reader.Parse(path); // the reader goes before the parser whose handlers it holds
}

} // namespace Orvik::Audio::Plugin
