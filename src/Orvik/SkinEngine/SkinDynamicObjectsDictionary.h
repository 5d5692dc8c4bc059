// The skin model's dictionary of dynamic objects: every object of a skin or model file registered
// under its id, with the typed lookups through which readers, links and stored states resolve an
// id to an interface and report an unknown id or an object of the wrong kind in one uniform way.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/Collection.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/CaptureObjectIds.h"
#include "Orvik/Runtime/DynamicObject.h"
#include "Orvik/Runtime/DynamicObjectsDictionary.h"

#include <memory>

namespace Orvik::SkinEngine {

class CSkinBindingRegistry;

// The capture interfaces of the model's kinds of objects.
using IConstParam = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;
using IParam = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;
using IConstCurve = DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using ICurve = DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using IConstSurface =
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using ISurface = DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using IConstString = DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using IString = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;

// Makes `object` answer interface I with `pointer`, borrowed: deleting the dynamic object never
// deletes what it presents. The holder is of I itself, so that GetInterfaceOf<I> reads back the
// same pointer. False when I is already answered.
template <class I> bool AddInterfaceOf(Runtime::CDynamicObject& object, I* pointer) {
    return object.AddInterface(new Core::TOwnership<I>(pointer, Core::TOwnership<I>::kNotOwned),
                               DataModel::kInterfaceId<I>);
}

// The interface I of `object` added by AddInterfaceOf<I>, or null.
template <class I> I* GetInterfaceOf(Runtime::IDynamicObject& object) {
    return static_cast<I*>(object.GetInterface(DataModel::kInterfaceId<I>));
}

class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary {
public:
    // The argument of the added and removed events.
    struct Entry {
        // Added: the dictionary's own copy of the id; removed: the text the caller passed.
        const char* id;
        Runtime::IDynamicObject* object;
    };

    // Returns the previous log. The log (null: none) is borrowed.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;
    // Raised after an object was added.
    virtual Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() = 0;
    // Raised before an object is removed or detached, while it is still registered, right after the
    // targets bound to its id were disconnected.
    virtual Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() = 0;
    // Raised when the dictionary is destroyed, so that listeners of its other events let go of it.
    virtual Core::IEventProvider& GetDestroyedEvent() = 0;
    // The bindings into this dictionary by id (ModelBindings.h), made when first asked for.
    virtual CSkinBindingRegistry& GetBindingRegistry() = 0;

    // The typed lookups: the interface of the object registered under `id`, or null. An unknown id
    // logs "<id>: Unknown identifier (object does not exist)." and an object that does not answer
    // the interface "<id>: Unknown <kind> identifier (wrong object type).", both as errors of
    // level 0 when a log is set. Read-only lookups find writable objects, which answer both.
    IParam* FindParam(const char* id);
    IConstParam* FindReadOnlyParam(const char* id);
    ICurve* FindCurve(const char* id);
    IConstCurve* FindReadOnlyCurve(const char* id);
    ISurface* FindSurface(const char* id);
    IConstSurface* FindReadOnlySurface(const char* id);
    IString* FindString(const char* id);
    IConstString* FindReadOnlyString(const char* id);
    DataModel::ICollection* FindCollection(const char* id);
    DataModel::IConstCollection* FindReadOnlyCollection(const char* id);
    DataModel::Objects::IConstParamInfo* FindParamInfo(const char* id);
    DataModel::Objects::IConstAction* FindAction(const char* id);

private:
    template <class I> I* Find(const char* id, const char* kindWord);
};

// The identifiers are the map's own copies; lookups do not copy the id. The map grows before it
// inserts, so a failed insertion leaves it as it was.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary {
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    // RemoveAllObjects: owned objects deleted, nothing announced.
    ~CDynamicObjectsDictionary() override;
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;

    void RemoveAllObjects() override;
    // A duplicate logs "'<id>' : this object identifier already exists, use another identifier."
    // (an error of level 0). A null id is refused the same way but without a message, before the
    // map is asked, since the map would read it as the empty id; the empty id is an ordinary key.
    bool AddObject(const char* id, Runtime::IDynamicObject* object, int ownership) override;
    // Also null when a listener of the removed event took the entry away meanwhile.
    Runtime::IDynamicObject* DetachObject(const char* id, int* ownership) override;
    void RemoveObject(const char* id) override;
    Runtime::IDynamicObject* GetObject(const char* id) override;
    Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() override;
    Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override;
    Containers::IConstValueIterator<const char*>* CreateIdsIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override { return m_log; }
    Core::TIArgEventProvider<Entry&>& GetObjectAddedEvent() override { return m_objectAddedEvent; }
    Core::TIArgEventProvider<Entry&>& GetObjectRemovedEvent() override { return m_objectRemovedEvent; }
    Core::IEventProvider& GetDestroyedEvent() override { return m_destroyedEvent; }
    CSkinBindingRegistry& GetBindingRegistry() override;

    // Entry to object, for the object iterators.
    class CDicoConverter {
    public:
        template <class MapEntry> static Runtime::IDynamicObject* Get(const MapEntry& entry) {
            return entry.second.GetObject();
        }
    };
    using CDicoConstConverter = CDicoConverter;

private:
    using Map = Containers::CCharStringHashMap<Core::TOwnership<Runtime::IDynamicObject>>;

    // The bindings to the id are disconnected first, then the removed event is raised.
    void AnnounceRemoval(const char* id, Runtime::IDynamicObject* object);

    Map m_map;
    Core::IMessageLog* m_log; // not owned; may be null
    Core::TArgEventProvider<Entry&> m_objectAddedEvent;
    Core::TArgEventProvider<Entry&> m_objectRemovedEvent;
    Core::CEventProvider m_destroyedEvent;
    std::unique_ptr<CSkinBindingRegistry> m_bindings; // made when first asked for
};

} // namespace Orvik::SkinEngine
