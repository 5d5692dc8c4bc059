// The drawer of a native widget: it paints the widget's window into any draw surface by letting the
// window print itself, blended at the widget's opacity, and hit-tests through the window's own
// answer. Composition of child windows over their parents is built on it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Graphics/2DGraphics.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {
class IBitmap;
} // namespace Orvik::Graphics

namespace Orvik::GUI {

class IWidget;

class CWidgetDrawer : public virtual Graphics::I2DDrawer {
public:
    // Listens to the widget's opacity, which must outlive the drawer.
    explicit CWidgetDrawer(IWidget& widget);
    ~CWidgetDrawer() override;
    CWidgetDrawer(const CWidgetDrawer&) = delete;
    CWidgetDrawer& operator=(const CWidgetDrawer&) = delete;

    // Nothing for an invisible widget. At full opacity the window prints straight into the surface;
    // below it, into a cached 32-bit bitmap over black that is blended onto the surface. The clip is
    // the region's bounding box, else the widget's size.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // The point as WM_NCHITTEST takes it; false without a window and for HTNOWHERE, HTTRANSPARENT
    // and HTERROR.
    bool HitTest(const Core::C2DPoint& point) override;

    // The window prints its child windows too.
    void SetPrintChildren(bool printChildren) { m_printChildren = printChildren; }
    // The bitmap kept for translucent drawing; null while the widget has not been drawn translucent
    // since it was last fully opaque.
    const Graphics::IBitmap* GetCachedBitmap() const { return m_cachedBitmap; }

private:
    void OnOpacityChanged();
    void PrintTranslucent(Graphics::IDrawSurface& surface, const Core::C2DSize& size, LPARAM flags, int alpha);

    IWidget* m_widget; // not owned
    Graphics::IBitmap* m_cachedBitmap = nullptr;
    Core::ICommand* m_opacityListener;
    bool m_printChildren = false;
};

} // namespace Orvik::GUI
