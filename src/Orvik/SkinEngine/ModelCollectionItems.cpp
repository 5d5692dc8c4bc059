// The model items of collections: reading an item's sub-model from the recorded body, and taking
// its objects out of the collection's model before they die.
#include "Orvik/SkinEngine/ModelCollectionItems.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"

namespace Orvik::SkinEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel* parentModel)
    : m_parentModel(parentModel), m_model(parentModel->GetTimerProvider(), parentModel->GetThreadInvoker(), nullptr) {}

CSkinModelCollectionItem::~CSkinModelCollectionItem() { Disconnect(); }

void CSkinModelCollectionItem::Disconnect() {
    if (m_disconnected)
        return;
    m_disconnected = true;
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
    if (change > 0)
        m_items.resize(m_items.size() + static_cast<std::size_t>(change));
}

void CSkinModelCollectionItemFactory::EndUpdate(int change) {
    if (change < 0)
        m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<std::size_t>(-change)));
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CSkinModelCollectionItemFactory::GetItemCapacity() const {
    const SSkinCollectionBudget& budget = m_parentModel->GetCollectionBudget();
    const SReadBudgets limits = GetReadBudgets();
    return budget.elements >= limits.modelReplayedElements ? 0 : std::max(0, limits.modelItems - budget.items);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<CSkinModelCollectionItem>& slot = m_items[static_cast<std::size_t>(index)];
    if (slot == nullptr)
        return;
    SSkinCollectionBudget& budget = m_parentModel->GetCollectionBudget();
    --budget.items;
    budget.elements -= slot->GetReplayedElements();
    slot.reset();
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& parameters) {
    if (index < 0 || index >= GetCount())
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(m_parentModel);
    SSkinCollectionBudget& budget = m_parentModel->GetCollectionBudget();
    ++budget.items; // held while the item is built, so nested collections see it
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_parserState);
    // The replay stops where the model's element budget ends; the item keeps what it built.
    parser.LimitDispatchedElements(GetReadBudgets().modelReplayedElements - budget.elements);
    {
        CSkinModelFactory factory(&log, &parser, &item->GetModel(), m_parentModel);
        const Containers::CNamedAttributes noAttributes;
        factory.OnModel(noAttributes);
        parser.ReplayWithParameters(*m_body, parameters);
        item->SetReplayedElements(parser.GetDispatchedElements());
        budget.elements += item->GetReplayedElements();
        factory.OnModelEnd();
    }
    m_items[static_cast<std::size_t>(index)] = std::move(item);
}

} // namespace Orvik::SkinEngine
