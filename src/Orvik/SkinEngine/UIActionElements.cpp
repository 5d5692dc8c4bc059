// IMAGE_ACTION_BUTTON, INVISIBLE_ACTION_BUTTON: the buttons of a skin that run an action of its
// model, one drawn from its state pictures, the other an area laid over pictures drawn by other
// elements. Both start on the model's placeholder action and take the mouse unless the skin says
// otherwise.
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

bool CSkinUIElementsHandler::OnImageActionButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* button = new DataModel::GUIWidgets::CGUIImageActionButton(*m_modelFactory.GetModel()->GetNotFoundAction());
    BindAction(&button->GetActionHolder(), attributes);
    DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics = button->GetImageGraphics();
    const bool imagesRead = ReadImageStates(graphics, attributes);
    const bool exposed = ExposePushedParam(&button->GetPushableState(), attributes);
    return ReadSystemWidgetAttributes(button, attributes, true, graphics.GetSize(), false, false, true) && imagesRead &&
           exposed;
}

bool CSkinUIElementsHandler::OnInvisibleActionButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* button =
        new DataModel::GUIWidgets::CGUIInvisibleActionButton(*m_modelFactory.GetModel()->GetNotFoundAction());
    BindAction(&button->GetActionHolder(), attributes);
    return PlaceSkinSizedWidget(button, attributes);
}

} // namespace Orvik::SkinEngine
