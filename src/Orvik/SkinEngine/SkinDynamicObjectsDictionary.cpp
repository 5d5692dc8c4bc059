// The skin model's dictionary of dynamic objects and its typed lookups.
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include "Orvik/Containers/StdIterator.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/SkinEngine/ModelBindings.h"

namespace Orvik::SkinEngine {

namespace {

void LogError(Core::IMessageLog* log, const Core::CCharString& text) {
    if (log != nullptr)
        log->LogMessage(Core::IMessageLog::kError, text.GetText(), 0);
}

} // namespace

// Shared body of the typed lookups. It is a private template defined in this source file, so a new
// lookup has to be defined here too. Null covers both failures; only the logged message tells an
// unknown id from an object of another kind.
template <class I> I* ISkinDynamicObjectsDictionary::Find(const char* id, const char* kindWord) {
    Runtime::IDynamicObject* object = GetObject(id);
    if (object == nullptr) {
        // The log is tested before the text is put together, so a failed lookup without a log
        // builds no string.
        if (Core::IMessageLog* log = GetMessageLog(); log != nullptr) {
            Core::CCharString text(id);
            text.Append(": Unknown identifier (object does not exist).", false);
            LogError(log, text);
        }
        return nullptr;
    }
    // The object is asked by the interface id of exactly I; nothing is converted from a related
    // interface, so an object is found only under the interfaces that were added to it.
    I* found = GetInterfaceOf<I>(*object);
    if (found == nullptr) {
        if (Core::IMessageLog* log = GetMessageLog(); log != nullptr) {
            Core::CCharString text(id);
            text.Append(": Unknown ", false);
            text.Append(kindWord, false);
            text.Append(" identifier (wrong object type).", false);
            LogError(log, text);
        }
    }
    return found;
}

// The second argument is the kind named in the message: a curve registered as "gain" and looked up
// here gives "gain: Unknown parameter identifier (wrong object type)."
IParam* ISkinDynamicObjectsDictionary::FindParam(const char* id) { return Find<IParam>(id, "parameter"); }
IConstParam* ISkinDynamicObjectsDictionary::FindReadOnlyParam(const char* id) {
    return Find<IConstParam>(id, "read only parameter");
}
ICurve* ISkinDynamicObjectsDictionary::FindCurve(const char* id) { return Find<ICurve>(id, "curve"); }
IConstCurve* ISkinDynamicObjectsDictionary::FindReadOnlyCurve(const char* id) {
    return Find<IConstCurve>(id, "read only curve");
}
ISurface* ISkinDynamicObjectsDictionary::FindSurface(const char* id) { return Find<ISurface>(id, "surface"); }
IConstSurface* ISkinDynamicObjectsDictionary::FindReadOnlySurface(const char* id) {
    return Find<IConstSurface>(id, "read only surface");
}
IString* ISkinDynamicObjectsDictionary::FindString(const char* id) { return Find<IString>(id, "string"); }
IConstString* ISkinDynamicObjectsDictionary::FindReadOnlyString(const char* id) {
    return Find<IConstString>(id, "read only string");
}
DataModel::ICollection* ISkinDynamicObjectsDictionary::FindCollection(const char* id) {
    return Find<DataModel::ICollection>(id, "collection");
}
DataModel::IConstCollection* ISkinDynamicObjectsDictionary::FindReadOnlyCollection(const char* id) {
    return Find<DataModel::IConstCollection>(id, "read only collection");
}
DataModel::Objects::IConstParamInfo* ISkinDynamicObjectsDictionary::FindParamInfo(const char* id) {
    return Find<DataModel::Objects::IConstParamInfo>(id, "parameter info");
}
DataModel::Objects::IConstAction* ISkinDynamicObjectsDictionary::FindAction(const char* id) {
    return Find<DataModel::Objects::IConstAction>(id, "action");
}

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_log(log) {}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() {
    // Raised before the map is cleared, so a listener can still reach the registered objects while
    // it lets go of the dictionary.
    m_destroyedEvent.Notify();
    RemoveAllObjects();
}

void CDynamicObjectsDictionary::RemoveAllObjects() { m_map.clear(); }

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int ownership) {
    // The holder takes the object over before anything is checked, so each refusal below, for a
    // null id as for a duplicate, deletes an object offered as owned. After a false result the
    // caller must not use such an object again.
    Core::TOwnership<Runtime::IDynamicObject> holder(object, ownership);
    if (id == nullptr)
        return false;
    Core::CCharString key(id);
    // Doubling when full: reserving one more each time would rehash every few insertions.
    if (static_cast<float>(m_map.size() + 1) > m_map.max_load_factor() * static_cast<float>(m_map.bucket_count()))
        m_map.reserve(2 * m_map.size() + 1);
    // try_emplace leaves the holder alone when the key is present, so it still deletes an owned offer.
    const auto [position, inserted] = m_map.try_emplace(std::move(key), std::move(holder));
    if (!inserted) {
        if (m_log != nullptr) {
            Core::CCharString text("'");
            text.Append(id, false);
            text.Append("' : this object identifier already exists, use another identifier.", false);
            LogError(m_log, text);
        }
        return false;
    }
    // The id comes from the map's key because the caller's text may be short-lived. The entry
    // itself is a local, so a listener must not keep the reference it receives.
    Entry entry{position->first.GetText(), object};
    m_objectAddedEvent.Notify(entry);
    // True reports that the insertion took place; a listener of the added event may already have
    // removed the object again.
    return true;
}

