// Test helpers of the widget elements of the skin UI reader: a reader whose root state has a light
// parent, so that each element's widget stays window-less and can be found as the parent's last
// child, next to the cell the element made.
#pragma once

#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include <memory>
#include <string>

namespace OrvikTest {

class CUIWidgetElementFixture : public CUIReaderFixture {
public:
    CUIWidgetElementFixture() { reader->GetWritableRootState().lightParent = &lightRoot; }
    ~CUIWidgetElementFixture() {
        // The skin's widgets leave the light root before it goes.
        reader.reset();
        data.Clear();
    }

    // Both passes over the skin, as a skin window reads it (the model keeps the objects the skin
    // refers to), after the previous skin is taken apart.
    bool Load(const std::string& body) {
        data.Clear();
        return PreParseSkin(body) && ParseSkin(body);
    }
    // The widget of the element read last, as its class; null when it is of another one.
    template <class Widget> Widget* Last() {
        const std::unique_ptr<Orvik::Containers::I2WaysIterator<Orvik::GUI::ILightWidget>> children(
            lightRoot.CreateChildrenIterator());
        children->Last();
        return children->IsDone() ? nullptr : dynamic_cast<Widget*>(children->GetCurrent());
    }
    // The first widget of that class among the skin's top widgets; null when there is none.
    template <class Widget> Widget* First() {
        const std::unique_ptr<Orvik::Containers::I2WaysIterator<Orvik::GUI::ILightWidget>> children(
            lightRoot.CreateChildrenIterator());
        for (children->First(); !children->IsDone(); children->Next())
            if (auto* widget = dynamic_cast<Widget*>(children->GetCurrent()))
                return widget;
        return nullptr;
    }
    // The cell of the element read last.
    Orvik::GUI::CLightWidgetLayoutCell* LastCell() {
        return dynamic_cast<Orvik::GUI::CLightWidgetLayoutCell*>(rootCell.GetInsertPosition());
    }
    // The value of a param of the skin's model, -1 when there is none.
    float ParamValue(const char* id) {
        Orvik::SkinEngine::IConstParam* param = Model().GetObjects()->FindReadOnlyParam(id);
        return param != nullptr ? param->GetValue() : -1.0f;
    }

    Orvik::GUI::LightWidgets::CTextLightWidget lightRoot{true};
};

} // namespace OrvikTest
