// IMAGE_PARAM_KNOB, IMAGE_PARAM_METER, IMAGE_PARAM_BUTTON, INVISIBLE_PARAM_BUTTON,
// IMAGE_PARAM_TOGGLE_SWITCH, INVISIBLE_PARAM_TOGGLE_SWITCH, IMAGE_PARAM_MENU_BUTTON,
// INVISIBLE_PARAM_MENU_BUTTON: the window-less controls of one model param, built on the skin
// model's placeholder param and connected to the named one by a deferred binding. The film-strip
// widgets draw their frames from strip images in catalogs that this file also loads.
#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamToggleSwitch.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>

namespace Orvik::SkinEngine {

namespace {

using DataModel::GUIWidgets::CGUIImageParamMeterGraphics;
using DataModel::GUIWidgets::CParamKnobGraphics;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;
namespace InactiveWidget = DataModel::GUIWidgets::InactiveWidget;

// Frames of a film strip when the skin gives no "images_count" (or no number): the two ends.
constexpr int kDefaultParamControlFrames = 2;
// The "pixel_range" that keeps the widget's own drag distance.
constexpr int kParamControlKeepsPixelRange = -1;

// A film-strip state picture: its attribute suffix (none for the plain "image") and its catalog
// entry, in the order read.
struct SParamControlStrip {
    const char* suffix;
    int index;
};
constexpr SParamControlStrip kPushableStrips[] = {
    {nullptr, PushableWidget::kStateNormal},   {"_disabled", PushableWidget::kStateDisabled},
    {"_hover", PushableWidget::kStateHover},   {"_focus", PushableWidget::kStateFocus},
    {"_pushed", PushableWidget::kStatePushed},
};
constexpr SParamControlStrip kMeterStrips[] = {
    {nullptr, InactiveWidget::kStateEnabled},
    {"_disabled", InactiveWidget::kStateDisabled},
};

// The strip pictures into the graphics' catalog (a missing one leaves its entry empty), then one
// frame's size from them. The frames count and the strip's direction must be set before.
template <class Graphics, std::size_t Count>
void LoadParamControlStrips(CSkinUIElementsHandler& reader, Graphics& graphics,
                            const Containers::IConstNamedAttributes& attributes,
                            const SParamControlStrip (&strips)[Count]) {
    for (const SParamControlStrip& strip : strips) {
        NameParts parts{"image"};
        if (strip.suffix != nullptr)
            parts.push_back(strip.suffix);
        reader.LoadCatalogImage(graphics, attributes, parts, strip.index);
    }
    graphics.UpdateSize();
}

// "images_count" and "image_orientation" of a film strip. A count below 1 is no frame count: the
// graphics then show the whole picture as one frame and leave the param's positions alone.
template <class Graphics>
void ReadFilmStripLayout(Graphics& graphics, const Containers::IConstNamedAttributes& attributes) {
    graphics.SetFramesCount(GetIntAttribute(attributes, "images_count", kDefaultParamControlFrames));
    graphics.SetHorizontalStrip(IsAttributeEqual(attributes, "image_orientation", "horizontal"));
}

// The end of every control with pictures: its "<id>.pushed" and its placement in the size of its
// pictures (one frame of a film strip), mouse sensitive unless the skin says otherwise.
template <class Widget>
bool PlacePicturedParamControl(CSkinUIElementsHandler& reader, Widget* widget, const Core::C2DSize& size,
                               const Containers::IConstNamedAttributes& attributes) {
    const bool pushedExposed = reader.ExposePushedParam(&widget->GetPushableState(), attributes);
    return reader.ReadSystemWidgetAttributes(widget, attributes, true, size, false, false, true) && pushedExposed;
}

// What both switches read before their pictures or size: the control's attributes (a positions
// count replaces the switch's two), then the binding.
template <class Switch>
bool ReadParamSwitchControl(CSkinUIElementsHandler& reader, Switch& toggle,
                            const Containers::IConstNamedAttributes& attributes) {
    const bool controlRead = reader.ReadParamControlAttributes(toggle.GetParamControl(), attributes);
    reader.BindParam(&toggle.GetParamControl(), attributes);
    return controlRead;
}

// What both menu buttons read before their pictures or size: the control's attributes (its
// positions are the menu's items), the value format of the items' texts, then the binding.
template <class Menu>
bool ReadParamMenuControl(CSkinUIElementsHandler& reader, Menu& menu,
                          const Containers::IConstNamedAttributes& attributes) {
    const bool controlRead = reader.ReadParamControlAttributes(menu.GetParamControl(), attributes);
    ReadValueFormatAttributes(menu.GetDropDownAction().GetValueText().GetFormatter(), attributes,
                              reader.GetParser()->GetCurrentFile(), reader.GetMessageLog());
    reader.BindParam(&menu.GetParamControl(), attributes);
    return controlRead;
}

// Only exactly "false" stops a param button at its last position.
bool ReadParamButtonLoop(const Containers::IConstNamedAttributes& attributes) {
    return !IsAttributeEqual(attributes, "loop", "false");
}

} // namespace

bool CSkinUIElementsHandler::LoadCatalogImage(CParamKnobGraphics& graphics, const Attributes& attributes,
                                              const NameParts& parts, int index) {
    using Strip = DataModel::GUIWidgets::TParamFilmStripGraphics<PushableWidget::EStateValue>;
    return LoadCatalogImage<Strip>(graphics, &Strip::SetAlphaImage, &Strip::SetImage, attributes, parts, index);
}

bool CSkinUIElementsHandler::LoadCatalogImage(CGUIImageParamMeterGraphics& graphics, const Attributes& attributes,
                                              const NameParts& parts, int index) {
    using Strip = DataModel::GUIWidgets::TParamFilmStripGraphics<InactiveWidget::EStateValue>;
    return LoadCatalogImage<Strip>(graphics, &Strip::SetAlphaImage, &Strip::SetImage, attributes, parts, index);
}

bool CSkinUIElementsHandler::OnImageParamKnob(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* knob = new DataModel::GUIWidgets::CGUIImageParamKnob(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindParam(&knob->GetParamControl(), attributes);
    CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    // The frames count quantises the param first; the element's own "positions_count", read with
    // the control's attributes, overrides it.
    ReadFilmStripLayout(graphics, attributes);
    const bool controlRead = ReadParamControlAttributes(knob->GetParamControl(), attributes);
    if (const int pixels = GetIntAttribute(attributes, "pixel_range", kParamControlKeepsPixelRange);
        pixels != kParamControlKeepsPixelRange)
        knob->SetPixelRange(pixels);
    knob->SetHorizontal(IsAttributeEqual(attributes, "orientation", "horizontal"));
    LoadParamControlStrips(*this, graphics, attributes, kPushableStrips);
    return PlacePicturedParamControl(*this, knob, graphics.GetSize(), attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnImageParamMeter(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* meter = new DataModel::GUIWidgets::CGUIImageParamMeter(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindConstParam(&meter->GetParamViewer(), attributes);
    CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
    ReadFilmStripLayout(graphics, attributes);
    const bool viewerRead = ReadParamViewerAttributes(meter->GetParamViewer(), attributes);
    LoadParamControlStrips(*this, graphics, attributes, kMeterStrips);
    // A meter lets clicks through to what lies under it unless the skin wants them caught.
    const bool placed = ReadSystemWidgetAttributes(meter, attributes, false, graphics.GetSize(), false, false, true);
    return viewerRead && placed;
}

bool CSkinUIElementsHandler::OnImageParamButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* button = new DataModel::GUIWidgets::CGUIImageParamButton(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindParam(&button->GetParamControl(), attributes);
    CParamKnobGraphics& graphics = button->GetKnobGraphics();
    ReadFilmStripLayout(graphics, attributes);
    button->SetLoop(ReadParamButtonLoop(attributes));
    const bool controlRead = ReadParamControlAttributes(button->GetParamControl(), attributes);
    LoadParamControlStrips(*this, graphics, attributes, kPushableStrips);
    return PlacePicturedParamControl(*this, button, graphics.GetSize(), attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnInvisibleParamButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* button = new DataModel::GUIWidgets::CGUIInvisibleParamButton(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindParam(&button->GetParamControl(), attributes);
    button->SetLoop(ReadParamButtonLoop(attributes));
    const bool controlRead = ReadParamControlAttributes(button->GetParamControl(), attributes);
    return PlaceSkinSizedWidget(button, attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnImageParamToggleSwitch(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* toggle =
        new DataModel::GUIWidgets::CGUIImageParamToggleSwitch(*m_modelFactory.GetModel()->GetNotFoundParam());
    const bool controlRead = ReadParamSwitchControl(*this, *toggle, attributes);
    ReadImageStates(toggle->GetImageGraphics(), attributes);
    return PlacePicturedParamControl(*this, toggle, toggle->GetImageGraphics().GetSize(), attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitch(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* toggle =
        new DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch(*m_modelFactory.GetModel()->GetNotFoundParam());
    const bool controlRead = ReadParamSwitchControl(*this, *toggle, attributes);
    return PlaceSkinSizedWidget(toggle, attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnImageParamMenuButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* menu = new DataModel::GUIWidgets::CGUIImageParamDropDownList(*m_modelFactory.GetModel()->GetNotFoundParam());
    const bool controlRead = ReadParamMenuControl(*this, *menu, attributes);
    ReadImageStates(menu->GetImageGraphics(), attributes);
    return PlacePicturedParamControl(*this, menu, menu->GetImageGraphics().GetSize(), attributes) && controlRead;
}

bool CSkinUIElementsHandler::OnInvisibleParamMenuButton(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* menu =
        new DataModel::GUIWidgets::CGUIInvisibleParamDropDownList(*m_modelFactory.GetModel()->GetNotFoundParam());
    const bool controlRead = ReadParamMenuControl(*this, *menu, attributes);
    return PlaceSkinSizedWidget(menu, attributes) && controlRead;
}

} // namespace Orvik::SkinEngine
