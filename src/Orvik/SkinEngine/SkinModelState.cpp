// The model state: capturing the values of a model's persistent objects, writing and reading them
// as five named lists, and restoring them by id, collection counts first.
#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Serialization/StdContainerSerializer.h"
#include "Orvik/SkinEngine/SkinModel.h"

#include <cstring>
#include <memory>
#include <string>

namespace Orvik::SkinEngine {

namespace {

// Written with every state and compared on reading: states of version 2 or later must hold the
// collection counts, earlier ones are read without them.
constexpr int kModelStateVersion = 2;
constexpr const char* kModelStateCountSuffix = ".count";
// Must stay equal to the length of the suffix above, since CollectionIdOfCountEntry cuts by length
// and does not compare the text.
constexpr std::size_t kModelStateCountSuffixLength = 6;

// Calls `operation` with every (id, object) of the dictionary, in its order.
template <class Operation> void ForEachStateEntry(ISkinDynamicObjectsDictionary& dictionary, Operation operation) {
    // Objects and ids come from two separate iterators advanced in step, so the pairs are right
    // only while both run in the same order. The walk ends with the shorter one.
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    if (objects == nullptr || ids == nullptr)
        return;
    for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next())
        operation(ids->GetCurrent(), *objects->GetCurrent());
}

template <class Entry>
bool WriteStateList(Serialization::IWriteDataStream& stream, const char* key, const std::vector<Entry>& list,
                    const char* prefix) {
    const Serialization::TStdContainerSerializer<std::vector<Entry>> writer(list, prefix);
    return stream.WriteObject(key, writer);
}

template <class Entry>
bool ReadStateList(const Serialization::IReadDataStream& stream, const char* key, std::vector<Entry>& list,
                   const char* prefix) {
    Serialization::TStdContainerDeSerializer<Entry, std::vector<Entry>> reader(list, prefix);
    return stream.ReadObject(key, reader);
}

// The id of a collection-count entry: its name without ".count" (empty for 6 characters or fewer).
std::string CollectionIdOfCountEntry(const Core::CCharString& name) {
    // "items.count" has 11 characters, so the first 11 - 6 = 5 are kept: "items". A name that is
    // just ".count" gives an empty id.
    const std::size_t length = std::strlen(name.GetText());
    return length <= kModelStateCountSuffixLength ? std::string()
                                                  : std::string(name.GetText(), length - kModelStateCountSuffixLength);
}

} // namespace

// ---- CState

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const {
    // Each write stands to the left of "&& result", so the later lists are still written after one
    // has failed; the other way round, the first failure would skip the rest.
    bool result = stream.WriteInt("version", kModelStateVersion);
    result = WriteStateList(stream, "paramStates", params, "param") && result;
    result = WriteStateList(stream, "curveStates", curves, "curve") && result;
    result = WriteStateList(stream, "surfaceStates", surfaces, "surface") && result;
    result = WriteStateList(stream, "stringStates", strings, "string") && result;
    result = WriteStateList(stream, "collectionCountStates", counts, "collection") && result;
    return result;
}

// Clearing first keeps entries of an earlier use from mixing with those read. As in Serialize, a
// list that fails makes the result false but does not stop the lists after it.
bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream) {
    Clear();
    int version = 0;
    stream.ReadInt("version", version); // missing: 0
    bool result = ReadStateList(stream, "paramStates", params, "param");
    result = ReadStateList(stream, "curveStates", curves, "curve") && result;
    result = ReadStateList(stream, "surfaceStates", surfaces, "surface") && result;
    result = ReadStateList(stream, "stringStates", strings, "string") && result;
    // For version 0 or 1 the counts stay empty and their absence is no failure; RestoreState then
    // changes no collection's size.
    if (version >= kModelStateVersion)
        result = ReadStateList(stream, "collectionCountStates", counts, "collection") && result;
    return result;
}

void CSkinModel::CState::Clear() {
    params.clear();
    curves.clear();
    surfaces.clear();
    strings.clear();
    counts.clear();
}

// ---- Capture and restore

void CSkinModel::CaptureState(CState& state) {
    // Two walks: the first records collection sizes, the second values. The interface checks are
    // independent, so an object offering several interfaces gets an entry in each matching list,
    // and one offering none of them is left out.
    state.Clear();
    ForEachStateEntry(m_persistentObjects, [&](const char* id, Runtime::IDynamicObject& object) {
        // A collection "items" holding 3 items is stored as ("items.count", 3).
        if (auto* collection = GetInterfaceOf<DataModel::ICollection>(object); collection != nullptr)
            state.counts.emplace_back(std::string(id).append(kModelStateCountSuffix).c_str(), collection->GetCount());
    });
    ForEachStateEntry(m_persistentObjects, [&](const char* id, Runtime::IDynamicObject& object) {
        if (auto* param = GetInterfaceOf<IParam>(object); param != nullptr)
            state.params.emplace_back(id, param->GetValue());
        // A function that cannot be copied is left out rather than written as none.
        if (auto* curve = GetInterfaceOf<ICurve>(object); curve != nullptr)
            if (Math::IFunction* copy = curve->GetValue().Clone(); copy != nullptr)
                state.curves.emplace_back(id, copy);
        if (auto* surface = GetInterfaceOf<ISurface>(object); surface != nullptr)
            if (Math::IBinaryFunction* copy = surface->GetValue().Clone(); copy != nullptr)
                state.surfaces.emplace_back(id, copy);
        // A null text is stored as an empty string. Reading needs only the const interface,
        // whereas RestoreState writes back through IString.
        if (auto* text = GetInterfaceOf<IConstString>(object); text != nullptr)
            state.strings.emplace_back(id, Core::CCharString(text->GetValue() != nullptr ? text->GetValue() : ""));
    });
}

