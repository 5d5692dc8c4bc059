// What the plug-in's exposure hands a skin model besides its timer proxies: params that pause and
// resume a proxy, params over the fields of a MIDI CC setting, and the adoption of objects and
// subscriptions that must live exactly as long as the model.
#pragma once

#include "Orvik/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/CoreUtilities/CallbackHelper.h"
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/DataModel/PropertyValue.h"
#include "Orvik/Math/Function.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/MTEventProvider.h"

#include <concepts>

namespace Orvik::Audio::Plugin {

// The timer proxies of curves, strings and surfaces that the exposure registers.
using CConstCurveTimerProxy =
    DataModel::TConstCaptureObjectTimerProxy<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CConstStringTimerProxy =
    DataModel::TConstCaptureObjectTimerProxy<const char*, DataModel::Objects::IConstStringInfo>;
using CConstSurfaceTimerProxy =
    DataModel::TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

// A writable param over one property of Target whose getter returns GetT and whose setter takes SetT.
template <class Target, class GetT, class SetT, class EventProvider>
using TExposureWrapper = DataModel::TCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                                         DataModel::Objects::CParamInfo, GetT, SetT, EventProvider>;

// The pause switch of a timer proxy: 1 while the proxy is paused, 0 while it runs. It follows no
// event of the proxy, so its value-changed event fires at every write through it and never
// otherwise; it is used on the editor's thread only.
template <class Proxy> using TPauseWrapper = TExposureWrapper<Proxy, bool, bool, Core::CEventProvider>;

// The proxies that have a pause switch: the writable and read-only param timer proxies and the
// timer proxies of curves, strings and surfaces, all pausing through CCaptureTimerProxyBase.
template <class Proxy>
concept PausableTimerProxy = std::same_as<Proxy, DataModel::Objects::CCaptureParamTimerProxy> ||
    std::same_as<Proxy, DataModel::Objects::CConstCaptureParamTimerProxy> ||
    std::same_as<Proxy, CConstCurveTimerProxy> || std::same_as<Proxy, CConstStringTimerProxy> ||
    std::same_as<Proxy, CConstSurfaceTimerProxy>;

// Params over a MIDI CC setting: channel and controller (int), minimum and maximum (float), the
// switch (bool, over the setting's IEnable part). The setting is changed on any thread and fires
// its thread-safe events there, after its own lock is released; these wrappers relay them on that
// thread through events of the same kind. Their only listener should be a writable param timer
// proxy, which brings the change to the editor's thread at its next tick.
using CMIDICCSettingWrapper = TExposureWrapper<IMIDICCSetting, int, int, System::CMTEventProvider>;
using CMIDICCSettingFloatWrapper = TExposureWrapper<IMIDICCSetting, float, float, System::CMTEventProvider>;
using CEnableWrapper = TExposureWrapper<Core::IEnable, bool, bool, System::CMTEventProvider>;

// The builders. Each makes a new wrapper over `target` (borrowed: the wrapper must be disconnected
// or destroyed before it goes) with the given members, copies `info` into the wrapper's own
// description and returns the wrapper, owned by the caller. The capture members are null in every
// use: such a wrapper keeps a capture state of its own. A builder of a MIDI CC or enable wrapper
// relays `targetChanged` (the setting's changed event, or its enabled-changed event; null follows
// nothing) as the wrapper's value-changed event.

// Getter and setter are CCaptureTimerProxyBase::IsPaused and CCaptureTimerProxyBase::SetPaused.
template <PausableTimerProxy Proxy>
SkinEngine::IParamWrapper* CreatePauseWrapper(Proxy* target, const DataModel::Objects::IConstParamInfo& info,
                                              typename TPauseWrapper<Proxy>::Getter getter,
                                              typename TPauseWrapper<Proxy>::Setter setter,
                                              typename TPauseWrapper<Proxy>::CaptureMember beginCapture,
                                              typename TPauseWrapper<Proxy>::CaptureMember endCapture);

// Channel or controller: IMIDICCSetting::GetChannel/SetChannel or GetController/SetController.
SkinEngine::IParamWrapper*
CreateMIDICCSettingWrapper(IMIDICCSetting* target, const DataModel::Objects::IConstParamInfo& info,
                           CMIDICCSettingWrapper::Getter getter, CMIDICCSettingWrapper::Setter setter,
                           CMIDICCSettingWrapper::CaptureMember beginCapture,
                           CMIDICCSettingWrapper::CaptureMember endCapture, Core::IEventProvider* targetChanged);
// Minimum or maximum: IMIDICCSetting::GetMin/SetMin or GetMax/SetMax.
SkinEngine::IParamWrapper*
CreateMIDICCSettingWrapper(IMIDICCSetting* target, const DataModel::Objects::IConstParamInfo& info,
                           CMIDICCSettingFloatWrapper::Getter getter, CMIDICCSettingFloatWrapper::Setter setter,
                           CMIDICCSettingFloatWrapper::CaptureMember beginCapture,
                           CMIDICCSettingFloatWrapper::CaptureMember endCapture, Core::IEventProvider* targetChanged);
// The switch: Core::IConstEnable::IsEnabled / Core::IEnable::SetEnabled.
SkinEngine::IParamWrapper* CreateEnableWrapper(Core::IEnable* target, const DataModel::Objects::IConstParamInfo& info,
                                               CEnableWrapper::Getter getter, CEnableWrapper::Setter setter,
                                               CEnableWrapper::CaptureMember beginCapture,
                                               CEnableWrapper::CaptureMember endCapture,
                                               Core::IEventProvider* targetChanged);

// The adoption functions. Each hands `object` (null allowed: nothing is deleted) to the model as an
// owned object (ISkinModel::AddOwnedObject); the caller gives it up. Clearing or destroying the
// model deletes it once, through its own type: an adopted CCallbackHelper unsubscribes its
// listener then, an adopted wrapper leaves its target's events.
//
// The order rule, binding on every caller: the model destroys its owned objects newest first,
// whether they came through these functions or through an owned Add operation (a proxy added with
// AddParamTimerProxy and kOwned). So
// - adopt a wrapper BEFORE registering the proxy over it: the proxy, which listens to the wrapper's
//   value-changed event, then goes first;
// - adopt a CCallbackHelper AFTER the proxy whose event it subscribes to: the helper then goes
//   first and removes its listener while the event still exists.
// Adopted in any other order, a listener would be removed from, or notified by, a destroyed event.
void AdoptCallbackHelper(SkinEngine::ISkinModel& model, CoreUtilities::CCallbackHelper* helper);
void AdoptMIDICCMessageTimerProxy(SkinEngine::ISkinModel& model, CConstMIDICCMessageTimerProxy* proxy);
void AdoptCaptureObjectWrapper(SkinEngine::ISkinModel& model, SkinEngine::IParamWrapper* wrapper);

} // namespace Orvik::Audio::Plugin
