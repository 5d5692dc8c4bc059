// The plug-in's objects in skin models: the predefined variables, the exposure of the plug-in's
// inputs, outputs and MIDI state behind timer proxies, and the reading of its model file.
#include "Orvik/Audio/Plugin/PluginExposure.h"

#include "Orvik/Audio/Plugin/ExposureWrappers.h"
#include "Orvik/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/CoreUtilities/CallbackHelper.h"
#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"
#include "Orvik/DataModel/ConstPropertyValue.h"
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/Runtime/DynamicObject.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/SkinParser.h"

#include <initializer_list>
#include <string>

namespace Orvik::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// The flags of every name when no exposure is given: the object, its ".info" and ".default".
constexpr unsigned kFlagsWithoutExposure =
    SkinEngine::kExposeObject | SkinEngine::kExposeInfo | SkinEngine::kExposeDefault;

// The dictionary of a model owns what it is given with this.
constexpr int kDictionaryOwns = 1;

// The pause companion of a name.
constexpr const char* kPausedSuffix = ".paused";

// The ranges of the MIDI setting params and of the last message's fields.
constexpr float kMaxMIDIChannel = 16.0f; // 0 is any channel
constexpr float kMaxMIDIController = 127.0f;
// The controller a new mapping proposes (65, not 64, as the settings dialog shows it).
constexpr float kDefaultMIDIController = 65.0f;

// The kinds of the plug-in's "dsp." objects: where their sources are in the record, their names,
// which exposure query names them, their timer proxy and the model operation that adds it.
struct SInputParams {
    using Sources = IInputParams;
    using Proxy = DataModel::Objects::CCaptureParamTimerProxy;
    static constexpr const char* kPrefix = "dsp.input";
    static constexpr bool kHasListeners = true;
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
    static constexpr bool kHasListeners = false;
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
    static constexpr bool kHasListeners = false;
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

// Keeps `listener` (when given) on `event` for the model's life. The helper is adopted after the
// object whose event it holds, so that it goes first.
void FollowForModelLife(ISkinModel& model, Core::IEventProvider& event, Core::ICommand* listener) {
    if (listener != nullptr)
        AdoptCallbackHelper(model, new CoreUtilities::CCallbackHelper(&event, listener));
}

// The param that pauses `proxy` (1 paused, 0 running), described under its own name.
template <class Proxy> void AddPauseSwitch(ISkinModel& model, Proxy* proxy, const std::string& name, unsigned flags) {
    const CParamInfo info(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f, name.c_str());
    model.AddParamWrapper(name.c_str(),
                          CreatePauseWrapper(proxy, info, &DataModel::CCaptureTimerProxyBase::IsPaused,
                                             &DataModel::CCaptureTimerProxyBase::SetPaused, nullptr, nullptr),
                          flags, ISkinModel::kOwned);
}

// Every source of a kind whose name or pause companion is referred to, behind a timer proxy, with
// the listeners p and q on the inputs (q not on a trigger).
template <class Kind>
void ExposeKind(const IPluginGUIConnections& connections, ISkinModel& model, ISkinModelExposure* exposure,
                Core::ICommand* p, Core::ICommand* q) {
    typename Kind::Sources* sources = Kind::GetSources(connections);
    if (sources == nullptr)
        return;
    // The count is read again after each item: adding objects to a model never changes it, but the
    // loop must not trust a count read before its own work.
    for (int i = 0; i < sources->GetCount(); ++i) {
        const std::string name = Kind::kPrefix + std::to_string(i);
        const std::string pausedName = name + kPausedSuffix;
        const unsigned flags = FlagsOf(exposure, name, &Kind::Query);
        const unsigned pausedFlags = ParamFlagsOf(exposure, pausedName);
        if (flags == 0 && pausedFlags == 0)
            continue;
        auto* proxy = Kind::CreateProxy(*sources, i, model.GetTimerProvider());
        // Added with flags 0 the model would delete it at once, under the pause switch and the
        // listeners built over it: referred to only through its pause companion, the proxy is
        // owned by the model unnamed, and as it is adopted first it goes last.
        if (flags != 0)
            Kind::Add(model, name.c_str(), proxy, flags);
        else
            model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<typename Kind::Proxy>(proxy));
        if constexpr (Kind::kHasListeners) {
            FollowForModelLife(model, proxy->GetValueChangedEvent(), p);
            if (sources->GetAt(i)->GetInfo().GetType() != DataModel::Objects::kParamTypeTrigger)
                FollowForModelLife(model, proxy->GetValueChangedEvent(), q);
        }
        if (pausedFlags != 0)
            AddPauseSwitch(model, proxy, pausedName, pausedFlags);
    }
}

