// The skin model: where every object of a skin's or a model file's MODEL element lives. It
// registers each object under its id (and the description objects and derived params that the
// exposure asks for), owns what it is handed, keeps the links, disconnectables and proxies that
// closing and state restores walk, and hands out placeholders that readers bind to until the real
// objects are connected.
#pragma once

#include "Orvik/Core/Enable.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/DisconnectAndPause.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/SkinEngine/ModelCollection.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/SkinModelExposure.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"

#include <vector>

namespace Orvik::SkinEngine {

// The wrapper and proxy forms of the model's kinds of objects.
using IParamWrapper = DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>;
using IConstParamWrapper = DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>;
using IConstCurveWrapper =
    DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using IStringWrapper = DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>;
using IConstStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>;
using IConstSurfaceWrapper =
    DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
template <class ConstI, class I> using TIProxy = DataModel::TICaptureObjectProxy<ConstI, I>;
template <class ConstI> using TIConstProxy = DataModel::TIConstCaptureObjectProxy<ConstI>;
template <class ConstI, class I> using TITimerProxy = DataModel::TICaptureObjectTimerProxy<ConstI, I>;
template <class ConstI> using TIConstTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<ConstI>;

// Ownership arguments: kOwned hands the object to the model, any other value leaves it with the
// caller. The typed Add operations take the exposure flags of the id (EExposureFlags, asked of
// GetExposure by the caller): kExposeObject registers the object under the id, kExposeInfo its
// description objects, kExposeDefault/Min/Max its derived params (params only). With flags 0
// nothing is registered, an owned object is deleted at once and the result is true. A failed
// registration (a taken id, logged by GetObjects) gives false and still takes an owned object.
// Wrappers and proxies that were registered go to the model's disconnectables and proxies.
// One thread at a time; no lock.
class ISkinModel : public virtual Core::IEnable {
public:
    static constexpr int kOwned = 1;

    // The empty text when unset; SetId(null) stores the empty id.
    virtual const char* GetId() const = 0;
    virtual void SetId(const char* id) = 0;

    // The placeholders: a param "?" (unit "?", range 0 to 0), a curve, a surface and a string "?"
    // and an action "?" that does nothing, each with a comment saying what was not found.
    virtual IParam* GetNotFoundParam() = 0;
    virtual ICurve* GetNotFoundCurve() = 0;
    virtual IString* GetNotFoundString() = 0;
    virtual ISurface* GetNotFoundSurface() = 0;
    virtual DataModel::Objects::IConstAction* GetNotFoundAction() = 0;

    // For the timer proxies and sub-models of this model.
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;

