// The skin model: registration of objects with their description objects and derived params,
// ownership, persistence relays, closing and clearing.
#include "Orvik/SkinEngine/SkinModel.h"

#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/DataModel/ConstPropertyValue.h"
#include "Orvik/DataModel/PropertyValue.h"

#include <limits>
#include <memory>
#include <type_traits>

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

// Shared by all the placeholders: each uses it as its name, the param descriptions also as their
// unit, and the string as its value.
constexpr const char* kNotFoundText = "?";

// Ownership flags of dictionary entries: the all-objects dictionary owns the dynamic objects, the
// persistent and exposed dictionaries refer to the same ones.
constexpr int kDictionaryOwns = 1;
constexpr int kDictionaryRefers = 0;

// The range of a writable derived param: every finite float.
constexpr float kWholeFloatRange = std::numeric_limits<float>::max();

// The derived params of a param: one field of its description each.
struct SDerivedParam {
    // Tested against the caller's exposure flags; PrepareDerivedInfo also uses it to choose which
    // end of a read-only range to pin.
    unsigned flag;
    // Appended to the source's id to make the registered id: "gain" with ".min" is registered as
    // "gain.min".
    const char* suffix;
    // Appended to the source's name, not its id, so a param named "Gain" shows its minimum as
    // "Gain Min".
    const char* nameSuffix;
    // Reads the field from the source's description, both for the wrapper's value and for the
    // default set in PrepareDerivedInfo.
    float (IConstParamInfo::*getter)() const;
    // Passed on by AddDerivedParams alone; the read-only wrappers are built without it.
    void (IParamInfo::*setter)(float);
};