// ---- MIDI

// A field of the last MIDI message as a read-only param, announced with the proxy's changes.
using CLastMessageFieldWrapper =
    DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int, Core::CEventProvider>;

void ExposeLastMessageField(ISkinModel& model, ISkinModelExposure* exposure, CConstMIDICCMessageTimerProxy& proxy,
                            const char* name, CLastMessageFieldWrapper::Getter getter, const CParamInfo& info) {
    const unsigned flags = ParamFlagsOf(exposure, name);
    if (flags == 0)
        return;
    auto* wrapper = new CLastMessageFieldWrapper(&proxy, getter, &proxy.GetChangedEvent());
    wrapper->GetWritableInfo().CopyFrom(info);
    model.AddConstParamWrapper(name, wrapper, flags, ISkinModel::kOwned);
}

// "midi.last_message": the refresh time of a proxy of the controller's last message, and its
// channel and controller when they are referred to. The proxy is adopted before the wrappers over
// it, so that they go first.
void ExposeLastMessage(ISkinModel& model, ISkinModelExposure* exposure, IMIDIController& controller) {
    auto* proxy = new CConstMIDICCMessageTimerProxy(controller.GetLastMessage(), model.GetTimerProvider());
    AdoptMIDICCMessageTimerProxy(model, proxy);
    auto* object = new Runtime::CDynamicObject();
    object->AddRefreshTimeInterface(proxy);
    model.GetObjects()->AddObject("midi.last_message", object, kDictionaryOwns);

    ExposeLastMessageField(model, exposure, *proxy, "midi.last_message.channel", &IConstMIDICCMessage::GetChannel,
                           CParamInfo(DataModel::Objects::kParamTypeInteger, 1.0f, kMaxMIDIChannel, 1.0f, "Channel"));
    ExposeLastMessageField(model, exposure, *proxy, "midi.last_message.cc", &IConstMIDICCMessage::GetController,
                           CParamInfo(DataModel::Objects::kParamTypeInteger, 0.0f, kMaxMIDIController, 0.0f, "CC"));
}

// A MIDI number field: integer, shown without decimals.
CParamInfo MIDINumberInfo(const std::string& name, float max, float defaultValue) {
    return CParamInfo(DataModel::Objects::kParamTypeInteger, 0.0f, max, defaultValue, name.c_str(), "", "",
                      new DataModel::Objects::CParamValueToText("%.0f", "{value}"));
}

// A bound of the mapping: the whole description of the param it maps onto, under its own name.
CParamInfo BoundInfo(const IConstParamInfo* param, const std::string& name) {
    CParamInfo info;
    if (param != nullptr)
        info.CopyFrom(*param);
    info.SetName(name.c_str());
    return info;
}

// The fields of a MIDI CC setting that the exposure shows, in their order: each builds the wrapper
// of its field with its description, from the name and description of the mapped parameter (null
// when the record has none).
struct SSettingField {
    const char* suffix;
    SkinEngine::IParamWrapper* (*build)(IMIDICCSetting& setting, const std::string& base, const IConstParamInfo* param);
};

