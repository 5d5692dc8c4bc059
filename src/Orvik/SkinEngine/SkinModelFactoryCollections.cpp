// COLLECTION, FOREACH: the model reader's collections of sub-models. The pre-parse replays the
// recorded body once with "[*]" item ids so every id the items use is exposed; the parse creates the
// collection, its count param and count command, and hands the body to an item factory at the end.
#include "Orvik/Core/CharStringTokenizer.h"
#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelCollectionItems.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include <climits>
#include <memory>
#include <string>
#include <utility>

namespace Orvik::SkinEngine {

namespace {

// Appended to a collection's id to name its count param: a collection with the id bands publishes
// bands.count. Both COLLECTION and FOREACH use it, and the exposure is asked for this full name.
constexpr const char* kCollectionCountSuffix = ".count";

// The fallback applies only when the attribute is absent; an empty item_name is returned as it is.
// The parse calls SetItemName only when the attribute is present, so this default has to match the
// name a collection uses by itself, or the pre-parse would expose ids under another variable.
const char* CollectionItemNameOf(const Containers::IConstNamedAttributes& attributes) {
    const char* name = attributes.GetAttribute("item_name");
    return name != nullptr ? name : "item_id";
}

// Sets the count of one collection when run: the link phase's step that builds the first items.
class CCollectionCountCommand : public virtual Core::ICommand {
public:
    // The pointer is raw because the model owns the collection, so the command must not run once
    // the model has dropped it.
    CCollectionCountCommand(CSkinCollection* collection, int count) : m_collection(collection), m_count(count) {}
    void Execute() override { m_collection->SetCount(m_count); }

private:
    CSkinCollection* m_collection; // not owned
    int m_count;
};

// Only warns and changes no count. Without a log nothing happens.
void LogCollectionLimit(Core::IMessageLog* log, const char* id) {
    if (log == nullptr)
        return;
    const std::string text = std::string(id) + ": collection count limited to 4096 items.";
    log->LogMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
}

} // namespace

// ---- Pre-parse

bool CSkinModelFactory::PreParseCollection(const Attributes& attributes) {
    // The attributes are needed again at the end of the element, hence the copy. Its address also
    // goes to the parser as the recording's target, by which PreParseRecordedBody recognises its
    // own recording.
    m_preParseCollectionAttributes = std::make_unique<Containers::CNamedAttributes>(attributes);
    m_parser->BeginContentRecording(m_preParseCollectionAttributes.get());
    return true;
}

bool CSkinModelFactory::PreParseCollectionEnd() { return PreParseRecordedBody(false); }
bool CSkinModelFactory::PreParseForEachEnd() { return PreParseRecordedBody(true); }

// Ends the recording and replays the body once, with the item variable set to a pattern instead of
// a real item id. The replay goes through the same pre-parse handlers, so ids built from the item
// variable reach the exposure as patterns that stand for every item.
bool CSkinModelFactory::PreParseRecordedBody(bool forEach) {
    void* target = nullptr;
    std::unique_ptr<IParsedTemplate> body(m_parser->EndContentRecording(&target));
    // Taken out before the replay, in which nested collection elements record their own.
    const std::unique_ptr<Containers::CNamedAttributes> copy = std::move(m_preParseCollectionAttributes);
    // A missing body, missing attributes or a recording begun for another target means there is
    // nothing to replay. That counts as success, so the read goes on.
    if (body == nullptr || copy == nullptr || target != copy.get())
        return true;
    const char* itemName = CollectionItemNameOf(*copy);
    const char* id = copy->GetAttribute("id");
    Containers::CNamedAttributes parameters;
    // With the id bands and no item_name, item_id becomes bands[*]. Without an id the value is
    // just [*].
    parameters.SetAttribute(itemName, (std::string(id != nullptr ? id : "") + "[*]").c_str());
    // A FOREACH also gets one variable per source collection, named source, underscore, item name.
    // For the sources a and b and the default item name, a_item_id is a[*] and b_item_id is b[*].
    if (forEach) {
        const Core::CCharString sources(copy->GetAttribute("collection_id"));
        Core::CCharStringTokenizer tokens(&sources);
        for (tokens.First(); !tokens.IsAtEnd(); tokens.Next()) {
            const std::string source = tokens.GetToken().GetText();
            parameters.SetAttribute((source + "_" + itemName).c_str(), (source + "[*]").c_str());
        }
    }
    m_parser->ReplayWithParameters(*body, parameters);
    return true;
}

// ---- Parse

bool CSkinModelFactory::OnCollection(const Attributes& attributes) {
    // Recording starts before any check, so the body of a refused element is still captured and
    // the end handler has a recording to close.
    m_parser->BeginContentRecording(nullptr);
    // Whatever was pending belongs to an element that never ended: this element's end must find
    // only its own collection, or none when it is refused.
    m_pendingCollection = nullptr;
    m_pendingForEach = nullptr;
    const char* id = attributes.GetAttribute("id");
    // Only an absent id is refused. An empty one builds a collection without a count param or
    // persistence, which nothing can look up by id.
    if (id == nullptr) {
        LogMessage(Core::IMessageLog::kError, "Cannot create collection, id field is empty.");
        return false;
    }
    auto* collection = new CSkinCollection(id);
    // Set before the rest of the setup, so the end handler still hands over the body when adding
    // the count param fails below.
    m_pendingCollection = collection;
    if (const char* itemName = attributes.GetAttribute("item_name"); itemName != nullptr)
        collection->SetItemName(itemName);
    const int count = GetIntAttribute(attributes, "count", 0);
    const int minCount = GetIntAttribute(attributes, "min_count", 0);
    const int maxCount = GetIntAttribute(attributes, "max_count", INT_MAX);
    if (count > kMaximumCollectionItems || minCount > kMaximumCollectionItems)
        LogCollectionLimit(m_log, id);
    // The range has to be in place before Clamp is called and before the limits are read back for
    // the count param's description.
    collection->SetRange(minCount, maxCount);
    const int initialCount = collection->Clamp(count);
    // Either branch gives the collection to the model. The adapter is needed for an empty id, as
    // there is no name to register the collection under.
    if (id[0] == '\0')
        m_model->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));
    else
        m_model->AddCollection(id, collection, ISkinModel::kOwned);
    bool result = true;
    if (id[0] != '\0') {
        const std::string name = std::string(id) + kCollectionCountSuffix;
        // Returns true without building anything when the count name is not exposed, so false
        // means that the model did not take the param.
        result = AddControlParam<CSkinCollection, int, int>(
            name.c_str(), *collection, &CSkinCollection::GetCount, &CSkinCollection::SetCount,
            &collection->GetChangedEvent(),
            MakeControlParamInfo(
                name.c_str(), DataModel::Objects::kParamTypeInteger, static_cast<float>(collection->GetMinCount()),
                static_cast<float>(collection->GetMaxCount()), static_cast<float>(initialCount), nullptr, nullptr));
        ApplyPersistenceAttributes(id, attributes);
    }
    // The count is queued, not set here, because the item factory arrives only with the end of the
    // element and the items may need objects defined further down. It is queued even if the count
    // param failed.
    AddCountCommand(new CCollectionCountCommand(collection, initialCount));
    return result;
}

