// COLLECTION, FOREACH in the widget part of a skin: the model reader creates the collection and
// records the body; at the element's end the body goes, with the reader's state where the element
// stood, to a UI item factory that builds the collection's items there.
#include "Orvik/SkinEngine/ModelCollection.h"
#include "Orvik/SkinEngine/UICollectionItems.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <memory>

namespace Orvik::SkinEngine {

bool CSkinUIElementsHandler::OnCollectionEnd() { return EndCollectionElement(false); }
bool CSkinUIElementsHandler::OnForEachEnd() { return EndCollectionElement(true); }

bool CSkinUIElementsHandler::EndCollectionElement(bool forEach) {
    std::unique_ptr<IParsedTemplate> body(m_parser->EndContentRecording(nullptr));
    // Taken whatever was recorded: a refused element has none, and no later end may find one.
    CSkinCollectionBase* collection = m_modelFactory.TakePendingCollection(forEach);
    if (body == nullptr || collection == nullptr)
        return true;
    // Items of an item go to the enclosing skin, as the item itself does.
    ISkinUI* receiver = m_parentSkinData != nullptr ? m_parentSkinData : m_skinData;
    auto* factory = new CSkinUICollectionItemFactory(receiver, body.release(), m_graphicResources, CaptureState(),
                                                     m_parser->GetPublicState(), m_windowInvoker);
    // The list's owner (this reader, or the outer one while it loads) tells the factory when its
    // load ends; the factory takes itself off when its collection goes first.
    factory->SetOpenList(m_openList);
    m_openList->AddListUser(factory);
    collection->SetItemFactory(factory);
    return true;
}

} // namespace Orvik::SkinEngine