const SSettingField kSettingFields[] = {
    {".channel",
     [](IMIDICCSetting& setting, const std::string& base, const IConstParamInfo*) {
         return CreateMIDICCSettingWrapper(&setting, MIDINumberInfo(base + " Channel", kMaxMIDIChannel, 0.0f),
                                           &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr, nullptr,
                                           &setting.GetChangedEvent());
     }},
    {".cc",
     [](IMIDICCSetting& setting, const std::string& base, const IConstParamInfo*) {
         return CreateMIDICCSettingWrapper(&setting,
                                           MIDINumberInfo(base + " CC", kMaxMIDIController, kDefaultMIDIController),
                                           &IMIDICCSetting::GetController, &IMIDICCSetting::SetController, nullptr,
                                           nullptr, &setting.GetChangedEvent());
     }},
    {".min",
     [](IMIDICCSetting& setting, const std::string& base, const IConstParamInfo* param) {
         return CreateMIDICCSettingWrapper(&setting, BoundInfo(param, base + " min"), &IMIDICCSetting::GetMin,
                                           &IMIDICCSetting::SetMin, nullptr, nullptr, &setting.GetChangedEvent());
     }},
    {".max",
     [](IMIDICCSetting& setting, const std::string& base, const IConstParamInfo* param) {
         return CreateMIDICCSettingWrapper(&setting, BoundInfo(param, base + " max"), &IMIDICCSetting::GetMax,
                                           &IMIDICCSetting::SetMax, nullptr, nullptr, &setting.GetChangedEvent());
     }},
    {".enabled",
     [](IMIDICCSetting& setting, const std::string& base, const IConstParamInfo*) {
         const CParamInfo info(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f, (base + " Enabled").c_str(), "",
                               "", new DataModel::Objects::CEnumToText("Off;On", 0));
         return CreateEnableWrapper(&setting, info, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                    nullptr, &setting.GetEnabledChangedEvent());
     }},
};

// Every field of every setting that the exposure names, as "<prefix><index><suffix>": a writable
// param timer proxy over the field's wrapper, followed by the listeners given. Each wrapper is
// adopted before the proxy over it and each listener after the proxy, so that the model's
// newest-first destruction releases every listener while its event still exists. Setting i maps
// param i of `params`.
template <class Params>
void ExposeSettings(ISkinModel& model, ISkinModelExposure* exposure, Containers::IVector<IMIDICCSetting>& settings,
                    const char* prefix, const Params* params, std::initializer_list<Core::ICommand*> listeners) {
    for (int i = 0; i < settings.GetCount(); ++i) {
        const IConstParamInfo* param =
            params != nullptr && i < params->GetCount() ? &params->GetAt(i)->GetInfo() : nullptr;
        const std::string base = param != nullptr ? param->GetName() : "";
        for (const SSettingField& field : kSettingFields) {
            const std::string name = prefix + std::to_string(i) + field.suffix;
            const unsigned flags = ParamFlagsOf(exposure, name);
            if (flags == 0)
                continue;
            SkinEngine::IParamWrapper* wrapper = field.build(*settings.GetAt(i), base, param);
            AdoptCaptureObjectWrapper(model, wrapper);
            auto* proxy = new CCaptureParamTimerProxy(wrapper, model.GetTimerProvider());
            model.AddParamTimerProxy(name.c_str(), proxy, flags, ISkinModel::kOwned);
            for (Core::ICommand* listener : listeners)
                FollowForModelLife(model, proxy->GetValueChangedEvent(), listener);
        }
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
                         Core::ICommand* p, Core::ICommand* q, Core::ICommand* r, Core::ICommand* s) {
    ExposeKind<SInputParams>(connections, model, exposure, p, q);
    ExposeKind<SOutputParams>(connections, model, exposure, p, q);
    ExposeKind<SOutputCurves>(connections, model, exposure, p, q);
    ExposeKind<SOutputStrings>(connections, model, exposure, p, q);
    ExposeKind<SOutputSurfaces>(connections, model, exposure, p, q);

    IMIDIController* controller = connections.GetMIDIController();
    if (controller == nullptr)
        return;
    ExposeLastMessage(model, exposure, *controller);
    ExposeSettings(model, exposure, controller->GetInputCCSettings(), "midi.input", connections.GetInputParams(),
                   {p, q, r});
    ExposeSettings(model, exposure, controller->GetOutputCCSettings(), "midi.output", connections.GetOutputParams(),
                   {p, q, s});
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
