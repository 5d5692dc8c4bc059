// The layout cells that tie a widget to the layout tree: each is the widget's box in its parent
// group and, at once, the group that lays out the cells placed inside the widget. Arranging a cell
// shows or hides its widget, moves and sizes it, then places the inner cells in the widget's own
// coordinates. Neither cell owns its widget.
#pragma once

#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/Layout/GroupLayoutCell.h"

namespace Orvik::GUI {

// The widget-visible flag and the fixed size measured once that both widget cells keep.
class CWidgetCellState {
public:
    explicit CWidgetCellState(bool widgetVisible) : widgetVisible(widgetVisible) {}

    // The widget is shown only with the flag set and the cell visible in the hierarchy.
    bool ShowsWidget(const Layout::ILayoutCell& cell) const { return widgetVisible && cell.IsVisibleInHierarchy(); }

    bool fixedSizeKnown = false; // only ever goes from false to true
    bool widgetVisible;
};

// Places one light widget; the cells inside it are placed in the widget's coordinates.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
    // The widget's content size as the fixed size, auto width and height off.
    CLightWidgetLayoutCell(ILightWidget* widget, int horizontalMargin, int verticalMargin, int spacing, int layoutType);

    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible() const { return m_state.widgetVisible; }

    // An equal size only marks the fixed size known; another is stored and laid out.
    void SetFixedSize(const Core::C2DSize& size) override;
    // The widget's content size is read once, at the first measuring, unless a size was given.
    void UpdateSize() override;
    void Arrange(const Core::C2DPoint& origin) override;

private:
    ILightWidget* m_widget; // not owned
    CWidgetCellState m_state;
};

// Places one native widget. An outer column of the widget's window size holds one content group at
// the client area's origin; the cells added to this cell go into that group, in the widget's
// client coordinates.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
    CWidgetLayoutCell(IWidget* widget, int horizontalMargin, int verticalMargin, int spacing, int layoutType);
    // Takes the content group out of the outer group before the group goes.
    ~CWidgetLayoutCell() override;

    // Deletes the cell when the content group owns it.
    virtual void RemoveContentCell(Layout::ILayoutCell* cell);
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible() const { return m_state.widgetVisible; }

    // These three act on the content group.
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                    bool owned) override;
    void SetAlignment(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) override;
    void ClearCells() override;

    // The light widget whose window the native widget opens in when the widget is placed inside a
    // light container (null: none): its position in that window is added to the cell's.
    void SetReferenceLightContainer(ILightWidget* container) { m_referenceLightContainer = container; }
    ILightWidget* GetReferenceLightContainer() const { return m_referenceLightContainer; }

    void SetFixedSize(const Core::C2DSize& size) override;
    // Where auto size is on, the content grows by the widget's frame around its client area.
    void UpdateSize() override;
    // The widget goes to the origin in its parent window's client coordinates.
    void Arrange(const Core::C2DPoint& origin) override;

private:
    IWidget* m_widget;                                 // not owned
    ILightWidget* m_referenceLightContainer = nullptr; // not owned
    Layout::CGroupLayoutCell m_content;
    CWidgetCellState m_state;
};

} // namespace Orvik::GUI