    // Params. Only a plain param of the model's own (AddParam) gets writable derived params.
    virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags, int ownership) = 0;
    virtual bool AddParamWrapper(const char* id, IParamWrapper* param, unsigned flags, int ownership) = 0;
    virtual bool AddParamProxy(const char* id, TIProxy<IConstParam, IParam>* param, unsigned flags, int ownership) = 0;
    virtual bool AddParamTimerProxy(const char* id, TITimerProxy<IConstParam, IParam>* param, unsigned flags,
                                    int ownership) = 0;
    virtual bool AddConstParam(const char* id, IConstParam* param, unsigned flags, int ownership) = 0;
    virtual bool AddConstParamWrapper(const char* id, IConstParamWrapper* param, unsigned flags, int ownership) = 0;
    virtual bool AddConstParamProxy(const char* id, TIConstProxy<IConstParam>* param, unsigned flags,
                                    int ownership) = 0;
    virtual bool AddConstParamTimerProxy(const char* id, TIConstTimerProxy<IConstParam>* param, unsigned flags,
                                         int ownership) = 0;
    // Curves: description objects ".x_info" and ".y_info".
    virtual bool AddCurve(const char* id, ICurve* curve, unsigned flags, int ownership) = 0;
    virtual bool AddCurveProxy(const char* id, TIProxy<IConstCurve, ICurve>* curve, unsigned flags, int ownership) = 0;
    virtual bool AddConstCurve(const char* id, IConstCurve* curve, unsigned flags, int ownership) = 0;
    virtual bool AddConstCurveWrapper(const char* id, IConstCurveWrapper* curve, unsigned flags, int ownership) = 0;
    virtual bool AddConstCurveProxy(const char* id, TIConstProxy<IConstCurve>* curve, unsigned flags,
                                    int ownership) = 0;
    virtual bool AddConstCurveTimerProxy(const char* id, TIConstTimerProxy<IConstCurve>* curve, unsigned flags,
                                         int ownership) = 0;
    // Strings: no derived objects.
    virtual bool AddString(const char* id, IString* text, unsigned flags, int ownership) = 0;
    virtual bool AddStringWrapper(const char* id, IStringWrapper* text, unsigned flags, int ownership) = 0;
    virtual bool AddStringProxy(const char* id, TIProxy<IConstString, IString>* text, unsigned flags,
                                int ownership) = 0;
    virtual bool AddConstString(const char* id, IConstString* text, unsigned flags, int ownership) = 0;
    virtual bool AddConstStringWrapper(const char* id, IConstStringWrapper* text, unsigned flags, int ownership) = 0;
    virtual bool AddConstStringProxy(const char* id, TIConstProxy<IConstString>* text, unsigned flags,
                                     int ownership) = 0;
    virtual bool AddConstStringTimerProxy(const char* id, TIConstTimerProxy<IConstString>* text, unsigned flags,
                                          int ownership) = 0;
    // Surfaces: description objects ".x_info", ".y_info" and ".z_info".
    virtual bool AddSurfaceProxy(const char* id, TIProxy<IConstSurface, ISurface>* surface, unsigned flags,
                                 int ownership) = 0;
    virtual bool AddConstSurface(const char* id, IConstSurface* surface, unsigned flags, int ownership) = 0;
    virtual bool AddConstSurfaceWrapper(const char* id, IConstSurfaceWrapper* surface, unsigned flags,
                                        int ownership) = 0;
    virtual bool AddConstSurfaceProxy(const char* id, TIConstProxy<IConstSurface>* surface, unsigned flags,
                                      int ownership) = 0;
    virtual bool AddConstSurfaceTimerProxy(const char* id, TIConstTimerProxy<IConstSurface>* surface, unsigned flags,
                                           int ownership) = 0;

    // Always registered (no flags); an owned object is taken whatever the result. A registered
    // collection joins the disconnectables.
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) = 0;
    virtual bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, int ownership) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) = 0;
    // Appended without a duplicate check; owned ones are also taken.
    virtual void AddLink(DataModel::IDisconnectAndPause* link, int ownership) = 0;
    virtual void AddDisconnectable(Core::IDisconnect* object, int ownership) = 0;
    // Owned from now on; owned objects are destroyed newest first.
    virtual void AddOwnedObject(Core::IDestroy* object) = 0;

    virtual ISkinModelExposure* GetExposure() = 0;
    // What the items of this model's collections hold of the model's limits (ModelCollection.h).
    virtual SSkinCollectionBudget& GetCollectionBudget() = 0;

    // Puts a registered object among the persistent ones and relays its change event (value-changed,
    // or a writable collection's changed event) as the persistent-changed event, and with `notify`
    // also as the notifying one. False for an unknown or already persistent id.
    virtual bool MakePersistent(const char* id, bool notify) = 0;
    // Puts a registered object among the exposed ones. False for an unknown or already exposed id.
    virtual bool Expose(const char* id) = 0;

    virtual ISkinDynamicObjectsDictionary* GetExposedObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary* GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary* GetPersistentObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary* GetPersistentObjects() const = 0;
    // Every registered object; its message log is the model's.
    virtual ISkinDynamicObjectsDictionary* GetObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary* GetObjects() const = 0;

    // Unregisters the id from the three dictionaries and stops relaying its changes. The object
    // itself stays alive, owned and listed as before; its derived objects stay registered.
    virtual void RemoveObject(const char* id) = 0;

    // Raised, synchronously on the changing thread, whenever a persistent object changes; the
    // notifying event only for objects made persistent with notify.
    virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
    virtual Core::IEventProvider& GetNotifyingPersistentChangedEvent() = 0;
};

