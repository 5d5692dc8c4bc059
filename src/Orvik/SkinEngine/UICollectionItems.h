// The items of a collection inside SKIN: each a piece of the editor (widgets, cells, table rows and
// a sub-model) read from the collection's recorded body by a reader of its own, which starts where
// the collection element stood, or where the item before it ended.
#pragma once

#include "Orvik/Graphics/GraphicResourcesManager.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/ModelCollection.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"
#include "Orvik/SkinEngine/UISkinData.h"
#include "Orvik/System/ThreadInvoker.h"

#include <memory>
#include <vector>

namespace Orvik::SkinEngine {

// A skin data of its own, on the parent model's timer provider and thread invoker and without a
// log, whose gestures count as captures of the parent skin.
class CSkinUICollectionItem : public virtual ISkinCollectionItem {
public:
    // None is owned. The invoker runs on the skin window's thread; null deletes at once. The cell
    // is the one the item's cells go into (may be null).
    CSkinUICollectionItem(ISkinUI* parentSkinData, System::IThreadInvoker* windowInvoker,
                          Layout::IGroupLayoutCell* collectionCell);
    // Disconnect, then the skin data is taken apart at once but for its widgets, which leave the
    // widget tree and are deleted once the running handler (maybe one of theirs) has returned.
    ~CSkinUICollectionItem() override;
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;

    // Leaves the parent's captures, takes the item's objects out of the parent model and
    // disconnects the skin data; once only. The collection's cell is switched off first when it is
    // still on: then the whole skin is going, and each item leaving would lay it out again.
    void Disconnect() override;
    CGUISkinData& GetSkinData() { return *m_skinData; }
    // The elements replayed to build it, held from the parent model's budget until it goes.
    long GetReplayedElements() const { return m_replayedElements; }
    void SetReplayedElements(long count) { m_replayedElements = count; }

private:
    ISkinUI* m_parentSkinData;                  // not owned
    System::IThreadInvoker* m_windowInvoker;    // not owned; may be null
    Layout::IGroupLayoutCell* m_collectionCell; // not owned; may be null
    std::unique_ptr<CGUISkinData> m_skinData;
    bool m_disconnected = false;
    long m_replayedElements = 0;
};

// Builds item i by replaying the body into a fresh parser and UI reader over a new item, starting
// from saved state i (state 0: the reader's state where the collection element ended) and saving
// the state it ends in as state i + 1. The layout of the collection's cell is off while items
// change. An item whose read logged an error shows its own parsing report.
class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory, public virtual ISkinWidgetOpenListUser {
public:
    // The body is owned from now on; the state and the parser state are copied at once. The
    // parent skin data, the resources and the invoker are not owned.
    CSkinUICollectionItemFactory(ISkinUI* parentSkinData, IParsedTemplate* body,
                                 Graphics::CGraphicResourcesManager* graphicResources,
                                 const CSkinUIElementsHandler::CHandlerState& state,
                                 const Serialization::ISerialize& parserState, System::IThreadInvoker* windowInvoker);
    // Takes itself off the open list it still has.
    ~CSkinUICollectionItemFactory() override;
    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    // Switches the collection cell's layout off (remembering it) and grows the states and slots.
    void BeginUpdate(int change) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& parameters) override;
    // The item's widgets leave the open list first, then the item goes.
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    // Restores the cell's layout (laid out once again) and shrinks the states and slots.
    void EndUpdate(int change) override;
    // What the parent model's budget has left.
    int GetItemCapacity() const override;

    // The list the items of the load under way queue their windows in; null once that load has
    // ended: items then open their windows themselves.
    void SetOpenList(ISkinWidgetOpenList* openList) override { m_openList = openList; }
    const CSkinUIElementsHandler::CHandlerState& GetSavedState(int index) const {
        return m_states[static_cast<std::size_t>(index)];
    }

private:
    ISkinModel& ParentModel() const { return *m_parentSkinData->GetModel(); }

    ISkinUI* m_parentSkinData; // not owned
    std::unique_ptr<IParsedTemplate> m_body;
    Graphics::CGraphicResourcesManager* m_graphicResources; // not owned
    Serialization::CMemDataObject m_parserState;
    bool m_layoutEnabled = true;
    ISkinWidgetOpenList* m_openList = nullptr;                   // not owned
    System::IThreadInvoker* m_windowInvoker;                     // not owned
    std::vector<CSkinUIElementsHandler::CHandlerState> m_states; // one more than the items
    std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
};

} // namespace Orvik::SkinEngine
