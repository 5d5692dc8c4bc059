// The UI items of collections: reading an item from the recorded body where the previous one
// ended, and taking it apart again without deleting a widget whose handler may be running.
#include "Orvik/SkinEngine/UICollectionItems.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelCollectionItems.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinParsingReport.h"

#include <utility>

namespace Orvik::SkinEngine {

namespace {

// Deletes what is left of an item's skin data (its widgets and its emptied model) when run or when
// deleted unrun: an invoker that cannot post deletes it at once, one that goes discards it.
class CDeferredSkinDataDeletion final : public Core::ICommand {
public:
    explicit CDeferredSkinDataDeletion(std::unique_ptr<CGUISkinData> skinData) : m_skinData(std::move(skinData)) {}
    void Execute() override { m_skinData.reset(); }

private:
    std::unique_ptr<CGUISkinData> m_skinData;
};

} // namespace

// ---- Item

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI* parentSkinData, System::IThreadInvoker* windowInvoker,
                                             Layout::IGroupLayoutCell* collectionCell)
    : m_parentSkinData(parentSkinData), m_windowInvoker(windowInvoker), m_collectionCell(collectionCell),
      m_skinData(std::make_unique<CGUISkinData>(parentSkinData->GetModel()->GetTimerProvider(),
                                                parentSkinData->GetModel()->GetThreadInvoker(), nullptr)) {
    m_parentSkinData->AddCaptureObject(m_skinData.get());
}

CSkinUICollectionItem::~CSkinUICollectionItem() {
    Disconnect();
    // A gesture on one of the item's widgets may be what removes the item (a button stepping its
    // own collection's count down): the toolkit goes on reading that widget after the handler. So
    // everything else goes now, the widgets only leave the tree, and they are deleted from the
    // window's thread once the handler has returned.
    m_skinData->ClearAllButWidgets();
    for (GUI::IWidget* widget : m_skinData->GetNativeWidgets())
        widget->Show(false);
    if (m_windowInvoker != nullptr)
        m_windowInvoker->InvokeAsync(new CDeferredSkinDataDeletion(std::move(m_skinData)), true);
}

void CSkinUICollectionItem::Disconnect() {
    if (m_disconnected)
        return;
    m_disconnected = true;
    // A collection that removes items switched its cell off for the update. A cell still on means
    // the model holding the collection is closing: the skin goes, the cell is not laid out again.
    if (m_collectionCell != nullptr && m_collectionCell->IsLayoutEnabled())
        m_collectionCell->SetLayoutEnabled(false);
    m_parentSkinData->RemoveCaptureObject(m_skinData.get());
    RemoveModelObjects(*m_parentSkinData->GetModel(), *m_skinData->GetModel());
    m_skinData->Disconnect();
}

// ---- Factory

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI* parentSkinData, IParsedTemplate* body,
                                                           Graphics::CGraphicResourcesManager* graphicResources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           const Serialization::ISerialize& parserState,
                                                           System::IThreadInvoker* windowInvoker)
    : m_parentSkinData(parentSkinData), m_body(body), m_graphicResources(graphicResources),
      m_windowInvoker(windowInvoker) {
    parserState.Serialize(m_parserState);
    m_states.push_back(state);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
    // Items left (a collection destroys its own first) go newest first, their windows off the list.
    for (int i = GetCount() - 1; i >= 0; --i)
        DestroyItem(i);
    if (m_openList != nullptr)
        m_openList->RemoveListUser(this);
}

void CSkinUICollectionItemFactory::BeginUpdate(int change) {
    if (Layout::IGroupLayoutCell* cell = m_states.front().parentCell; cell != nullptr) {
        m_layoutEnabled = cell->IsLayoutEnabled();
        cell->SetLayoutEnabled(false);
    }
    if (change > 0) {
        m_states.resize(m_states.size() + static_cast<std::size_t>(change));
        m_items.resize(m_items.size() + static_cast<std::size_t>(change));
    }
}

void CSkinUICollectionItemFactory::EndUpdate(int change) {
    if (Layout::IGroupLayoutCell* cell = m_states.front().parentCell; cell != nullptr)
        cell->SetLayoutEnabled(m_layoutEnabled);
    if (change < 0) {
        const auto shrink = static_cast<std::size_t>(-static_cast<long>(change));
        // The first state (where the collection stood) always stays.
        m_states.resize(m_states.size() - std::min(m_states.size() - 1, shrink));
        m_items.resize(m_items.size() - std::min(m_items.size(), shrink));
    }
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CSkinUICollectionItemFactory::GetItemCapacity() const { return GetCollectionItemCapacity(ParentModel()); }

void CSkinUICollectionItemFactory::DestroyItem(int index) {
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<CSkinUICollectionItem>& slot = m_items[static_cast<std::size_t>(index)];
    if (slot == nullptr)
        return;
    if (m_openList != nullptr)
        for (GUI::IWidget* widget : slot->GetSkinData().GetNativeWidgets())
            m_openList->RemoveWidget(dynamic_cast<GUI::IChildCreate*>(widget));
    ReleaseCollectionItem(ParentModel(), slot->GetReplayedElements());
    slot.reset();
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& parameters) {
    if (index < 0 || index >= GetCount())
        return;
    auto item = std::make_unique<CSkinUICollectionItem>(m_parentSkinData, m_windowInvoker, m_states.front().parentCell);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_parserState);
    {
        CSkinUIElementsHandler reader(&log, &parser, &item->GetSkinData(), m_graphicResources, m_parentSkinData);
        reader.SetWindowInvoker(m_windowInvoker);
        // While the outer load runs, the item's windows open with the outer skin's, in order.
        if (m_openList != nullptr)
            reader.SetOpenList(m_openList);
        reader.SetRootState(m_states[static_cast<std::size_t>(index)]);
        reader.DisableFinalLayout();
        reader.BeginItemModel(Containers::CNamedAttributes());
        item->SetReplayedElements(ReplayCollectionItem(ParentModel(), parser, *m_body, parameters));
        reader.FinishSkin();
        // The next item goes on where this one ended.
        if (static_cast<std::size_t>(index) + 1 < m_states.size())
            m_states[static_cast<std::size_t>(index) + 1] = reader.GetRootState();
    }
    if (log.CountMessages(Core::IMessageLog::kError) > 0)
        ShowSkinParsingReport(log, nullptr, true, true);
    m_items[static_cast<std::size_t>(index)] = std::move(item);
}

} // namespace Orvik::SkinEngine
