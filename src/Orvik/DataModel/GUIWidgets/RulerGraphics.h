// The drawing of rulers: a strip of value labels along one param axis, each the param's own text
// of the value at one position. The ruler widget and the curve scales draw with it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::DataModel::GUIWidgets {

// Labels the axis of a viewer configuration: one label per visible position (per pixel of the
// width without a positions count, for both orientations), anchored at the position of the param's
// default value and walked from there upwards and downwards over the axis, labels from -d/2 to
// 1 + d/2 with d the step between positions (CAxisPositionWalk: a default position that is not
// finite draws nothing, one far outside starts at the first label inside, and no axis makes the
// walk run away; no more labels each way than the larger dimension has pixels). Horizontal labels sit at margin + int(p
// L + 0.5) along the width, L = width - 2 margin - 1, centred on it when asked; vertical ones at height - int(p L +
// 0.5) - margin, right-aligned one pixel inside the right edge, the column moved up by half the first label's height
// when centred. The label texts come from a copy of the config's description made at each paint, formatted by the text
// viewer's own formatter, whose value-format settings survive the copies. Only labels are drawn, not clipped against
// the update region. Repaints on any change of the configuration. The configuration must outlive the graphics.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig* config);
    CGUIRulerGraphics(const CGUIRulerGraphics&) = delete;
    CGUIRulerGraphics& operator=(const CGUIRulerGraphics&) = delete;
    ~CGUIRulerGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // These store only a different value and then invalidate.
    // 0 horizontal, any other value vertical.
    void SetOrientation(int orientation) { SetVisualProperty(m_orientation, orientation); }
    // Pixels left free at both ends of the axis.
    void SetMargin(int margin) { SetVisualProperty(m_margin, margin); }
    void SetCentered(bool centered) { SetVisualProperty(m_centered, centered); }
    // Compared with the text drawer's colour.
    void SetColor(const Graphics::CColor& color);
    // Always re-measures and invalidates.
    void SetFont(const Graphics::IFont& font);
    // Re-measures the label; a label height other than 0 becomes the graphics' height (the width
    // stays).
    void FitHeightToText();

    int GetOrientation() const { return m_orientation; }
    int GetMargin() const { return m_margin; }
    bool IsCentered() const { return m_centered; }
    // The formatter of the labels: its content and value format are kept across descriptions.
    Objects::CParamDataToText& GetLabelFormatter() { return m_textViewer.GetFormatter(); }
    Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

private:
    // Gives the label param the value at `position` and answers the label's size.
    Core::C2DSize SetLabel(float position);

    int m_orientation = 0;
    Controls::IParamViewerConfig* m_config; // not owned
    Objects::CCaptureParam m_labelParam;
    int m_margin = 0;
    bool m_centered = true;
    Controls::CParamTextViewer m_textViewer{&m_labelParam};
    Graphics::CTextDrawer m_textDrawer{m_textViewer};
    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