// The order matters: links are paused before any value changes, collections get their sizes before
// ids are looked up, defaults go in before the state's own values, and links resume only when all
// values are set. A running animator or two-way connection could otherwise overwrite a value just
// restored.
void CSkinModel::RestoreState(const CState& state) {
    SetEnabled(false);
    // By index: a count set below builds and destroys items, whose links are their own models'.
    for (std::size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetPaused(true);
    for (std::size_t i = 0; i < m_proxies.size(); ++i)
        m_proxies[i]->UpdateProxyValue();
    // Sizes come first so that objects created along with new items can be found by the lookups
    // below. A collection already at the stored size is not touched, and an entry without a
    // matching collection is skipped.
    for (const CState::CountEntry& entry : state.counts) {
        const std::string id = CollectionIdOfCountEntry(entry.name);
        if (DataModel::ICollection* collection = m_persistentObjects.FindCollection(id.c_str());
            collection != nullptr && collection->GetCount() != entry.value)
            collection->SetCount(entry.value);
    }
    // Defaults for what the state does not name, looked up by id again as each is set.
    Containers::CCharStringHashSet named;
    // Names go in exactly as stored, so a count entry adds "items.count" and not "items"; a
    // persistent param with that full name is thereby kept from being reset to its default.
    const auto name = [&named](const auto& entries) {
        for (const auto& entry : entries)
            named.insert(entry.name);
    };
    name(state.params);
    name(state.curves);
    name(state.surfaces);
    name(state.strings);
    name(state.counts);
    // The ids are copied and the walk is finished before any value is set, so a change to the
    // dictionary caused by a set cannot disturb the iterators.
    std::vector<std::string> unnamed;
    ForEachStateEntry(m_persistentObjects, [&](const char* id, Runtime::IDynamicObject&) {
        if (named.find(id) == named.end())
            unnamed.emplace_back(id);
    });
    for (const std::string& id : unnamed) {
        // An earlier set in this loop may have removed the object, hence the fresh lookup and the
        // null check.
        Runtime::IDynamicObject* object = m_persistentObjects.GetObject(id.c_str());
        if (object == nullptr)
            continue;
        if (auto* param = GetInterfaceOf<IParam>(*object); param != nullptr)
            param->SetValue(param->GetInfo().GetDefault());
        if (auto* curve = GetInterfaceOf<ICurve>(*object); curve != nullptr)
            curve->SetValue(curve->GetInfo().GetDefaultCurve());
        if (auto* text = GetInterfaceOf<IString>(*object); text != nullptr)
            text->SetValue(text->GetInfo().GetDefault());
    }
    // Entries whose id is unknown to this model, or whose object is no longer a param, are passed
    // over silently; the three loops below treat their entries likewise.
    for (const auto& entry : state.params)
        if (Runtime::IDynamicObject* object = m_persistentObjects.GetObject(entry.name.GetText()); object != nullptr)
            if (auto* param = GetInterfaceOf<IParam>(*object); param != nullptr)
                param->SetValue(entry.value);
    // An entry may carry no function; the curve then keeps the value it has.
    for (const auto& entry : state.curves)
        if (Runtime::IDynamicObject* object = m_persistentObjects.GetObject(entry.name.GetText()); object != nullptr)
            if (auto* curve = GetInterfaceOf<ICurve>(*object); curve != nullptr && entry.object != nullptr)
                curve->SetValue(*entry.object);
    for (const auto& entry : state.surfaces)
        if (Runtime::IDynamicObject* object = m_persistentObjects.GetObject(entry.name.GetText()); object != nullptr)
            if (auto* surface = GetInterfaceOf<ISurface>(*object); surface != nullptr && entry.object != nullptr)
                surface->SetValue(*entry.object);
    for (const auto& entry : state.strings)
        if (Runtime::IDynamicObject* object = m_persistentObjects.GetObject(entry.name.GetText()); object != nullptr)
            if (auto* text = GetInterfaceOf<IString>(*object); text != nullptr)
                text->SetValue(entry.value.GetText());
    // The size is read anew, as in the pausing loop, and links resume before the model is enabled
    // again.
    for (std::size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetPaused(false);
    SetEnabled(true);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const {
    CState state;
    // Capturing reads the dictionary through its iterators, which are not const.
    const_cast<CSkinModel*>(this)->CaptureState(state);
    // Version and lists are nested under the one key "state", the same key DeSerialize asks for.
    return stream.WriteObject("state", state);
}

// The state is read into a local object first, so when reading fails the model keeps its present
// values.
bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream) {
    CState state;
    if (!stream.ReadObject("state", state))
        return false;
    RestoreState(state);
    return true;
}

} // namespace Orvik::SkinEngine