// The Add loops walk this table from top to bottom, so derived params are registered, and later
// owned, in the order default, min, max.
constexpr SDerivedParam kDerivedParams[] = {
    {kExposeDefault, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {kExposeMin, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {kExposeMax, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

using CReadOnlyDerivedParam =
    DataModel::TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, float, Core::CEventProvider>;
using CWritableDerivedParam =
    DataModel::TCaptureValueWrapper<IParamInfo, IConstParamInfo, CParamInfo, float, float, Core::CEventProvider>;

// Returns by value. Callers pass GetText() of the temporary straight into a call, so that pointer
// is good only until the full expression ends.
Core::CCharString Suffixed(const char* id, const char* suffix) {
    Core::CCharString name(id);
    name.Append(suffix, false);
    return name;
}

// The description a derived param shows: the source's, renamed, with the range of its kind. A
// read-only one spans the one value it can have (".default" keeps the source's range); a writable
// one may be set to anything.
void PrepareDerivedInfo(IParamInfo& target, const IConstParamInfo& source, const SDerivedParam& derived,
                        bool writable) {
    // Starts from a full copy, so whatever is not changed below stays as in the source. The edits
    // are made on this local copy and reach the target in one CopyFrom.
    CParamInfo info(source);
    info.StoreName(Suffixed(source.GetName(), derived.nameSuffix).GetText());
    const float value = (source.*derived.getter)();
    // The derived param's default is the value the field has at registration. For a source of
    // range -12 to 12 and default 3, ".default" gets 3, ".min" gets -12 and ".max" gets 12.
    info.SetDefault(value);
    if (writable) {
        // The source's own bounds would be wrong here: with a range of -12 to 12, a writable
        // ".max" could not be raised to 20.
        info.SetMin(-kWholeFloatRange);
        info.SetMax(kWholeFloatRange);
    } else if (derived.flag == kExposeMin) {
        // The copied minimum already equals the value, so moving the maximum closes the range: -12
        // to 12 becomes -12 to -12.
        info.SetMax(value);
    } else if (derived.flag == kExposeMax) {
        // The mirror case: the copied maximum already equals the value, so -12 to 12 becomes 12 to
        // 12.
        info.SetMin(value);
    }
    target.CopyFrom(info);
}

// The placeholders' param description: a continuous param "?" of range 0 to 0.
CParamInfo MakeNotFoundParamInfo() {
    CParamInfo info(DataModel::Objects::kParamTypeFloat, 0.0f, 0.0f, 0.0f);
    info.SetUnit(kNotFoundText);
    info.SetName(kNotFoundText);
    return info;
}

} // namespace

// The log goes to the all-objects dictionary alone; the persistent and exposed ones are built
// without it. The body only fills in the placeholders, so that they can be handed out as soon as
// the model exists.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_objects(log) {
    const CParamInfo notFound = MakeNotFoundParamInfo();
    // Copied before the comment is set, so that the copy cannot overwrite the comment.
    m_notFoundParam.GetWritableInfo().CopyFrom(notFound);
    m_notFoundParam.GetWritableInfo().SetComment("Parameter not found");
    m_notFoundParam.SetValue(0.0f);

    auto& curveInfo = m_notFoundCurve.GetWritableInfo();
    curveInfo.SetComment("Curve not found");
    // Both axes get the param placeholder's description, so a reader that binds to an axis of a
    // missing curve sees the same "?" and 0 to 0 range as for a missing param.
    curveInfo.GetXInfo().CopyFrom(notFound);
    curveInfo.GetYInfo().CopyFrom(notFound);
    curveInfo.SetName(kNotFoundText);

    auto& surfaceInfo = m_notFoundSurface.GetWritableInfo();
    surfaceInfo.SetComment("Surface not found");
    surfaceInfo.GetXInfo().CopyFrom(notFound);
    surfaceInfo.GetYInfo().CopyFrom(notFound);
    surfaceInfo.GetZInfo().CopyFrom(notFound);
    surfaceInfo.SetName(kNotFoundText);

    m_notFoundString.GetWritableInfo().SetComment("String not found");
    m_notFoundString.GetWritableInfo().SetName(kNotFoundText);
    // Unlike the param, whose value is 0, the string also carries the "?" as its value, so a text
    // bound to it shows that something is missing.
    m_notFoundString.SetValue(kNotFoundText);

    m_notFoundAction.GetWritableInfo().SetName(kNotFoundText);
    m_notFoundAction.GetWritableInfo().SetComment("Action not found");
}

// Runs while the placeholders, dictionaries and events are still alive, since members are
// destroyed after this body. Virtual calls made from here reach this class's own versions, not
// those of a derived class.
CSkinModel::~CSkinModel() {
    Close();
    Clear();
}

void CSkinModel::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Stored before the event is raised, so that a listener asking IsEnabled gets the new value.
    m_enabled = enabled;
    m_enabledChangedEvent.Notify();
}

// ---- Ownership

template <class Held> void CSkinModel::TakeObject(Held* object, int ownership) {
    // The adapter gives objects of unrelated types one common base, so that a single list can hold
    // them and keep their order of destruction.
    if (ownership == kOwned)
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<Held>(object));
}

// After this call an owned object passed with flags 0 is gone, so the caller must not use its
// pointer again without testing the flags first.
template <class Held> void CSkinModel::TakeObject(Held* object, unsigned flags, int ownership) {
    // An object that nothing refers to is not kept.
    if (ownership == kOwned && flags == 0)
        delete object;
    else
        TakeObject(object, ownership);
}

// The position in the list decides the lifetime: Clear destroys from the back, so an object may
// rely in its destructor on owned objects that were added before it, but not on later ones.
void CSkinModel::AddOwnedObject(Core::IDestroy* object) { m_ownedObjects.push_back(object); }

// The link list and the ownership list are separate: the first is for Close and state restores,
// the second for destruction. A link that is not owned must stay alive until Close has dropped it
// from m_links.
void CSkinModel::AddLink(DataModel::IDisconnectAndPause* link, int ownership) {
    m_links.push_back(link);
    TakeObject(link, ownership);
}

// Nothing is registered under an id here. The object must live until Close, which calls Disconnect
// on it before it disconnects the links.
void CSkinModel::AddDisconnectable(Core::IDisconnect* object, int ownership) {
    m_disconnectables.push_back(object);
    TakeObject(object, ownership);
}

// ---- Registration

