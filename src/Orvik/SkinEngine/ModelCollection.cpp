// The collection classes: items made to match the count in rising index order, doomed items all
// disconnected before the first is destroyed, and counts that change during an update deferred to
// the running update.
#include "Orvik/SkinEngine/ModelCollection.h"

#include <algorithm>
#include <string>

namespace Orvik::SkinEngine {

CSkinCollectionBase::CSkinCollectionBase(const char* id) : m_id(id != nullptr ? id : "") {}

CSkinCollectionBase::~CSkinCollectionBase() {
    m_count = 0;
    UpdateItems();
    m_factory.reset();
}

void CSkinCollectionBase::Disconnect() { DisconnectItemsFrom(0); }

void CSkinCollectionBase::DisconnectItemsFrom(int first) {
    if (m_factory == nullptr)
        return;
    for (int i = std::max(first, 0); i < m_factory->GetCount(); ++i)
        if (ISkinCollectionItem* item = m_factory->GetItem(i); item != nullptr)
            item->Disconnect();
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory) {
    m_factory.reset(factory);
    UpdateItems();
}

void CSkinCollectionBase::ChangeCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    UpdateItems();
}

void CSkinCollectionBase::AddItemParameters(Containers::CNamedAttributes&, int) {}

Containers::CNamedAttributes CSkinCollectionBase::MakeItemParameters(int index) {
    Containers::CNamedAttributes parameters;
    const std::string value = std::string(m_id.GetText()) + "[" + std::to_string(index) + "]";
    parameters.SetAttribute(m_itemName.GetText(), value.c_str());
    AddItemParameters(parameters, index);
    return parameters;
}

void CSkinCollectionBase::UpdateItems() {
    if (m_factory == nullptr || m_updating)
        return;
    // A count stored by an item or a listener while a round ran starts another round. Items that
    // keep changing the count back and forth are stopped after a bounded number of rounds, the
    // count then being the number of items held.
    constexpr int kMaximumUpdateRounds = 64;
    m_updating = true;
    for (int round = 0; m_factory->GetCount() != m_count; ++round) {
        if (round == kMaximumUpdateRounds) {
            m_count = m_factory->GetCount();
            break;
        }
        UpdateOnce(m_count);
    }
    m_updating = false;
}

void CSkinCollectionBase::UpdateOnce(int wanted) {
    const int old = m_factory->GetCount();
    // Without room for more items the collection keeps the count of the items it holds.
    if (wanted > old && wanted - old > m_factory->GetItemCapacity()) {
        wanted = old + std::max(m_factory->GetItemCapacity(), 0);
        m_count = wanted;
        if (wanted == old)
            return;
    }
    m_countChangingEvent.Notify(wanted);
    m_factory->BeginUpdate(wanted - old);
    for (int i = old; i < wanted; ++i) {
        // Items built so far (nested ones too) may have spent the room: the slots left empty go
        // in the next round.
        if (m_factory->GetItemCapacity() <= 0) {
            m_count = i;
            break;
        }
        m_factory->CreateItem(i, MakeItemParameters(i));
    }
    if (wanted < old) {
        DisconnectItemsFrom(wanted);
        for (int i = wanted; i < old; ++i)
            m_factory->DestroyItem(i);
    }
    m_factory->EndUpdate(wanted - old);
    m_changedEvent.Notify();
}

// ---- COLLECTION

void CSkinCollection::SetRange(int minCount, int maxCount) {
    m_minCount = std::clamp(minCount, 0, kMaximumCollectionItems);
    m_maxCount = std::clamp(maxCount, 0, kMaximumCollectionItems);
    m_minCount = std::min(m_minCount, m_maxCount);
}

int CSkinCollection::Clamp(int count) const { return std::clamp(count, m_minCount, m_maxCount); }

// ---- FOREACH

CForEachSkinCollection::~CForEachSkinCollection() { Disconnect(); }

bool CForEachSkinCollection::AddSource(const char* id, DataModel::IConstCollection& source) {
    if (&source == static_cast<DataModel::IConstCollection*>(this))
        return false;
    for (const SSource& known : m_sources)
        if (known.source == &source)
            return false;
    m_sources.push_back({Core::CCharString(id != nullptr ? id : ""), &source});
    source.GetChangedEvent().AddListener(&m_sourceChangeListener);
    source.GetCountChangingEvent().AddListener(&m_sourceCountListener);
    ChangeCount(Recount());
    return true;
}

int CForEachSkinCollection::Recount() const {
    if (m_sources.empty())
        return 0;
    int smallest = m_sources.front().source->GetCount();
    for (const SSource& source : m_sources)
        smallest = std::min(smallest, source.source->GetCount());
    return std::clamp(smallest, 0, kMaximumCollectionItems);
}

void CForEachSkinCollection::Disconnect() {
    CSkinCollectionBase::Disconnect();
    for (const SSource& source : m_sources) {
        source.source->GetChangedEvent().RemoveListener(&m_sourceChangeListener);
        source.source->GetCountChangingEvent().RemoveListener(&m_sourceCountListener);
    }
    m_sources.clear();
}

void CForEachSkinCollection::AddItemParameters(Containers::CNamedAttributes& parameters, int index) {
    for (const SSource& source : m_sources) {
        const std::string name = std::string(source.id.GetText()) + "_" + GetItemName();
        const std::string value = std::string(source.id.GetText()) + "[" + std::to_string(index) + "]";
        parameters.SetAttribute(name.c_str(), value.c_str());
    }
}

} // namespace Orvik::SkinEngine