// Deleted through any of its interfaces: the destructor closes and clears the model. Its own
// serialization is its state, under "state".
class CSkinModel : public virtual ISkinModel, public virtual Serialization::ISerializable {
public:
    // A snapshot of the values of a model's persistent objects by id: params, curves, surfaces,
    // strings and collection counts, in the order captured or read. It refers to no model.
    class CState : public virtual Serialization::ISerializable {
    public:
        using ParamEntry = Serialization::TSerializableNamedValue<float>;
        using CurveEntry = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
        using SurfaceEntry = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
        using StringEntry = Serialization::TSerializableNamedValue<char*>;
        using CountEntry = Serialization::TSerializableNamedValue<int>;

        // "version" 2, then the five lists, each with its count.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // True only when every list read was read whole; a list keeps the entries read before its
        // first failure. Collection counts are read only from version 2 on.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        void Clear();

        std::vector<ParamEntry> params;
        std::vector<CurveEntry> curves;
        std::vector<SurfaceEntry> surfaces;
        std::vector<StringEntry> strings;
        std::vector<CountEntry> counts;
    };

    // None of the three is owned; the log (may be null) is the all-objects dictionary's.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
    ~CSkinModel() override;
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;

    // Disables the model, stops relaying persistent objects, disconnects the disconnectables and
    // then the links (each first added first) and empties those lists and the proxies. Objects
    // stay registered and owned.
    virtual void Close();
    // Close, then empties the three dictionaries without events and destroys the owned objects,
    // newest first. The id, exposure, placeholders and event listeners stay.
    virtual void Clear();

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // Raises the enabled-changed event only on a change.
    void SetEnabled(bool enabled) override;

    const char* GetId() const override { return m_id.GetText(); }
    void SetId(const char* id) override { m_id.SetText(id, true); }

    IParam* GetNotFoundParam() override { return &m_notFoundParam; }
    ICurve* GetNotFoundCurve() override { return &m_notFoundCurve; }
    IString* GetNotFoundString() override { return &m_notFoundString; }
    ISurface* GetNotFoundSurface() override { return &m_notFoundSurface; }
    DataModel::Objects::IConstAction* GetNotFoundAction() override { return &m_notFoundAction; }
    System::ITimerProvider* GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker* GetThreadInvoker() override { return m_threadInvoker; }

    bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, unsigned flags, int ownership) override;
    bool AddParamWrapper(const char* id, IParamWrapper* param, unsigned flags, int ownership) override;
    bool AddParamProxy(const char* id, TIProxy<IConstParam, IParam>* param, unsigned flags, int ownership) override;
    bool AddParamTimerProxy(const char* id, TITimerProxy<IConstParam, IParam>* param, unsigned flags,
                            int ownership) override;
    bool AddConstParam(const char* id, IConstParam* param, unsigned flags, int ownership) override;
    bool AddConstParamWrapper(const char* id, IConstParamWrapper* param, unsigned flags, int ownership) override;
    bool AddConstParamProxy(const char* id, TIConstProxy<IConstParam>* param, unsigned flags, int ownership) override;
    bool AddConstParamTimerProxy(const char* id, TIConstTimerProxy<IConstParam>* param, unsigned flags,
                                 int ownership) override;
    bool AddCurve(const char* id, ICurve* curve, unsigned flags, int ownership) override;
    bool AddCurveProxy(const char* id, TIProxy<IConstCurve, ICurve>* curve, unsigned flags, int ownership) override;
    bool AddConstCurve(const char* id, IConstCurve* curve, unsigned flags, int ownership) override;
    bool AddConstCurveWrapper(const char* id, IConstCurveWrapper* curve, unsigned flags, int ownership) override;
    bool AddConstCurveProxy(const char* id, TIConstProxy<IConstCurve>* curve, unsigned flags, int ownership) override;
    bool AddConstCurveTimerProxy(const char* id, TIConstTimerProxy<IConstCurve>* curve, unsigned flags,
                                 int ownership) override;
    bool AddString(const char* id, IString* text, unsigned flags, int ownership) override;
    bool AddStringWrapper(const char* id, IStringWrapper* text, unsigned flags, int ownership) override;
    bool AddStringProxy(const char* id, TIProxy<IConstString, IString>* text, unsigned flags, int ownership) override;
    bool AddConstString(const char* id, IConstString* text, unsigned flags, int ownership) override;
    bool AddConstStringWrapper(const char* id, IConstStringWrapper* text, unsigned flags, int ownership) override;
    bool AddConstStringProxy(const char* id, TIConstProxy<IConstString>* text, unsigned flags, int ownership) override;
    bool AddConstStringTimerProxy(const char* id, TIConstTimerProxy<IConstString>* text, unsigned flags,
                                  int ownership) override;
    bool AddSurfaceProxy(const char* id, TIProxy<IConstSurface, ISurface>* surface, unsigned flags,
                         int ownership) override;
    bool AddConstSurface(const char* id, IConstSurface* surface, unsigned flags, int ownership) override;
    bool AddConstSurfaceWrapper(const char* id, IConstSurfaceWrapper* surface, unsigned flags, int ownership) override;
    bool AddConstSurfaceProxy(const char* id, TIConstProxy<IConstSurface>* surface, unsigned flags,
                              int ownership) override;
    bool AddConstSurfaceTimerProxy(const char* id, TIConstTimerProxy<IConstSurface>* surface, unsigned flags,
                                   int ownership) override;

    bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) override;
    bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, int ownership) override;
    bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) override;
    void AddLink(DataModel::IDisconnectAndPause* link, int ownership) override;
    void AddDisconnectable(Core::IDisconnect* object, int ownership) override;
    void AddOwnedObject(Core::IDestroy* object) override;

    ISkinModelExposure* GetExposure() override { return &m_exposure; }
    SSkinCollectionBudget& GetCollectionBudget() override { return m_collectionBudget; }
    bool MakePersistent(const char* id, bool notify) override;
    bool Expose(const char* id) override;

    ISkinDynamicObjectsDictionary* GetExposedObjects() override { return &m_exposedObjects; }
    const ISkinDynamicObjectsDictionary* GetExposedObjects() const override { return &m_exposedObjects; }
    ISkinDynamicObjectsDictionary* GetPersistentObjects() override { return &m_persistentObjects; }
    const ISkinDynamicObjectsDictionary* GetPersistentObjects() const override { return &m_persistentObjects; }
    ISkinDynamicObjectsDictionary* GetObjects() override { return &m_objects; }
    const ISkinDynamicObjectsDictionary* GetObjects() const override { return &m_objects; }

    void RemoveObject(const char* id) override;

    Core::IEventProvider& GetPersistentChangedEvent() override { return m_persistentChangedEvent; }
    Core::IEventProvider& GetNotifyingPersistentChangedEvent() override { return m_notifyingPersistentChangedEvent; }

    // Replaces the state's content with the values of the persistent objects: collection counts
    // first, then writable params, curves and surfaces, and every string.
    void CaptureState(CState& state);
    // Sets the persistent objects from the state, by id at the time each is set: counts first (they
    // build and destroy items), then defaults for writable params, curves and strings the state
    // does not name, then the values; links are paused and the model disabled meanwhile, and the
    // model is enabled at the end.
    void RestoreState(const CState& state);
    // A fresh capture written as the object "state".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "state" and restores it only when the whole read succeeded.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The lists that a state restore walks, in order of adding: links to pause, proxies to refresh.
    const std::vector<DataModel::IDisconnectAndPause*>& GetLinks() const { return m_links; }
    const std::vector<DataModel::IProxyValueUpdate*>& GetProxies() const { return m_proxies; }