// The steps every typed Add operation shares. ConstI is the kind's read-only capture interface, I
// its writable one (void for read-only kinds). What else the object is follows from the type it
// was passed by: a timer proxy also answers IRefreshTime, a wrapper joins the disconnectables, a
// proxy that is not a timer proxy joins the proxies, and a plain CCaptureParam gets writable
// derived params.
template <class ConstI, class I, class Passed>
bool CSkinModel::AddCaptureObject(const char* id, Passed* object, unsigned flags, int ownership) {
    constexpr bool kTimerProxy = std::is_convertible_v<Passed*, Core::IRefreshTime*>;
    constexpr bool kProxy = std::is_convertible_v<Passed*, DataModel::IProxyValueUpdate*> && !kTimerProxy;
    constexpr bool kWrapper = std::is_convertible_v<Passed*, Core::IDisconnect*>;
    // The conversion is checked by the compiler, so an object cannot be registered as a kind whose
    // read-only interface it lacks.
    ConstI* constPart = object;

    bool result = true;
    // Without this flag the result stays true, so the description objects and derived params can
    // be registered even though the id itself is not.
    if ((flags & kExposeObject) != 0) {
        auto* dynamicObject = new Runtime::CDynamicObject();
        // GetChangeEvent looks for this interface first; with it, MakePersistent can relay the
        // object's changes without knowing its kind.
        AddInterfaceOf<Core::IValueChangedEventProvider>(*dynamicObject, constPart);
        AddInterfaceOf<ConstI>(*dynamicObject, constPart);
        // Read-only kinds pass void, so this branch is not compiled for them and a lookup of the
        // writable interface finds none added here.
        if constexpr (!std::is_void_v<I>)
            AddInterfaceOf<I>(*dynamicObject, static_cast<I*>(object));
        if constexpr (kTimerProxy)
            dynamicObject->AddRefreshTimeInterface(object);
        result = m_objects.AddObject(id, dynamicObject, kDictionaryOwns);
    }
    if (result && (flags & kExposeInfo) != 0)
        result = AddInfoObjects(id, *constPart);
    // Taken whether or not registration succeeded, and before any derived param is made: the
    // source then stands earlier in the owned list than the wrappers that follow its description.
    TakeObject(object, flags, ownership);
    // Flags without a derived param also cover flags 0, where an owned object is already gone.
    constexpr unsigned kDerivedFlags = kExposeDefault | kExposeMin | kExposeMax;
    // For curves, surfaces and strings the derived flags have no effect, as this block is compiled
    // for params alone.
    if constexpr (std::is_same_v<ConstI, IConstParam>) {
        if (result && (flags & kDerivedFlags) != 0) {
            // Tests for the exact type because AddDerivedParams needs the writable description of
            // a CCaptureParam. Param wrappers and proxies take the other branch, even though their
            // own value can be set.
            if constexpr (std::is_same_v<Passed, DataModel::Objects::CCaptureParam>)
                result = AddDerivedParams(id, *object, flags);
            else
                result = AddReadOnlyDerivedParams(id, *constPart, flags);
        }
    }
    // With flags 0 an owned object has already been deleted, so its pointer must not enter the
    // lists that Close walks.
    if (result && flags != 0) {
        if constexpr (kWrapper)
            m_disconnectables.push_back(object);
        if constexpr (kProxy)
            m_proxies.push_back(object);
    }
    return result;
}

