// Light widgets for the toolkit's tests: content graphics that record what they draw, answer hit
// tests from a little map, fill themselves with a colour and have a settable size and transparency;
// a light widget over them; a host that is a native test widget recording its repaint requests; and
// an input manager that only stores its widgets.
#pragma once

#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/ISimple2DRegion.h"

#include "GUITestNativeWidget.h"

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace GUITest {

class CRecordingContent : public Orvik::Graphics::C2DGraphicsBase {
public:
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion* region) override {
        drawnRegions.push_back(region != nullptr ? region->GetBoundingBox() : Orvik::Core::C2DRectangle());
        if (fill) {
            surface.SetFillColor(*fill);
            surface.FillRectangle({{}, GetSize()});
        }
        if (paint)
            paint(surface);
    }
    bool HitTest(const Orvik::Core::C2DPoint& point) override { return hits.count({point.x, point.y}) != 0; }
    bool IsTransparent() override { return transparent; }

    std::vector<Orvik::Core::C2DRectangle> drawnRegions;
    std::optional<Orvik::Graphics::CColor> fill;
    std::function<void(Orvik::Graphics::IDrawSurface&)> paint;
    std::set<std::pair<int, int>> hits;
    bool transparent = false;
};

// Counts its deletions in a counter the test keeps.
class CTestLightWidget : public Orvik::GUI::CLightWidget {
public:
    explicit CTestLightWidget(const Orvik::Core::C2DSize& size = {}, int* deletions = nullptr)
        : m_deletions(deletions) {
        content.SetSize(size);
        ConnectGraphics();
    }
    ~CTestLightWidget() override {
        DisconnectGraphics();
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    Orvik::Graphics::I2DGraphics* GetGraphics() override { return &content; }
    Orvik::GUI::IMouseTarget& GetUserMouseTarget() override { return userTarget; }
    Orvik::GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return userTarget; }
    using CLightWidget::UpdateState;

    CRecordingContent content;
    CRecordingWidget userTarget; // only its recording targets are used

private:
    int* m_deletions;
};

// A host widget: records the rectangles the tree asks it to repaint.
class CRecordingHost : public CRecordingWidget {
public:
    void InvalidateRectangle(const Orvik::Core::C2DRectangle& rectangle) override {
        repaints.push_back(rectangle);
        CRecordingWidget::InvalidateRectangle(rectangle);
    }
    std::vector<Orvik::Core::C2DRectangle> repaints;
};

class CStoringInputManager : public Orvik::GUI::IInputManager {
public:
    Orvik::GUI::ILightWidget* SetFocusWidget(Orvik::GUI::ILightWidget* widget) override {
        return std::exchange(focus, widget);
    }
    Orvik::GUI::ILightWidget* GetFocusWidget() override { return focus; }
    Orvik::GUI::ILightWidget* SetCaptureWidget(Orvik::GUI::ILightWidget* widget) override {
        return std::exchange(capture, widget);
    }
    Orvik::GUI::ILightWidget* GetCaptureWidget() override { return capture; }
    bool IsCaptureWidget(Orvik::GUI::ILightWidget* widget) override { return widget == capture; }

    Orvik::GUI::ILightWidget* focus = nullptr;
    Orvik::GUI::ILightWidget* capture = nullptr;
};

} // namespace GUITest