// Common first half of DetachObject and RemoveObject, to be called before the entry is erased.
// Listeners can run any code on the dictionary here, so a map iterator obtained before this call
// must not be used after it.
void CDynamicObjectsDictionary::AnnounceRemoval(const char* id, Runtime::IDynamicObject* object) {
    // The member is tested directly instead of going through GetBindingRegistry, which would
    // create a registry just to tell it that an id is leaving.
    if (m_bindings != nullptr)
        m_bindings->OnIdLeaving(id);
    Entry entry{id, object};
    m_objectRemovedEvent.Notify(entry);
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int* ownership) {
    if (id == nullptr)
        return nullptr;
    const auto position = m_map.find(id);
    if (position == m_map.end())
        return nullptr;
    Runtime::IDynamicObject* object = position->second.GetObject();
    // Filled in before the announcement, while the iterator is still good. It is therefore also
    // written when a listener takes the entry away and the result is null; for an unknown id it
    // stays untouched.
    if (ownership != nullptr)
        *ownership = position->second.GetOwnership();
    AnnounceRemoval(id, object);
    // A listener may have removed the entry meanwhile (and with it an owned object): the caller then
    // gets nothing rather than a pointer it would think it owns.
    const auto current = m_map.find(id);
    // The object is compared as well as the id: a listener may have removed the entry and
    // registered another object under the same id, and that one has to stay in the map.
    if (current == m_map.end() || current->second.GetObject() != object)
        return nullptr;
    // Ownership passes to the caller here. Without this, erasing the entry would delete an owned
    // object just before its pointer is returned.
    current->second.SetOwnership(Core::TOwnership<Runtime::IDynamicObject>::kNotOwned);
    m_map.erase(current);
    return object;
}

void CDynamicObjectsDictionary::RemoveObject(const char* id) {
    if (id == nullptr)
        return;
    const auto position = m_map.find(id);
    if (position == m_map.end())
        return;
    AnnounceRemoval(id, position->second.GetObject());
    // Looked up again because listeners may have erased the entry or made the map grow, either of
    // which can leave the first iterator invalid. Erasing destroys the holder, and with it an
    // owned object.
    if (const auto current = m_map.find(id); current != m_map.end())
        m_map.erase(current);
}

// A miss is silent here; the message about an unknown identifier is added by Find, so callers that
// only want to test for an id can use this without filling the log.
Runtime::IDynamicObject* CDynamicObjectsDictionary::GetObject(const char* id) {
    if (id == nullptr)
        return nullptr;
    const auto position = m_map.find(id);
    return position != m_map.end() ? position->second.GetObject() : nullptr;
}

// The iterator is allocated for the caller and walks the hash map, so the order is not that of
// insertion. The converter hands out the plain object pointer; ownership stays with the holder in
// the map.
Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateIterator() {
    return new Containers::TStdIterator<Runtime::IDynamicObject, Map, CDicoConverter>(m_map);
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const {
    return new Containers::TStdConstIterator<Runtime::IDynamicObject, Map, CDicoConstConverter>(m_map);
}

// Walks the same map but takes the key of each entry instead of its object.
Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdsIterator() const {
    return new Containers::TStdConstValueIterator<const char*, Map, Containers::CFirstAdapt>(m_map);
}

// Once made, the registry is never replaced, so the reference holds for as long as the dictionary
// does.
CSkinBindingRegistry& CDynamicObjectsDictionary::GetBindingRegistry() {
    if (m_bindings == nullptr)
        m_bindings = std::make_unique<CSkinBindingRegistry>();
    return *m_bindings;
}

// Handing back the previous log lets a caller install its own for a while and then restore the old
// one.
Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log) {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
}

} // namespace Orvik::SkinEngine