// The template arguments name the interfaces that the id will answer to. With kExposeObject and
// kExposeMin, id "gain" gives the objects "gain" and "gain.min".
bool CSkinModel::AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, IParam>(id, param, flags, ownership);
}
bool CSkinModel::AddParamWrapper(const char* id, IParamWrapper* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, IParam>(id, param, flags, ownership);
}
bool CSkinModel::AddParamProxy(const char* id, TIProxy<IConstParam, IParam>* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, IParam>(id, param, flags, ownership);
}
bool CSkinModel::AddParamTimerProxy(const char* id, TITimerProxy<IConstParam, IParam>* param, unsigned flags,
                                    int ownership) {
    return AddCaptureObject<IConstParam, IParam>(id, param, flags, ownership);
}
bool CSkinModel::AddConstParam(const char* id, IConstParam* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, void>(id, param, flags, ownership);
}
bool CSkinModel::AddConstParamWrapper(const char* id, IConstParamWrapper* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, void>(id, param, flags, ownership);
}
bool CSkinModel::AddConstParamProxy(const char* id, TIConstProxy<IConstParam>* param, unsigned flags, int ownership) {
    return AddCaptureObject<IConstParam, void>(id, param, flags, ownership);
}
bool CSkinModel::AddConstParamTimerProxy(const char* id, TIConstTimerProxy<IConstParam>* param, unsigned flags,
                                         int ownership) {
    return AddCaptureObject<IConstParam, void>(id, param, flags, ownership);
}
// With kExposeInfo, id "shape" also gives "shape.x_info" and "shape.y_info".
bool CSkinModel::AddCurve(const char* id, ICurve* curve, unsigned flags, int ownership) {
    return AddCaptureObject<IConstCurve, ICurve>(id, curve, flags, ownership);
}
bool CSkinModel::AddCurveProxy(const char* id, TIProxy<IConstCurve, ICurve>* curve, unsigned flags, int ownership) {
    return AddCaptureObject<IConstCurve, ICurve>(id, curve, flags, ownership);
}
bool CSkinModel::AddConstCurve(const char* id, IConstCurve* curve, unsigned flags, int ownership) {
    return AddCaptureObject<IConstCurve, void>(id, curve, flags, ownership);
}
bool CSkinModel::AddConstCurveWrapper(const char* id, IConstCurveWrapper* curve, unsigned flags, int ownership) {
    return AddCaptureObject<IConstCurve, void>(id, curve, flags, ownership);
}
bool CSkinModel::AddConstCurveProxy(const char* id, TIConstProxy<IConstCurve>* curve, unsigned flags, int ownership) {
    return AddCaptureObject<IConstCurve, void>(id, curve, flags, ownership);
}
bool CSkinModel::AddConstCurveTimerProxy(const char* id, TIConstTimerProxy<IConstCurve>* curve, unsigned flags,
                                         int ownership) {
    return AddCaptureObject<IConstCurve, void>(id, curve, flags, ownership);
}
// kExposeInfo adds nothing for strings: their AddInfoObjects overload returns true without
// registering. The flag still counts as nonzero, so an owned string is kept.
bool CSkinModel::AddString(const char* id, IString* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, IString>(id, text, flags, ownership);
}
bool CSkinModel::AddStringWrapper(const char* id, IStringWrapper* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, IString>(id, text, flags, ownership);
}
bool CSkinModel::AddStringProxy(const char* id, TIProxy<IConstString, IString>* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, IString>(id, text, flags, ownership);
}
bool CSkinModel::AddConstString(const char* id, IConstString* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, void>(id, text, flags, ownership);
}
bool CSkinModel::AddConstStringWrapper(const char* id, IConstStringWrapper* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, void>(id, text, flags, ownership);
}
bool CSkinModel::AddConstStringProxy(const char* id, TIConstProxy<IConstString>* text, unsigned flags, int ownership) {
    return AddCaptureObject<IConstString, void>(id, text, flags, ownership);
}
bool CSkinModel::AddConstStringTimerProxy(const char* id, TIConstTimerProxy<IConstString>* text, unsigned flags,
                                          int ownership) {
    return AddCaptureObject<IConstString, void>(id, text, flags, ownership);
}
bool CSkinModel::AddSurfaceProxy(const char* id, TIProxy<IConstSurface, ISurface>* surface, unsigned flags,
                                 int ownership) {
    return AddCaptureObject<IConstSurface, ISurface>(id, surface, flags, ownership);
}
bool CSkinModel::AddConstSurface(const char* id, IConstSurface* surface, unsigned flags, int ownership) {
    return AddCaptureObject<IConstSurface, void>(id, surface, flags, ownership);
}
bool CSkinModel::AddConstSurfaceWrapper(const char* id, IConstSurfaceWrapper* surface, unsigned flags, int ownership) {
    return AddCaptureObject<IConstSurface, void>(id, surface, flags, ownership);
}
bool CSkinModel::AddConstSurfaceProxy(const char* id, TIConstProxy<IConstSurface>* surface, unsigned flags,
                                      int ownership) {
    return AddCaptureObject<IConstSurface, void>(id, surface, flags, ownership);
}
bool CSkinModel::AddConstSurfaceTimerProxy(const char* id, TIConstTimerProxy<IConstSurface>* surface, unsigned flags,
                                           int ownership) {
    return AddCaptureObject<IConstSurface, void>(id, surface, flags, ownership);
}