private:
    template <class ConstI, class I, class Passed>
    bool AddCaptureObject(const char* id, Passed* object, unsigned flags, int ownership);
    template <class Held> void TakeObject(Held* object, int ownership);
    template <class Held> void TakeObject(Held* object, unsigned flags, int ownership);

    // The description objects of the exposure's kExposeInfo.
    bool AddInfoObjects(const char* id, IConstParam& param);
    bool AddInfoObjects(const char* id, IConstCurve& curve);
    bool AddInfoObjects(const char* id, IConstSurface& surface);
    bool AddInfoObjects(const char*, IConstString&) { return true; }
    // The chain of axis descriptions: each is inserted only after the one before was.
    bool AddAxisInfoObjects(const char* id,
                            std::initializer_list<std::pair<const char*, DataModel::Objects::IConstParamInfo*>> axes);
    bool AddParamInfoObject(const char* name, DataModel::Objects::IConstParamInfo& info);

    // ".default", ".min" and ".max" by flags; read-only over any param, writable over a plain one.
    bool AddReadOnlyDerivedParams(const char* id, IConstParam& param, unsigned flags);
    bool AddDerivedParams(const char* id, DataModel::Objects::CCaptureParam& param, unsigned flags);
    template <class Wrapper, class WrapperI> bool InsertDerivedParam(const char* derivedId, Wrapper* wrapper);

    // The change event that persistence relays for a registered object, or null.
    static Core::IEventProvider* GetChangeEvent(Runtime::IDynamicObject& object);
    void StopRelaying(Runtime::IDynamicObject& object);
    void OnPersistentChange() { m_persistentChangedEvent.Notify(); }
    void OnNotifyingPersistentChange() { m_notifyingPersistentChangedEvent.Notify(); }

    std::vector<DataModel::IDisconnectAndPause*> m_links; // in order of adding; not owned here
    std::vector<Core::IDisconnect*> m_disconnectables;    // in order of adding; not owned here
    std::vector<DataModel::IProxyValueUpdate*> m_proxies; // in order of adding; not owned here
    std::vector<Core::IDestroy*> m_ownedObjects;          // owned; oldest first, destroyed from the back
    DataModel::Objects::CCaptureParam m_notFoundParam;
    DataModel::Objects::CCaptureCurve m_notFoundCurve;
    DataModel::Objects::CCaptureSurface m_notFoundSurface;
    DataModel::Objects::CCaptureString m_notFoundString;
    DataModel::Objects::CAction m_notFoundAction{nullptr, false};
    System::ITimerProvider* m_timerProvider; // not owned
    System::IThreadInvoker* m_threadInvoker; // not owned
    CDynamicObjectsDictionary m_persistentObjects;
    CDynamicObjectsDictionary m_exposedObjects;
    CDynamicObjectsDictionary m_objects; // owns the dynamic objects
    Core::CCharString m_id;
    Core::CEventProvider m_notifyingPersistentChangedEvent;
    Core::CEventProvider m_persistentChangedEvent;
    Core::CEventProvider m_enabledChangedEvent;
    Core::TCommand<CSkinModel> m_persistentChangeRelay{this, &CSkinModel::OnPersistentChange};
    Core::TCommand<CSkinModel> m_notifyingPersistentChangeRelay{this, &CSkinModel::OnNotifyingPersistentChange};
    bool m_enabled = false;
    CSkinModelExposure m_exposure;
    SSkinCollectionBudget m_collectionBudget;
};

} // namespace Orvik::SkinEngine
