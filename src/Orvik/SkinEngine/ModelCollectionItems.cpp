// The model items of collections: reading an item's sub-model from the recorded body, and taking
// its objects out of the collection's model before they die.
#include "Orvik/SkinEngine/ModelCollectionItems.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include <algorithm>

namespace Orvik::SkinEngine {

// Builds, holds and destroys the sub-models behind a collection's items, charging each one to the
// parent model's budget of items and elements. BeginUpdate opens empty slots, CreateItem replays
// the recorded body into a new sub-model and fills a slot, DestroyItem gives the charge back and
// empties the slot, and EndUpdate cuts the tail. An item's teardown takes its objects out of the
// parent before closing its own model.
int GetCollectionItemCapacity(ISkinModel& model) {
    const SSkinCollectionBudget& budget = model.GetCollectionBudget();
    const SReadBudgets limits = GetReadBudgets();
    // Once the elements are used up there is no room, however few items are held. The max keeps an
    // overdrawn count from going negative: a limit of 10 with 12 held gives 0.
    return budget.elements >= limits.modelReplayedElements ? 0 : std::max(0, limits.modelItems - budget.items);
}

long ReplayCollectionItem(ISkinModel& model, CSkinParser& parser, IParsedTemplate& body,
                          const Containers::IConstNamedAttributes& parameters) {
    SSkinCollectionBudget& budget = model.GetCollectionBudget();
    ++budget.items; // held while the item is built, so nested collections see it
    // The replay stops where the model's element budget ends; the item keeps what it built.
    parser.LimitDispatchedElements(GetReadBudgets().modelReplayedElements - budget.elements);
    parser.ReplayWithParameters(body, parameters);
    const long replayed = parser.GetDispatchedElements();
    budget.elements += replayed;
    return replayed;
}

// Undoes one ReplayCollectionItem, so it must get the count which that call returned, or the
// element budget drifts.
void ReleaseCollectionItem(ISkinModel& model, long replayedElements) {
    SSkinCollectionBudget& budget = model.GetCollectionBudget();
    --budget.items;
    budget.elements -= replayedElements;
}

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel* parentModel)
    : m_parentModel(parentModel), m_model(parentModel->GetTimerProvider(), parentModel->GetThreadInvoker(), nullptr) {}

CSkinModelCollectionItem::~CSkinModelCollectionItem() { Disconnect(); }

void CSkinModelCollectionItem::Disconnect() {
    if (m_disconnected)
        return;
    m_disconnected = true;
    // Must come before Close: the removal walks the item model's own objects and compares their
    // addresses with the parent's entries.
    RemoveModelObjects(*m_parentModel, m_model);
    m_model.Close();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel* parentModel, IParsedTemplate* body,
                                                                 const Serialization::ISerialize& parserState)
    : m_parentModel(parentModel), m_body(body) {
    parserState.Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
    // Items left (a collection destroys its own first) go newest first.
    while (!m_items.empty())
        m_items.pop_back();
}

void CSkinModelCollectionItemFactory::BeginUpdate(int change) {
    // New slots hold null until CreateItem fills them, so GetItem can return null for an index
    // within range.
    if (change > 0)
        m_items.resize(m_items.size() + static_cast<std::size_t>(change));
}

void CSkinModelCollectionItemFactory::EndUpdate(int change) {
    // The min stops the unsigned subtraction from wrapping: 3 slots with a change of -5 leave 0.
    if (change < 0)
        m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<std::size_t>(-change)));
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CSkinModelCollectionItemFactory::GetItemCapacity() const { return GetCollectionItemCapacity(*m_parentModel); }

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<CSkinModelCollectionItem>& slot = m_items[static_cast<std::size_t>(index)];
    if (slot == nullptr)
        return;
    // Released before the reset, because the count is stored in the item itself.
    ReleaseCollectionItem(*m_parentModel, slot->GetReplayedElements());
    slot.reset();
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& parameters) {
    if (index < 0 || index >= GetCount())
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(m_parentModel);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_parserState);
    {
        // The inner block ends the reader while its parser and the item's model still exist, and
        // before the item is stored.
        CSkinModelFactory factory(&log, &parser, &item->GetModel(), m_parentModel);
        const Containers::CNamedAttributes noAttributes;
        // The replay is bracketed by hand with the start and end of a MODEL that has no
        // attributes.
        factory.OnModel(noAttributes);
        item->SetReplayedElements(ReplayCollectionItem(*m_parentModel, parser, *m_body, parameters));
        factory.OnModelEnd();
    }
    m_items[static_cast<std::size_t>(index)] = std::move(item);
}

} // namespace Orvik::SkinEngine
