// The repeating elements of the skin language: COLLECTION, whose count is set from outside, and
// FOREACH, which has one item per item of its sources. A collection builds and destroys its items
// through an item factory, which replays the element's recorded body once per item.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Collection.h"
#include "Orvik/SkinEngine/ParserLimits.h"

#include <memory>
#include <vector>

namespace Orvik::SkinEngine {

// The most items one collection holds; larger counts are brought down to it.
constexpr int kMaximumCollectionItems = 4096;

// The share of the model budgets (kMaximumModelItems and kMaximumModelReplayedElements, as
// GetReadBudgets gives them) that a model's items hold now; destroyed items give theirs back.
struct SSkinCollectionBudget {
    int items = 0;
    long elements = 0;
};

// One item of a collection; deleted through this interface.
class ISkinCollectionItem : public virtual Core::IDisconnect {};

// Builds and destroys the items of one collection, one slot per index. GetCount is the number of
// slots. A slot may be empty (null) while its item is being built.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
public:
    // `change` is the new count minus the old one.
    virtual void BeginUpdate(int change) = 0;
    virtual void CreateItem(int index, const Containers::IConstNamedAttributes& parameters) = 0;
    virtual void DestroyItem(int index) = 0;
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndUpdate(int change) = 0;
    // How many more items it can build now; a collection grows by no more than that.
    virtual int GetItemCapacity() const { return kMaximumCollectionItems; }
};

// What both kinds share: the count, the item name, the factory and the two events. A count that
// changes while the items are being changed (from an item's link phase or a listener) is only
// stored: the running update goes on until the items match it.
class CSkinCollectionBase : public virtual DataModel::IConstCollection {
public:
    explicit CSkinCollectionBase(const char* id);
    // Destroys the items (with both events), then the factory.
    ~CSkinCollectionBase() override;
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;

    int GetCount() const override { return m_count; }
    // Disconnects every item held, index 0 up; empty slots are passed over.
    void Disconnect() override;
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChangingEvent; }
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    const char* GetId() const { return m_id.GetText(); }
    const char* GetItemName() const { return m_itemName.GetText(); }
    void SetItemName(const char* name) { m_itemName.SetText(name, true); }
    // Owned from now on (a factory given before is deleted); the items are made to match the count.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    ISkinCollectionItemFactory* GetItemFactory() const { return m_factory.get(); }
    // Makes the items match the count; inside a running update it only leaves the work to it.
    void UpdateItems();
    // The parameters of item `index`: the item name's entry, then the kind's own.
    Containers::CNamedAttributes MakeItemParameters(int index);

protected:
    virtual void AddItemParameters(Containers::CNamedAttributes& parameters, int index);
    // Stores the count and updates the items when it differs.
    void ChangeCount(int count);
    // Disconnects the items held from index `first` up, passing over empty slots.
    void DisconnectItemsFrom(int first);

private:
    void UpdateOnce(int wanted);

    int m_count = 0;
    bool m_updating = false;
    Core::CCharString m_id;
    Core::CCharString m_itemName{"item_id"};
    std::unique_ptr<ISkinCollectionItemFactory> m_factory;
    Core::TArgEventProvider<int> m_countChangingEvent;
    Core::CEventProvider m_changedEvent;
};

// COLLECTION: its count is set from outside (count param, restored state, count command) and is
// always kept within its range and within kMaximumCollectionItems, never below 0.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
public:
    explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}
    CSkinCollection(const CSkinCollection&) = delete;
    CSkinCollection& operator=(const CSkinCollection&) = delete;

    // The range every count is brought into: a negative minimum counts as 0, a maximum below the
    // minimum wins, and neither goes above kMaximumCollectionItems.
    void SetRange(int minCount, int maxCount);
    int GetMinCount() const { return m_minCount; }
    int GetMaxCount() const { return m_maxCount; }
    int Clamp(int count) const;
    void SetCount(int count) override { ChangeCount(Clamp(count)); }

private:
    int m_minCount = 0;
    int m_maxCount = kMaximumCollectionItems;
};

// FOREACH: one item per index that every source has.
class CForEachSkinCollection : public CSkinCollectionBase {
public:
    explicit CForEachSkinCollection(const char* id) : CSkinCollectionBase(id) {}
    ~CForEachSkinCollection() override;
    CForEachSkinCollection(const CForEachSkinCollection&) = delete;
    CForEachSkinCollection& operator=(const CForEachSkinCollection&) = delete;

    // A source that is already a source, or the collection itself, is refused (false).
    bool AddSource(const char* id, DataModel::IConstCollection& source);
    // The link phase's form of AddSource.
    void ConnectSource(const char* id, DataModel::IConstCollection& source) { AddSource(id, source); }
    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }

    // Disconnects the items, leaves the sources and forgets them.
    void Disconnect() override;

protected:
    void AddItemParameters(Containers::CNamedAttributes& parameters, int index) override;

private:
    struct SSource {
        Core::CCharString id;
        DataModel::IConstCollection* source; // not owned
    };
    void OnSourceCountChanging(int count) { DisconnectItemsFrom(count); }
    void OnSourceChanged() { ChangeCount(Recount()); }
    int Recount() const;

    std::vector<SSource> m_sources;
    Core::TArgCommand<CForEachSkinCollection, int> m_sourceCountListener{
        this, &CForEachSkinCollection::OnSourceCountChanging};
    Core::TCommand<CForEachSkinCollection> m_sourceChangeListener{this, &CForEachSkinCollection::OnSourceChanged};
};

} // namespace Orvik::SkinEngine
