// What every page of the settings dialog builds the same way: the scrolled content that hosts the
// labels on the window colour, the switch params over plain values and enabled states, and the
// "Use global ..." switch that disables a page's controls through a reversed link.
#pragma once

#include "Orvik/Core/Enable.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/Widgets/CheckBox.h"
#include "Orvik/GUI/Widgets/DropDownList.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"
#include "Orvik/Graphics/FontManager.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutOptions.h"

#include <memory>
#include <vector>

namespace Orvik::Audio::Plugin {

// The margins of every page's column.
inline constexpr int kSettingsPaneHorizontalMargin = 15;
inline constexpr int kSettingsPaneVerticalMargin = 5;
// The spacing of the cells of a page's table, and the scroll steps of the pages that scroll.
inline constexpr int kTableHorizontalSpacing = 10;
inline constexpr int kTableVerticalSpacing = 5;
inline constexpr int kHorizontalScrollStep = 5;
inline constexpr int kVerticalScrollStep = 20;

// The placements and cells of the pages' layouts: horizontal alignment 0 ("left"); a row without
// margins that takes its cells' size; the cell of a native control or of a label, without margins.
Layout::CLayoutOptions LeftPlacement();
Layout::CGroupLayoutCell* NewPaneRow(int spacing);
Layout::ILayoutCell* NewCellOf(GUI::IWidget& widget);
Layout::ILayoutCell* NewCellOf(GUI::ILightWidget& widget);

// A boolean description (type 0, 0 to 1, default 0).
DataModel::Objects::CParamInfo MakeSwitchInfo();

// A writable param over a plain value or a control's enabled state: no change event of the object
// is followed and no capture operation is called on it; a write through the param announces itself.
// The caller owns the wrapper; the object must outlive it.
DataModel::IPropertyParam* MakeBoolValueParam(Core::TValue<bool>& value,
                                              const DataModel::Objects::IConstParamInfo& info);
DataModel::IPropertyParam* MakeDoubleValueParam(Core::TValue<double>& value,
                                                const DataModel::Objects::IConstParamInfo& info);
DataModel::IPropertyParam* MakeEnableParam(Core::IEnable& target);
// A param of the page's own reached through a wrapper that hands its value and gestures on to it,
// with the param's description. The param's own change event is not followed: the wrapper announces
// every write made through it, also one that leaves the value as it was, so that a control bound to
// it sets a link's destinations again when the user picks the value it already shows.
DataModel::IPropertyParam* MakePassThroughParam(DataModel::Objects::CCaptureParam& param);

// A native control of a page's table in one of the table's fonts. The edit box and the list keep a
// copy; the check box takes the font's handle as it is, so the caller keeps the font while the box
// has its window.
void SetControlFont(GUI::Widgets::CTextEditBoxBase& box, const Graphics::IFont& font);
void SetControlFont(GUI::Widgets::CDropDownListWidgetBase& list, const Graphics::IFont& font);
void SetControlFont(GUI::Widgets::CCheckBoxBase& box, const Graphics::IFont& font);

// The scrolled content of a page: its root light widget fills with the system window colour and
// holds the labels. Labels added here are owned by the root unless the caller keeps them.
class CSettingsPaneContent : public GUI::CLightWidgetAdapter {
public:
    CSettingsPaneContent();

    // A label showing `text` with an automatic size and a transparent background, added to the root;
    // owned by the root when `owned`.
    void AddLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, bool owned);
    // Takes every label off the root (deleting the owned ones).
    void RemoveLabels();
    // Hides the window at once (when there is one), before a page takes its controls and labels
    // away: each one leaving a shown window would add its rectangle to the window's update region,
    // which costs in proportion to the region already there, so a long page would go in quadratic
    // time. A hidden window collects nothing; the window goes with the page or is made anew.
    void HideForRelease();
};

// The fonts of a page's table: a copy of a label's font 14 pixels high, the same in bold (700), and
// bold italic. Made while the page is built and dropped afterwards: the labels keep copies.
struct SSettingsPaneFonts {
    explicit SSettingsPaneFonts(const Graphics::IFont& labelFont);

    Graphics::CSharedFont normal;
    Graphics::CSharedFont bold;
    Graphics::CSharedFont boldItalic;
};

// The "Use global ..." switch of a page: a param over the value, source of a reversed link whose
// destinations are the enabled states of the page's controls. Without a value it binds nothing.
class CSettingsPaneEnables {
public:
    // Null: no switch, no link.
    explicit CSettingsPaneEnables(Core::TValue<bool>* useGlobal);
    ~CSettingsPaneEnables();
    CSettingsPaneEnables(const CSettingsPaneEnables&) = delete;
    CSettingsPaneEnables& operator=(const CSettingsPaneEnables&) = delete;

    // The switch's param (null without a value), for its check box.
    DataModel::IPropertyParam* GetUseGlobalParam() const { return m_useGlobal.get(); }
    // With a switch: the control's enabled state follows it at once (enabled exactly while the switch
    // is off). Without one: nothing.
    void Bind(Core::IEnable& control);
    // The link forgets its ends and the enable params go; the switch's param stays for a new build.
    void Release();

private:
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_link;
    std::unique_ptr<DataModel::IPropertyParam> m_useGlobal;
    std::vector<std::unique_ptr<DataModel::IPropertyParam>> m_enables;
};

} // namespace Orvik::Audio::Plugin