// Without flags there is no case of immediate deletion: an owned action whose id was taken stays
// alive until Clear.
bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) {
    auto* dynamicObject = new Runtime::CDynamicObject();
    AddInterfaceOf<DataModel::Objects::IConstAction>(*dynamicObject, action);
    const bool result = m_objects.AddObject(id, dynamicObject, kDictionaryOwns);
    TakeObject(action, ownership);
    return result;
}

bool CSkinModel::AddConstCollection(const char* id, DataModel::IConstCollection* collection, int ownership) {
    auto* dynamicObject = new Runtime::CDynamicObject();
    // Neither interface that GetChangeEvent asks for is added, so a read-only collection can be
    // made persistent but its changes are not relayed.
    AddInterfaceOf<DataModel::IConstCollection>(*dynamicObject, collection);
    const bool result = m_objects.AddObject(id, dynamicObject, kDictionaryOwns);
    TakeObject(collection, ownership);
    // A collection the model keeps must be disconnected at Close even when its id was taken: its
    // items are live and may hold objects of this model that Clear destroys before the collection.
    if (result || ownership == kOwned)
        m_disconnectables.push_back(collection);
    return result;
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* collection, int ownership) {
    auto* dynamicObject = new Runtime::CDynamicObject();
    AddInterfaceOf<DataModel::IConstCollection>(*dynamicObject, collection);
    // This is the interface through which GetChangeEvent finds the collection's changed event;
    // without it a persistent collection would change unnoticed.
    AddInterfaceOf<DataModel::ICollection>(*dynamicObject, collection);
    const bool result = m_objects.AddObject(id, dynamicObject, kDictionaryOwns);
    TakeObject(collection, ownership);
    // A collection the model keeps must be disconnected at Close even when its id was taken: its
    // items are live and may hold objects of this model that Clear destroys before the collection.
    if (result || ownership == kOwned)
        m_disconnectables.push_back(collection);
    return result;
}

// ---- Description objects

bool CSkinModel::AddParamInfoObject(const char* name, IConstParamInfo& info) {
    auto* dynamicObject = new Runtime::CDynamicObject();
    // Stores a plain pointer to a description that belongs to the described object. That object
    // must outlive this entry, which is why Clear empties the dictionaries before it destroys the
    // owned objects.
    AddInterfaceOf<IConstParamInfo>(*dynamicObject, &info);
    return m_objects.AddObject(name, dynamicObject, kDictionaryOwns);
}

bool CSkinModel::AddInfoObjects(const char* id, IConstParam& param) {
    return AddParamInfoObject(Suffixed(id, ".info").GetText(), param.GetInfo());
}

bool CSkinModel::AddAxisInfoObjects(const char* id,
                                    std::initializer_list<std::pair<const char*, IConstParamInfo*>> axes) {
    for (const auto& [suffix, info] : axes) {
        // Stops at the first failure. If the ".y_info" id of a surface is taken, ".x_info" stays
        // registered and ".z_info" is not tried.
        if (!AddParamInfoObject(Suffixed(id, suffix).GetText(), *info))
            return false;
    }
    return true;
}

bool CSkinModel::AddInfoObjects(const char* id, IConstCurve& curve) {
    auto& info = curve.GetInfo();
    return AddAxisInfoObjects(id, {{".x_info", &info.GetXInfo()}, {".y_info", &info.GetYInfo()}});
}

