// The picture shared by the image slider and the linear meter: a straight track drawn from a track
// picture and a selected picture split at a param's position, with a thumb picture centred on the
// position's point of the track, each picture chosen by the widget's state.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/ImageDrawers.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Orvik::DataModel::GUIWidgets {

// Where the two layers of a linear picture lie and how large the picture must be, from the sizes of
// the layers, their reference points, the margins and the value. A reference coordinate of -1 is the
// middle of its layer, (size - 1) / 2: the middle pixel of an odd size, the one before the middle of
// an even one. The margin before is the track's end of smaller coordinate in the sizes; in the
// vertical thumb placement the margin after lies at the top, where value 1 is. Everything is counted
// in 64 bits and limited to the int range, so that any size, margin or centre a skin gives is safe.
struct SLinearMeterGeometry {
    Core::C2DSize track;        // the track layer's size
    Core::C2DSize thumb;        // the thumb layer's size
    Core::C2DPoint trackCentre; // -1: the middle
    Core::C2DPoint thumbCentre; // -1: the middle
    int marginBefore = 0;
    int marginAfter = 0;
    bool horizontal = false;
    float value = 0.0f;

    // The size that holds the track and the thumb at both ends; along the track only the thumb's
    // parts beyond its centre that the margins do not take in lengthen it (nothing without a thumb).
    Core::C2DSize ComputeSize() const;
    // The thumb's parts beyond its centre that stick out of the track's ends, both together (0
    // without a thumb length along the track).
    int GetOverhang() const;
    // The track layer's top-left corner in the picture.
    Core::C2DPoint GetTrackOrigin() const;
    // The thumb's top-left corner in the picture for the value.
    Core::C2DPoint GetThumbPosition() const;
    // The position under a point of the picture: its share of the track between the margins (from
    // the left, or from the bottom), unlimited; 0 when that stretch has no length.
    float GetPositionAt(const Core::C2DPoint& point) const;
    // The track length between the margins: the pixels that sweep the whole range.
    int GetUsableLength() const;

private:
    // The reference points with -1 resolved.
    Core::C2DPoint ResolvedTrackCentre() const;
    Core::C2DPoint ResolvedThumbCentre() const;
};

