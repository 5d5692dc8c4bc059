// The items of a collection inside MODEL: each a sub-model read from the collection's recorded
// body by a reader of its own, whose objects join the collection's model while the item lives.
#pragma once

#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/ModelCollection.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/SkinParser.h"

namespace Orvik::SkinEngine {

// The share of a model's collection budget (ModelCollection.h) that the items of both kinds hold:
// the room left for items, and the replay of one item's body, which stops where the element
// budget ends and holds one item and the elements it replayed until ReleaseCollectionItem.
int GetCollectionItemCapacity(ISkinModel& model);
long ReplayCollectionItem(ISkinModel& model, CSkinParser& parser, IParsedTemplate& body,
                          const Containers::IConstNamedAttributes& parameters);
void ReleaseCollectionItem(ISkinModel& model, long replayedElements);

// A sub-model on the parent model's timer provider and thread invoker, with no log of its own.
class CSkinModelCollectionItem : public virtual ISkinCollectionItem {
public:
    explicit CSkinModelCollectionItem(ISkinModel* parentModel);
    // Disconnect, then the model goes.
    ~CSkinModelCollectionItem() override;
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;

    // Takes the item's objects out of the parent model and closes the item's model; once only.
    void Disconnect() override;
    CSkinModel& GetModel() { return m_model; }
    // The elements replayed to build it, held from the parent's budget until it goes.
    long GetReplayedElements() const { return m_replayedElements; }
    void SetReplayedElements(long count) { m_replayedElements = count; }

private:
    ISkinModel* m_parentModel; // not owned
    CSkinModel m_model;
    bool m_disconnected = false;
    long m_replayedElements = 0;
};

// Builds each item by replaying the body into a fresh parser and model reader over the parent
// model; the parser resolves files as at the collection element. The messages of an item's read
// stay in a private log.
class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory {
public:
    // The body is owned from now on; the parser state is copied at once.
    CSkinModelCollectionItemFactory(ISkinModel* parentModel, IParsedTemplate* body,
                                    const Serialization::ISerialize& parserState);
    ~CSkinModelCollectionItemFactory() override;
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginUpdate(int change) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& parameters) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndUpdate(int change) override;
    // What the parent model's budget has left.
    int GetItemCapacity() const override;

private:
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
    ISkinModel* m_parentModel; // not owned
    std::unique_ptr<IParsedTemplate> m_body;
    Serialization::CMemDataObject m_parserState;
};

} // namespace Orvik::SkinEngine
