// The picture shared by the image knob, the image param button and the image meter: one frame of a
// film strip chosen by a param's position, out of the strip image of the widget's present state.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/ImageDrawers.h"

#include <algorithm>

namespace Orvik::DataModel::GUIWidgets {

// Each state value indexes one strip image of the catalog; every strip holds the same frames, stacked
// top to bottom (vertical, the default) or side by side. The frame shown is position x (frames - 1)
// + 0.5 truncated, so the first and last frames take half a step each: with 3 frames, positions
// below 0.25 show frame 0 and from 0.75 on frame 2. The frame and the image follow every position
// change of the viewer and every change of the state value; a state change between two entries that
// hold the same bitmap repaints nothing. An empty entry draws nothing and catches no mouse.
//
// The owner fills the images, sets the frames count and the strip's direction, then calls UpdateSize.
// The viewer and the state value are not owned and outlive the graphics.
template <class EState>
class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    TParamFilmStripGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<EState>& state, int imageCount)
        : m_viewer(&viewer), m_state(&state) {
        m_filmStrip.GetCatalog().SetCount(imageCount);
        viewer.GetPositionChangedEvent().AddListener(m_updateCommand);
        state.GetValueChangedEvent().AddListener(m_updateCommand);
        m_filmStrip.GetRedrawEvent().AddListener(m_redrawRelay);
        Update();
    }
    ~TParamFilmStripGraphics() override {
        m_filmStrip.GetRedrawEvent().RemoveListener(&m_redrawRelay);
        m_state->GetValueChangedEvent().RemoveListener(&m_updateCommand);
        m_viewer->GetPositionChangedEvent().RemoveListener(&m_updateCommand);
    }

    // The number of frames in every strip image. The viewer is quantised to as many positions, so that
    // every frame has a position of its own (a later positions count of the owner may override that).
    // A count below 1 is no frame count at all: the whole picture is one frame, and the viewer's
    // positions count stays as it was.
    void SetFramesCount(int count) {
        m_filmStrip.SetFrameCount(count);
        if (count >= 1) {
            m_frameCount = count;
            m_viewer->SetPositionsCount(count);
        } else {
            m_frameCount = 1;
        }
        // The same position may fall on another frame of the new count.
        Update();
    }
    // The number of frames the position is mapped to.
    int GetFramesCount() const { return m_frameCount; }

    // The strip of a state value, copied or alpha-blended, with an optional hit mask; an index the
    // catalog does not hold is ignored. Neither repaints: the owner calls UpdateSize.
    void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask) {
        m_filmStrip.GetCatalog().SetImage(index, image, hitMask);
    }
    void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask) {
        m_filmStrip.GetCatalog().SetAlphaImage(index, image, hitMask);
    }
    // Frames side by side instead of stacked.
    void SetHorizontalStrip(bool horizontal) { m_filmStrip.SetVertical(!horizontal); }
    bool IsHorizontalStrip() const { return !m_filmStrip.IsVertical(); }

    // One frame's size: the largest width and height over the strip images, the strip's own
    // direction divided by the frames count. A strip shorter than its frames count gives 0 there.
    void UpdateSize() {
        m_filmStrip.UpdateSize();
        SetSize(m_filmStrip.GetSize());
    }

    // The frame and the strip image shown now.
    int GetFrame() const { return m_filmStrip.GetFrame(); }
    int GetCurrentImage() const { return m_filmStrip.GetCurrentImage(); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override {
        m_filmStrip.Draw(surface, updateRegion);
    }
    bool HitTest(const Core::C2DPoint& point) override { return m_filmStrip.HitTest(point); }
    bool IsTransparent() override { return m_filmStrip.IsTransparent(); }
    void SetSize(const Core::C2DSize& size) override {
        m_filmStrip.SetSize(size);
        C2DGraphicsBase::SetSize(size);
    }

private:
    void Update() {
        // In double precision: a frames count near the int range times a position near 1 stays
        // below 2^31 there, and the clamp keeps any position the viewer may hold on a frame.
        const int lastFrame = m_frameCount - 1;
        const int frame = Core::SaturatingTruncateToInt(static_cast<double>(m_viewer->GetPosition()) * lastFrame + 0.5);
        m_filmStrip.SetFrame(std::clamp(frame, 0, lastFrame));
        m_filmStrip.SetCurrentImage(static_cast<int>(m_state->GetValue()));
    }
    // Every repaint the film strip asks for is this graphic's.
    void RelayRedraw(const Core::C2DRectangle& rectangle) { InvalidateRectangle(rectangle); }

    Controls::IParamViewer* m_viewer;    // not owned
    Core::TIConstValue<EState>* m_state; // not owned
    Graphics::CMultiFilmStripDrawer m_filmStrip;
    Core::TCommand<TParamFilmStripGraphics> m_updateCommand{this, &TParamFilmStripGraphics::Update};
    Core::TArgCommand<TParamFilmStripGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &TParamFilmStripGraphics::RelayRedraw};
    // Two until the owner sets its count; the film strip's own count starts at 1.
    int m_frameCount = 2;
};

} // namespace Orvik::DataModel::GUIWidgets
