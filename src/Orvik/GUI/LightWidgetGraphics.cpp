// The graphics of a light widget with its subtree: drawing in tree order, opacity through a 32-bit
// bitmap, the cached rendering and the hit test over the children.
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Orvik::GUI {

namespace {

// Drawing takes one of two paths. A widget that is opaque and not cached draws its content and
// children straight onto the surface, while a translucent or cached one renders that same tree
// into a bitmap and copies the bitmap over. Both paths use the recursion in DrawTree, which hands
// each shown child the update region in the child's own coordinates, so opacity and caching apply
// separately at every level. Repaint requests from the owner mark the bitmap stale and are then
// passed on to the listeners of this graphics. Size and transparency are those of the owner's
// content.
constexpr int kOpaqueAlpha = 255;

} // namespace

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner)
    : m_owner(&owner), m_repaintListener(this, &CRecursiveGraphics::OnRepaintRectangle) {
    owner.m_repaintRectangleEvent.AddListener(m_repaintListener);
}

// The owner must still be alive here, because its event is reached through m_owner. The listener
// is a member and has to be unregistered before it goes away.
CLightWidget::CRecursiveGraphics::~CRecursiveGraphics() {
    m_owner->m_repaintRectangleEvent.RemoveListener(&m_repaintListener);
    DeleteBitmap();
}

void CLightWidget::CRecursiveGraphics::DeleteBitmap() {
    delete m_cachedBitmap;
    m_cachedBitmap = nullptr;
}

void CLightWidget::CRecursiveGraphics::SetCached(bool cached) {
    if (cached == m_cached)
        return;
    m_cached = cached;
    if (!cached)
        DeleteBitmap();
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* updateRegion) {
    if (!m_owner->IsShown())
        return;
    // A cached widget works on its whole area even for a small update, since later draws reuse the
    // bitmap and need every part of it. The surface is still clipped to the update region's box.
    std::optional<Graphics::CSimple2DRegion> ownRegion;
    if (updateRegion == nullptr || m_cached)
        ownRegion.emplace(Core::C2DRectangle({}, GetSize()));
    const Graphics::ISimple2DRegion& workRegion = ownRegion ? *ownRegion : *updateRegion;
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.IntersectClipRectangle((updateRegion != nullptr ? updateRegion : &workRegion)->GetBoundingBox());
    // The opacity is stored as given, but skins and model links write it with any value: above 1
    // draws opaque, below 0 not at all, instead of blending with the alpha's low eight bits.
    const int alpha = std::clamp(
        Core::SaturatingTruncateToInt(static_cast<double>(m_owner->GetOpacity()) * 255.0 + 0.5), 0, kOpaqueAlpha);
    // An opacity of 0.5 gives 128 and takes the bitmap path; 1.0 gives 255 and draws directly
    // unless caching is on.
    if (!m_cached && alpha == kOpaqueAlpha)
        DrawTree(surface, workRegion);
    else
        DrawThroughBitmap(surface, updateRegion, workRegion, alpha);
}

void CLightWidget::CRecursiveGraphics::DrawThroughBitmap(Graphics::IDrawSurface& surface,
                                                         const Graphics::ISimple2DRegion* updateRegion,
                                                         const Graphics::ISimple2DRegion& workRegion, int alpha) {
    const Core::C2DSize size = GetSize();
    // A resize is noticed only here, by comparing sizes at the next draw.
    if (m_cachedBitmap != nullptr && m_cachedBitmap->GetSize() != size)
        DeleteBitmap();
    if (m_cachedBitmap == nullptr) {
        m_outOfDate = true;
        m_cachedBitmap = new Graphics::CDIBBitmap(size, 32);
    }
    const bool transparent = m_owner->IsTransparent();
    // Without caching the bitmap is only a buffer, rendered anew on each draw whatever the flag
    // says.
    if (m_outOfDate || !m_cached) {
        // The bitmap may hold an earlier rendering, which would show through wherever transparent
        // content leaves pixels untouched.
        if (transparent)
            m_cachedBitmap->Clear();
        const std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_cachedBitmap->CreateDrawSurface(&surface));
        if (bitmapSurface != nullptr) {
            DrawTree(*bitmapSurface, workRegion);
            // Reset only once a surface was obtained, so a failed attempt is repeated at the next
            // draw.
            m_outOfDate = false;
        }
    }
    Core::C2DRectangle area({}, size);
    if (updateRegion != nullptr)
        area = updateRegion->GetIntersectionBox(area);
    // Bitmap and widget share one coordinate system, so the same corner serves as source and
    // destination.
    const Core::C2DPoint corner(area.x, area.y);
    const Core::C2DSize copied(area.width, area.height);
    if (transparent)
        surface.DrawBitmap(*m_cachedBitmap, corner, corner, copied, alpha);
    else
        surface.DrawBitmap(*m_cachedBitmap, corner, corner, copied);
}

void CLightWidget::CRecursiveGraphics::DrawTree(Graphics::IDrawSurface& surface,
                                                const Graphics::ISimple2DRegion& region) {
    const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(m_owner->CreateChildrenIterator());
    m_owner->GetGraphics()->Draw(surface, &region);
    for (children->First(); !children->IsDone(); children->Next()) {
        ILightWidget* child = children->GetCurrent();
        if (!child->IsShown())
            continue;
        Core::C2DPoint position = child->GetPosition();
        // Each child gets its own copy, as the shift and cut must not affect its siblings. With a
        // region of 20 by 20 at the origin and a 30 by 20 child at (10, 5), the copy moves to
        // (-10, -5) and is cut to 10 by 15 at the child's origin.
        const std::unique_ptr<Graphics::ISimple2DRegion> childRegion(region.CreateCopy());
        Core::C2DPoint back = position;
        back.Negate();
        childRegion->Offset(back);
        childRegion->Intersect({{}, child->GetSize()});
        if (childRegion->IsEmpty())
            continue;
        surface.OffsetOrigin(position);
        child->GetRecursiveGraphics()->Draw(surface, childRegion.get());
        // Undoes the shift, since the next child's position is relative to this widget.
        surface.OffsetOrigin(back);
    }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point) {
    if (m_owner->GetGraphics()->HitTest(point))
        return true;
    const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(m_owner->CreateChildrenIterator());
    for (children->First(); !children->IsDone(); children->Next()) {
        ILightWidget* child = children->GetCurrent();
        // For a child at (10, 5), the point (12, 9) becomes (2, 4). The subtraction saturates so
        // that extreme coordinates cannot wrap round into a false hit.
        if (child->GetRecursiveGraphics()->HitTest(Core::SaturatingSubtract(point, child->GetPosition())))
            return true;
    }
    return false;
}

Core::C2DSize CLightWidget::CRecursiveGraphics::GetSize() const { return m_owner->GetConstGraphics()->GetSize(); }

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent() {
    return m_owner->GetGraphics()->GetSizeChangedEvent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DSize& size) { m_owner->GetGraphics()->SetSize(size); }

bool CLightWidget::CRecursiveGraphics::IsTransparent() { return m_owner->GetGraphics()->IsTransparent(); }

void CLightWidget::CRecursiveGraphics::OnRepaintRectangle(const Core::C2DRectangle& rectangle) {
    // Set before notifying, so a listener that draws at once gets a fresh rendering. The flag
    // covers the whole bitmap, however small the rectangle.
    m_outOfDate = true;
    m_redrawEvent.Notify(rectangle);
}

} // namespace Orvik::GUI