// The track layer draws the track picture with the selected picture over the part from the track's
// start to the value's point (the reversed flag exchanges the two parts); the thumb layer draws the
// thumb picture. Each family holds ImageStateCount pictures, one per image state, which MapState
// derives from the widget's state value. The value and the reversed flag follow the viewer's, the
// pictures the state value's changes; every change repaints the whole picture.
//
// The owner sets the orientation, margins, centres and pictures, then calls FitToImages; a size set
// afterwards (a skin's or the layout's) gives the track the new length less the thumb's overhang.
// The viewer and the state value are not owned and outlive the picture. A derived class runs
// UpdateState and UpdateValue at the end of its constructor, once MapState is its own.
template <class ImageState, int ImageStateCount, class WidgetState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    static constexpr int kImageCount = ImageStateCount;

    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<WidgetState>& state)
        : m_viewer(&viewer), m_state(&state) {
        m_trackLayer.GetBackgroundCatalog().SetCount(ImageStateCount);
        m_trackLayer.GetFillCatalog().SetCount(ImageStateCount);
        m_thumbLayer.GetCatalog().SetCount(ImageStateCount);
        viewer.GetPositionChangedEvent().AddListener(m_valueCommand);
        viewer.GetReversedChangedEvent().AddListener(m_valueCommand);
        state.GetValueChangedEvent().AddListener(m_stateCommand);
        m_trackLayer.GetRedrawEvent().AddListener(m_layerRedraw);
        m_thumbLayer.GetRedrawEvent().AddListener(m_layerRedraw);
    }
    ~TGUISkinParamLinearMeterGraphics() override {
        m_thumbLayer.GetRedrawEvent().RemoveListener(&m_layerRedraw);
        m_trackLayer.GetRedrawEvent().RemoveListener(&m_layerRedraw);
        m_state->GetValueChangedEvent().RemoveListener(&m_stateCommand);
        m_viewer->GetReversedChangedEvent().RemoveListener(&m_valueCommand);
        m_viewer->GetPositionChangedEvent().RemoveListener(&m_valueCommand);
    }
    TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
    TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;

    // The image state of a widget state value.
    virtual ImageState MapState(WidgetState state) const = 0;

    // Each repaints on a change.
    void SetHorizontal(bool horizontal) { m_trackLayer.SetHorizontal(horizontal); }
    bool IsHorizontal() const { return m_trackLayer.IsHorizontal(); }
    void SetMarginBefore(int margin) { m_trackLayer.SetMarginBefore(margin); }
    void SetMarginAfter(int margin) { m_trackLayer.SetMarginAfter(margin); }
    int GetMarginBefore() const { return m_trackLayer.GetMarginBefore(); }
    int GetMarginAfter() const { return m_trackLayer.GetMarginAfter(); }
    void SetTrackCentre(const Core::C2DPoint& centre) { SetVisualProperty(m_trackCentre, centre); }
    void SetThumbCentre(const Core::C2DPoint& centre) { SetVisualProperty(m_thumbCentre, centre); }
    Core::C2DPoint GetTrackCentre() const { return m_trackCentre; }
    Core::C2DPoint GetThumbCentre() const { return m_thumbCentre; }

    // The three picture families, by image state. The track and selected families are the track
    // layer's own whatever its present reversed setting.
    Graphics::CDynamicImageCatalog& GetTrackCatalog() {
        return m_trackLayer.IsReversed() ? m_trackLayer.GetFillCatalog() : m_trackLayer.GetBackgroundCatalog();
    }
    Graphics::CDynamicImageCatalog& GetSelectedCatalog() {
        return m_trackLayer.IsReversed() ? m_trackLayer.GetBackgroundCatalog() : m_trackLayer.GetFillCatalog();
    }
    Graphics::CDynamicImageCatalog& GetThumbCatalog() { return m_thumbLayer.GetCatalog(); }

    CMultiBitmapLinearDrawer& GetTrackLayer() { return m_trackLayer; }
    const CMultiBitmapLinearDrawer& GetTrackLayer() const { return m_trackLayer; }
    Graphics::CMultiImageDrawer& GetThumbLayer() { return m_thumbLayer; }

    // Each layer takes the size of its largest pictures, the picture the size that holds both.
    void FitToImages() {
        m_trackLayer.UpdateSize();
        m_thumbLayer.UpdateSize();
        SetSize(ComputeSize());
    }
    Core::C2DSize ComputeSize() const { return GetGeometry().ComputeSize(); }
    // The layers' places and sizes as they are now.
    SLinearMeterGeometry GetGeometry() const {
        return {m_trackLayer.GetSize(),
                m_thumbLayer.GetSize(),
                m_trackCentre,
                m_thumbCentre,
                m_trackLayer.GetMarginBefore(),
                m_trackLayer.GetMarginAfter(),
                m_trackLayer.IsHorizontal(),
                m_trackLayer.GetValue()};
    }

    // The value and the reversed flag of the viewer into the track layer, then a repaint.
    void UpdateValue() {
        m_trackLayer.SetValue(m_viewer->GetPosition());
        m_trackLayer.SetReversed(m_viewer->IsReversed());
        Invalidate();
    }
    // The image state of the state value into both layers, then a repaint.
    void UpdateState() {
        const int index = static_cast<int>(MapState(m_state->GetValue()));
        m_trackLayer.SetStateIndex(index);
        m_thumbLayer.SetCurrentImage(index);
        Invalidate();
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override {
        const SLinearMeterGeometry geometry = GetGeometry();
        {
            const Core::C2DPoint origin = geometry.GetTrackOrigin();
            const std::unique_ptr<Graphics::ISimple2DRegion> region(
                updateRegion != nullptr ? updateRegion->CreateCopy()
                                        : new Graphics::CSimple2DRegion(Core::C2DRectangle({}, GetSize())));
            region->Offset({-origin.x, -origin.y});
            const Graphics::CDrawSurfaceStateGuard state(surface);
            surface.OffsetOrigin(origin);
            m_trackLayer.Draw(surface, region.get());
        }
        const Graphics::CDrawSurfaceStateGuard state(surface);
        surface.OffsetOrigin(geometry.GetThumbPosition());
        m_thumbLayer.Draw(surface, nullptr);
    }
    bool HitTest(const Core::C2DPoint& point) override {
        const SLinearMeterGeometry geometry = GetGeometry();
        return m_trackLayer.HitTest(Core::SaturatingSubtract(point, geometry.GetTrackOrigin())) || HitsThumb(point);
    }
    // Whether the point (in the picture's coordinates) lies on the thumb where it stands now.
    bool HitsThumb(const Core::C2DPoint& point) {
        return m_thumbLayer.HitTest(Core::SaturatingSubtract(point, GetGeometry().GetThumbPosition()));
    }
    // Whatever the track does not cover shows what lies below: the thumb moves there and would leave
    // its traces behind. So only a picture whose opaque track fills it all is opaque.
    bool IsTransparent() override {
        const SLinearMeterGeometry geometry = GetGeometry();
        const Core::C2DSize size = GetSize();
        const Core::C2DSize needed = geometry.ComputeSize();
        const bool tooSmall = needed.width > size.width || needed.height > size.height;
        const bool trackCovers = geometry.GetTrackOrigin() == Core::C2DPoint() && geometry.track == size;
        return tooSmall || !trackCovers || m_trackLayer.IsTransparent();
    }
    // The track keeps its width across and gets the new length less the thumb's overhang.
    void SetSize(const Core::C2DSize& size) override {
        C2DGraphicsBase::SetSize(size);
        const Core::C2DSize stored = GetSize();
        const int overhang = GetGeometry().GetOverhang();
        Core::C2DSize track = m_trackLayer.GetSize();
        if (m_trackLayer.IsHorizontal())
            track.width = Core::ClampToInt(std::max<std::int64_t>(std::int64_t{stored.width} - overhang, 0));
        else
            track.height = Core::ClampToInt(std::max<std::int64_t>(std::int64_t{stored.height} - overhang, 0));
        m_trackLayer.SetSize(track);
    }

private:
    void RelayLayerRedraw(const Core::C2DRectangle&) { Invalidate(); }

    Core::C2DPoint m_trackCentre{-1, -1};
    Core::C2DPoint m_thumbCentre{-1, -1};
    CMultiBitmapLinearDrawer m_trackLayer;
    Graphics::CMultiImageDrawer m_thumbLayer;
    Controls::IParamViewer* m_viewer;         // not owned
    Core::TIConstValue<WidgetState>* m_state; // not owned
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_valueCommand{this,
                                                                    &TGUISkinParamLinearMeterGraphics::UpdateValue};
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateCommand{this,
                                                                    &TGUISkinParamLinearMeterGraphics::UpdateState};
    // A layer moves with the value, so any repaint of one is a repaint of the whole picture.
    Core::TArgCommand<TGUISkinParamLinearMeterGraphics, const Core::C2DRectangle&> m_layerRedraw{
        this, &TGUISkinParamLinearMeterGraphics::RelayLayerRedraw};
};

} // namespace Orvik::DataModel::GUIWidgets