bool CSkinModel::AddInfoObjects(const char* id, IConstSurface& surface) {
    auto& info = surface.GetInfo();
    return AddAxisInfoObjects(
        id, {{".x_info", &info.GetXInfo()}, {".y_info", &info.GetYInfo()}, {".z_info", &info.GetZInfo()}});
}

// ---- Derived params

template <class Wrapper, class WrapperI> bool CSkinModel::InsertDerivedParam(const char* derivedId, Wrapper* wrapper) {
    // Takes charge of the wrapper in both outcomes: it is either owned by the model or deleted
    // here. The wrapper does not join the disconnectables, so Close leaves it following its source
    // until Clear destroys it.
    auto* dynamicObject = new Runtime::CDynamicObject();
    IConstParam* constPart = wrapper;
    AddInterfaceOf<Core::IValueChangedEventProvider>(*dynamicObject, constPart);
    AddInterfaceOf<IConstParam>(*dynamicObject, constPart);
    // The interface type passed by the caller decides whether the derived param can be set; the
    // read-only wrapper has no IParam to offer.
    if constexpr (std::is_same_v<WrapperI, IParamWrapper>)
        AddInterfaceOf<IParam>(*dynamicObject, wrapper);
    if (!m_objects.AddObject(derivedId, dynamicObject, kDictionaryOwns)) {
        // The wrapper was made for this id alone and nobody else holds it.
        delete wrapper;
        return false;
    }
    // Owned after the source: destroyed before it, while the description it follows is alive.
    AddOwnedObject(new CoreUtilities::TDestroyAdapter<WrapperI>(wrapper));
    return true;
}

bool CSkinModel::AddReadOnlyDerivedParams(const char* id, IConstParam& param, unsigned flags) {
    IConstParamInfo& source = param.GetInfo();
    bool result = true;
    for (const SDerivedParam& derived : kDerivedParams) {
        if ((flags & derived.flag) == 0)
            continue;
        // The wrapper works on the source's description in place and listens to its change event,
        // so a source that the model does not own must stay alive until Clear.
        auto* wrapper = new CReadOnlyDerivedParam(&source, derived.getter, &source.GetInfoChangedEvent());
        // Done before insertion, so that nobody can find the wrapper under its id with an
        // unfinished description.
        PrepareDerivedInfo(wrapper->GetWritableInfo(), source, derived, false);
        // The insertion stands left of && so that it runs even after a failure. If "gain.default"
        // is taken, "gain.min" and "gain.max" are still registered and the result is false.
        result = InsertDerivedParam<CReadOnlyDerivedParam, IConstParamWrapper>(Suffixed(id, derived.suffix).GetText(),
                                                                               wrapper) &&
                 result;
    }
    return result;
}

bool CSkinModel::AddDerivedParams(const char* id, DataModel::Objects::CCaptureParam& param, unsigned flags) {
    // The writable description is needed for the setters: setting "gain.max" calls SetMax on the
    // source itself.
    IParamInfo& source = param.GetWritableInfo();
    bool result = true;
    for (const SDerivedParam& derived : kDerivedParams) {
        if ((flags & derived.flag) == 0)
            continue;
        auto* wrapper = new CWritableDerivedParam(&source, derived.getter, derived.setter, nullptr, nullptr,
                                                  &source.GetInfoChangedEvent());
        PrepareDerivedInfo(wrapper->GetWritableInfo(), source, derived, true);
        // As in AddReadOnlyDerivedParams, the call comes first so that an earlier failure does not
        // skip it.
        result =
            InsertDerivedParam<CWritableDerivedParam, IParamWrapper>(Suffixed(id, derived.suffix).GetText(), wrapper) &&
            result;
    }
    return result;
}

// ---- Persistence and exposure

Core::IEventProvider* CSkinModel::GetChangeEvent(Runtime::IDynamicObject& object) {
    // Params, curves, surfaces and strings are found here, through the interface that
    // AddCaptureObject gives them.
    if (auto* provider = GetInterfaceOf<Core::IValueChangedEventProvider>(object); provider != nullptr)
        return &provider->GetValueChangedEvent();
    if (auto* collection = GetInterfaceOf<DataModel::ICollection>(object); collection != nullptr)
        return &collection->GetChangedEvent();
    // Not an error: MakePersistent still accepts such an object and just attaches no relay.
    return nullptr;
}

