// The builders of the exposure's wrappers and the adoption of objects into a skin model.
#include "Orvik/Audio/Plugin/ExposureWrappers.h"

#include "Orvik/CoreUtilities/DestroyAdapter.h"

namespace Orvik::Audio::Plugin {

namespace {

// The one way every builder makes its wrapper: construct, then take the caller's description.
template <class Wrapper, class Target>
SkinEngine::IParamWrapper*
BuildExposureWrapper(Target* target, const DataModel::Objects::IConstParamInfo& info, typename Wrapper::Getter getter,
                     typename Wrapper::Setter setter, typename Wrapper::CaptureMember beginCapture,
                     typename Wrapper::CaptureMember endCapture, Core::IEventProvider* targetChanged) {
    auto* wrapper = new Wrapper(target, getter, setter, beginCapture, endCapture, targetChanged);
    // The constructor takes no description, so the wrapper has only its default one until this
    // line. Copy before the wrapper is returned or registered anywhere, since later code reads the
    // parameter's description from it.
    wrapper->GetWritableInfo().CopyFrom(info);
    return wrapper;
}

// Held is deduced from the pointer's static type, and that is the type the adapter deletes
// through. Each call makes a new adapter, so handing over the same object twice would leave two
// owners that both delete it.
template <class Held> void AdoptIntoModel(SkinEngine::ISkinModel& model, Held* object) {
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<Held>(object));
}

} // namespace

// The definition stays in this source file, so only the instances listed below can be linked. A
// new pausable proxy needs two edits: a line in the PausableTimerProxy concept and an
// instantiation here. With only the first, a call compiles but does not link.
template <PausableTimerProxy Proxy>
SkinEngine::IParamWrapper* CreatePauseWrapper(Proxy* target, const DataModel::Objects::IConstParamInfo& info,
                                              typename TPauseWrapper<Proxy>::Getter getter,
                                              typename TPauseWrapper<Proxy>::Setter setter,
                                              typename TPauseWrapper<Proxy>::CaptureMember beginCapture,
                                              typename TPauseWrapper<Proxy>::CaptureMember endCapture) {
    // No target event: a pause made elsewhere is not announced.
    return BuildExposureWrapper<TPauseWrapper<Proxy>>(target, info, getter, setter, beginCapture, endCapture, nullptr);
}

// One instance per proxy that has a pause switch.
#define ORVIK_INSTANTIATE_PAUSE_WRAPPER(Proxy)                                                                         \
    template SkinEngine::IParamWrapper* CreatePauseWrapper<Proxy>(                                                     \
        Proxy*, const DataModel::Objects::IConstParamInfo&, TPauseWrapper<Proxy>::Getter,                              \
        TPauseWrapper<Proxy>::Setter, TPauseWrapper<Proxy>::CaptureMember, TPauseWrapper<Proxy>::CaptureMember);
// The proxies with several template arguments are passed by their aliases, because a bare comma
// inside a macro argument would split it in two.
ORVIK_INSTANTIATE_PAUSE_WRAPPER(DataModel::Objects::CCaptureParamTimerProxy)
ORVIK_INSTANTIATE_PAUSE_WRAPPER(DataModel::Objects::CConstCaptureParamTimerProxy)
ORVIK_INSTANTIATE_PAUSE_WRAPPER(CConstCurveTimerProxy)
ORVIK_INSTANTIATE_PAUSE_WRAPPER(CConstStringTimerProxy)
ORVIK_INSTANTIATE_PAUSE_WRAPPER(CConstSurfaceTimerProxy)
#undef ORVIK_INSTANTIATE_PAUSE_WRAPPER

SkinEngine::IParamWrapper*
CreateMIDICCSettingWrapper(IMIDICCSetting* target, const DataModel::Objects::IConstParamInfo& info,
                           CMIDICCSettingWrapper::Getter getter, CMIDICCSettingWrapper::Setter setter,
                           CMIDICCSettingWrapper::CaptureMember beginCapture,
                           CMIDICCSettingWrapper::CaptureMember endCapture, Core::IEventProvider* targetChanged) {
    // The wrapper type has to be spelled out: it appears in the parameters only as Wrapper::Getter
    // and the like, from which it cannot be deduced.
    return BuildExposureWrapper<CMIDICCSettingWrapper>(target, info, getter, setter, beginCapture, endCapture,
                                                       targetChanged);
}

// Overload resolution tells this builder from the one above by the getter and setter types alone:
// GetMin returns float and lands here, GetChannel returns int and lands above. Null capture
// members fit both.
SkinEngine::IParamWrapper*
CreateMIDICCSettingWrapper(IMIDICCSetting* target, const DataModel::Objects::IConstParamInfo& info,
                           CMIDICCSettingFloatWrapper::Getter getter, CMIDICCSettingFloatWrapper::Setter setter,
                           CMIDICCSettingFloatWrapper::CaptureMember beginCapture,
                           CMIDICCSettingFloatWrapper::CaptureMember endCapture, Core::IEventProvider* targetChanged) {
    // The setting's changed event covers all of its fields, so a wrapper over the minimum also
    // announces a change when only the channel moved. Listeners must read the value rather than
    // assume that it differs.
    return BuildExposureWrapper<CMIDICCSettingFloatWrapper>(target, info, getter, setter, beginCapture, endCapture,
                                                            targetChanged);
}

// The target is the IEnable part alone, so the wrapper reaches no other field of a setting. Given
// the enabled-changed event, it stays silent when only the channel or a limit changes.
SkinEngine::IParamWrapper* CreateEnableWrapper(Core::IEnable* target, const DataModel::Objects::IConstParamInfo& info,
                                               CEnableWrapper::Getter getter, CEnableWrapper::Setter setter,
                                               CEnableWrapper::CaptureMember beginCapture,
                                               CEnableWrapper::CaptureMember endCapture,
                                               Core::IEventProvider* targetChanged) {
    return BuildExposureWrapper<CEnableWrapper>(target, info, getter, setter, beginCapture, endCapture, targetChanged);
}

void AdoptCallbackHelper(SkinEngine::ISkinModel& model, CoreUtilities::CCallbackHelper* helper) {
    AdoptIntoModel(model, helper);
}

// The proxy's destructor takes its listener off the source message and stops its timer, so both
// the message and the timer provider must still exist when the model is cleared or destroyed.
void AdoptMIDICCMessageTimerProxy(SkinEngine::ISkinModel& model, CConstMIDICCMessageTimerProxy* proxy) {
    AdoptIntoModel(model, proxy);
}

// Takes the interface that the builders return, so pause, MIDI CC and enable wrappers all come
// through here. Deletion goes through that interface as well, which therefore needs a virtual
// destructor.
void AdoptCaptureObjectWrapper(SkinEngine::ISkinModel& model, SkinEngine::IParamWrapper* wrapper) {
    AdoptIntoModel(model, wrapper);
}

} // namespace Orvik::Audio::Plugin
