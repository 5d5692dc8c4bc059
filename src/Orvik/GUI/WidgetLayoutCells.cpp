// The layout cells of light and native widgets.
#include "Orvik/GUI/WidgetLayoutCells.h"

#include <cstdint>

namespace Orvik::GUI {

// --- CLightWidgetLayoutCell ----------------------------------------------------------------------

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int horizontalMargin, int verticalMargin,
                                               int spacing, int layoutType)
    : CGroupLayoutCell(widget->GetGraphics()->GetSize().width, widget->GetGraphics()->GetSize().height,
                       horizontalMargin, verticalMargin, spacing, static_cast<Layout::ELayoutType>(layoutType)),
      m_widget(widget), m_state(widget->IsShown()) {
    // With auto size off the box keeps the size read from the widget's graphics, however much room
    // the inner cells need.
    SetAutoSize(false);
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible) {
    // The flag is stored first because ShowsWidget reads it. Asking for visible inside a hidden
    // group therefore leaves the widget hidden, and a later Arrange shows it once the cell is
    // visible in the hierarchy.
    m_state.widgetVisible = visible;
    m_widget->Show(m_state.ShowsWidget(*this));
}

void CLightWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size) {
    // Known before the layout runs, so that the measuring it starts does not read the widget again.
    m_state.fixedSizeKnown = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CLightWidgetLayoutCell::UpdateSize() {
    // SetFixedSize sets the flag, so the graphics size is read here at most once, and a size given
    // earlier by a caller wins for good.
    if (!m_state.fixedSizeKnown)
        SetFixedSize(m_widget->GetGraphics()->GetSize());
    CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Arrange(const Core::C2DPoint& origin) {
    // Decided again on each arranging, since a parent group can be shown or hidden without
    // SetWidgetVisible being called on this cell.
    m_widget->Show(m_state.ShowsWidget(*this));
    m_widget->SetPosition(origin);
    m_widget->GetGraphics()->SetSize(GetSize());
    // The inner cells count from the widget's own corner, so the base starts at (0, 0) and not at
    // the widget's place in its parent.
    CGroupLayoutCell::Arrange({0, 0});
    // Comes after the base call, which was given (0, 0), so that the origin kept is the cell's
    // place in its parent group.
    StoreOrigin(origin);
}

// --- CWidgetLayoutCell ---------------------------------------------------------------------------

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int horizontalMargin, int verticalMargin, int spacing,
                                     int layoutType)
    : CGroupLayoutCell(widget->GetSize().width, widget->GetSize().height, 0, 0, 0, Layout::kVertical), m_widget(widget),
      m_content(0, 0, horizontalMargin, verticalMargin, spacing, static_cast<Layout::ELayoutType>(layoutType)),
      m_state(widget->IsShown()) {
    SetAutoSize(false);
    const Core::C2DRectangle client = widget->GetClientRectangle();
    Layout::CLayoutOptions options;
    // The content group sits where the client area begins: with a client rectangle starting at (4,
    // 23), it is placed 4 right of and 23 below the window's corner.
    options.SetHorizontalPosition(client.x);
    options.SetVerticalPosition(client.y);
    // The base is named because this class's own AddCell forwards to m_content and would add the
    // group to itself. It is passed as not owned, since it is a member and must not be deleted by
    // the outer group.
    CGroupLayoutCell::AddCell(&m_content, options, false);
}

CWidgetLayoutCell::~CWidgetLayoutCell() {
    // With the layout off, taking the member out lays nothing out while this cell is half gone.
    CGroupLayoutCell::SetLayoutEnabled(false);
    // Members are destroyed before the base class, so without this the outer group would still
    // hold a pointer to a dead m_content in its own destructor.
    CGroupLayoutCell::RemoveCell(&m_content, false);
}

void CWidgetLayoutCell::RemoveContentCell(Layout::ILayoutCell* cell) { m_content.RemoveCell(cell, true); }

void CWidgetLayoutCell::SetWidgetVisible(bool visible) {
    m_state.widgetVisible = visible;
    m_widget->Show(m_state.ShowsWidget(*this));
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                                   bool owned) {
    return m_content.AddCell(cell, options, owned);
}

void CWidgetLayoutCell::SetAlignment(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) {
    m_content.SetAlignment(horizontal, vertical);
}

// Empties only the content group; m_content itself stays in the outer group, ready for new cells.
void CWidgetLayoutCell::ClearCells() { m_content.ClearCells(); }

void CWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size) {
    m_state.fixedSizeKnown = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CWidgetLayoutCell::UpdateSize() {
    if (!m_state.fixedSizeKnown)
        SetFixedSize(m_widget->GetSize());
    // The size of a clean cell already includes the frame, so going on without a fresh measuring
    // would add the frame a second time.
    if (!IsDirty())
        return;
    CGroupLayoutCell::UpdateSize();
    const Core::C2DSize measured = GetSize();
    const Core::C2DRectangle client = m_widget->GetClientRectangle();
    const Core::C2DSize window = m_widget->GetSize();
    // What remains right of the client area; the left offset is not counted, as the content group
    // already sits at client.x. A window 200 wide with a client area at 4 and 192 wide gives 200 -
    // 4 - 192 = 4, so a measured auto width of 104 becomes 108.
    const std::int64_t frameWidth = std::int64_t{window.width} - client.x - client.width;
    const std::int64_t frameHeight = std::int64_t{window.height} - client.y - client.height;
    // An axis without auto size keeps the measured value, because a fixed size is the whole
    // window's and has the frame in it.
    SetSize({IsAutoWidth() ? Core::ClampToInt(measured.width + frameWidth) : measured.width,
             IsAutoHeight() ? Core::ClampToInt(measured.height + frameHeight) : measured.height});
    ClearDirty(); // measured: the frame is part of the size, not a change to measure again
}

void CWidgetLayoutCell::Arrange(const Core::C2DPoint& origin) {
    m_widget->Show(m_state.ShowsWidget(*this));
    // Summed in 64 bits and clamped only at the end, so that no intermediate step can overflow an
    // int.
    std::int64_t x = origin.x;
    std::int64_t y = origin.y;
    // The cell's origin is in the light container's coordinates; the window's are wanted.
    if (m_referenceLightContainer != nullptr) {
        const Core::C2DPoint position = m_referenceLightContainer->GetPositionInWindow();
        x += position.x;
        y += position.y;
    }
    // A child window is placed from its parent's client corner, so the client offset comes off. An
    // origin x of 30, a container at 10 and a parent client x of 4 give 30 + 10 - 4 = 36.
    if (IWidget* parent = m_widget->GetParent(); parent != nullptr) {
        const Core::C2DRectangle parentClient = parent->GetClientRectangle();
        x -= parentClient.x;
        y -= parentClient.y;
    }
    m_widget->SetPosition({Core::ClampToInt(x), Core::ClampToInt(y)});
    m_widget->SetSize(GetSize());
    // Read after the window has its new size, so the content group gets the client area that
    // results from it; the base call below then lays out the cells in that area.
    m_content.SetSize(m_widget->GetClientSize());
    CGroupLayoutCell::Arrange({0, 0});
    StoreOrigin(origin);
}

} // namespace Orvik::GUI