void CSkinModel::StopRelaying(Runtime::IDynamicObject& object) {
    if (Core::IEventProvider* event = GetChangeEvent(object); event != nullptr) {
        // Both relays are removed without asking which were added. An object made persistent
        // without notify has one, and RemoveObject also comes here for objects that were not
        // persistent, so RemoveListener has to accept a listener it does not hold.
        event->RemoveListener(&m_persistentChangeRelay);
        event->RemoveListener(&m_notifyingPersistentChangeRelay);
    }
}

bool CSkinModel::MakePersistent(const char* id, bool notify) {
    Runtime::IDynamicObject* object = m_objects.GetObject(id);
    // The dictionary entry comes before the listeners: a second call for the same id fails here,
    // so a relay is not added twice and one change is not reported twice.
    if (object == nullptr || !m_persistentObjects.AddObject(id, object, kDictionaryRefers))
        return false;
    if (Core::IEventProvider* event = GetChangeEvent(*object); event != nullptr) {
        event->AddListener(&m_persistentChangeRelay);
        // Added on top of the plain relay, not instead of it: one change of such an object raises
        // both events.
        if (notify)
            event->AddListener(&m_notifyingPersistentChangeRelay);
    }
    return true;
}

// Unlike MakePersistent, this attaches no listeners; the object is merely listed in a second
// dictionary.
bool CSkinModel::Expose(const char* id) {
    Runtime::IDynamicObject* object = m_objects.GetObject(id);
    return object != nullptr && m_exposedObjects.AddObject(id, object, kDictionaryRefers);
}

void CSkinModel::RemoveObject(const char* id) {
    // Must come first, while the id can still be looked up: once the entry is gone, the change
    // event can no longer be reached from here and would keep calling the relays.
    if (Runtime::IDynamicObject* object = m_objects.GetObject(id); object != nullptr)
        StopRelaying(*object);
    // The two dictionaries that merely refer to the dynamic object let go of it before the one
    // that owns it does.
    m_exposedObjects.RemoveObject(id);
    m_persistentObjects.RemoveObject(id);
    m_objects.RemoveObject(id);
}

// ---- Closing and clearing

void CSkinModel::Close() {
    // Comes first, so listeners of the enabled event run while the objects are still connected. A
    // repeated Close raises nothing, as the flag is already false.
    SetEnabled(false);
    // Relaying stops before anything is disconnected, so value changes caused by disconnecting are
    // not reported as persistent changes. The entries stay in the dictionary, so MakePersistent
    // refuses these ids until they are removed.
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> persistent(m_persistentObjects.CreateIterator());
    for (persistent->First(); !persistent->IsDone(); persistent->Next())
        StopRelaying(*persistent->GetCurrent());
    persistent.reset();
    // The loop runs over the live vector, so a Disconnect must not add to the model's
    // disconnectables; the same holds for links in the next loop.
    for (Core::IDisconnect* object : m_disconnectables)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->Disconnect();
    // Emptying the lists makes a second Close harmless, as when the destructor calls Close and
    // then Clear, and leaves no pointers to the objects that Clear goes on to destroy.
    m_links.clear();
    m_disconnectables.clear();
    m_proxies.clear();
}

void CSkinModel::Clear() {
    Close();
    // The referring dictionaries are emptied first, then the owning one, and the owned objects go
    // last, so no entry outlives what it points to.
    m_exposedObjects.RemoveAllObjects();
    m_persistentObjects.RemoveAllObjects();
    m_objects.RemoveAllObjects();
    // Newest first: derived params go before the sources whose descriptions they follow.
    while (!m_ownedObjects.empty()) {
        Core::IDestroy* object = m_ownedObjects.back();
        // Popped before the delete, so the list does not hold a dying object while its destructor
        // runs. A param added with ".default" and ".min" goes in the order ".min", ".default",
        // param.
        m_ownedObjects.pop_back();
        delete object;
    }
}

} // namespace Orvik::SkinEngine