// Differs from OnCollection in that the items follow other collections: there is no count
// attribute and no count command, the count param is read-only, and the sources are connected by
// id in the link phase.
bool CSkinModelFactory::OnForEach(const Attributes& attributes) {
    m_parser->BeginContentRecording(nullptr);
    m_pendingCollection = nullptr;
    m_pendingForEach = nullptr;
    const char* sources = attributes.GetAttribute("collection_id");
    if (sources == nullptr) {
        LogMessage(Core::IMessageLog::kError, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    // Unlike in OnCollection, a missing id is accepted and treated like an empty one.
    const bool anonymous = id == nullptr || id[0] == '\0';
    auto* collection = new CForEachSkinCollection(id);
    m_pendingForEach = collection;
    if (const char* itemName = attributes.GetAttribute("item_name"); itemName != nullptr)
        collection->SetItemName(itemName);
    if (anonymous)
        m_model->AddDisconnectable(collection, ISkinModel::kOwned);
    else
        m_model->AddConstCollection(id, collection, ISkinModel::kOwned);
    bool result = true;
    if (!anonymous) {
        const std::string name = std::string(id) + kCollectionCountSuffix;
        // The flags are checked here because AddConstControlParam, unlike AddControlParam, adds
        // the param without asking the exposure.
        if (const unsigned flags = m_exposure->GetParamExposure(name.c_str()); flags != 0)
            result = AddConstControlParam<CSkinCollectionBase, int>(
                name.c_str(), flags, *collection, &CSkinCollectionBase::GetCount, &collection->GetChangedEvent(),
                MakeControlParamInfo(name.c_str(), DataModel::Objects::kParamTypeInteger, 0.0f, 2147483648.0f,
                                     static_cast<float>(collection->GetCount()), nullptr, nullptr));
    }
    const Core::CCharString list(sources);
    Core::CCharStringTokenizer tokens(&list);
    // Each source is looked up when its command runs, so a FOREACH may stand before the
    // collections it names.
    for (tokens.First(); !tokens.IsAtEnd(); tokens.Next())
        AddPreLinkCommand(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
            m_objects, collection, &CForEachSkinCollection::ConnectSource, tokens.GetToken().GetText()));
    return result;
}

bool CSkinModelFactory::OnCollectionEnd() { return HandCollectionBody(false); }
bool CSkinModelFactory::OnForEachEnd() { return HandCollectionBody(true); }

// Reads and clears the slot in one step, so a second call for the same kind returns null until
// another collection element opens.
CSkinCollectionBase* CSkinModelFactory::TakePendingCollection(bool forEach) {
    CSkinCollectionBase* pending = nullptr;
    if (forEach)
        pending = std::exchange(m_pendingForEach, nullptr);
    else
        pending = std::exchange(m_pendingCollection, nullptr);
    return pending;
}

bool CSkinModelFactory::HandCollectionBody(bool forEach) {
    void* target = nullptr;
    std::unique_ptr<IParsedTemplate> body(m_parser->EndContentRecording(&target));
    // Taken whatever was recorded, so no later end finds it.
    CSkinCollectionBase* pending = TakePendingCollection(forEach);
    // A refused element ends here: its recorded body is freed with the unique_ptr and the end
    // itself reports no error.
    if (body == nullptr || pending == nullptr)
        return true;
    // With a parent model the items are built for the parent, whose dictionary and exposure this
    // factory uses as well.
    ISkinModel* collectionModel = m_parentModel != nullptr ? m_parentModel : m_model;
    // The release passes the body to the item factory, which keeps it for building items later,
    // after this handler has returned.
    pending->SetItemFactory(
        new CSkinModelCollectionItemFactory(collectionModel, body.release(), m_parser->GetPublicState()));
    return true;
}

} // namespace Orvik::SkinEngine
