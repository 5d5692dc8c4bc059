// The fixture every light widget's test starts from: a live param to bind the widget to, the widget
// hosted through a light-widget adapter in a visible window, mouse drags injected as a user makes
// them, and what the widget shows, as captured pixels or as the draw calls of its graphics.
// Header-only, so that another test binary needs only GUITestWindows.cpp beside it.
#pragma once

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/WidgetAdapter.h"

#include "../Graphics/RecordingDrawSurface.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GUITest {

// Points are in the hosted widget's own coordinates throughout; the fixture moves them into the
// adapter's window. Each input step runs the thread's messages until none is left, so the widget
// has handled it (and repainted) when the step returns.
class CLightWidgetFixture : public CGUIWindowTest {
protected:
    using C2DPoint = Orvik::Core::C2DPoint;

    // The space between the adapter and the edges of its window, on every side: drags may leave
    // the widget and still be over the window.
    static constexpr int kMargin = 20;
    // The window's top-left corner on the screen, away from its edges so that a drag past the
    // widget's left or top end still has a screen point.
    static constexpr POINT kWindowCorner{200, 200};

    // The param starts as a float over [0, 100] with the default 50, holding 0.
    CLightWidgetFixture() {
        Platform::Desktop::ResetInput();
        DescribeParam(param, Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 100.0f, 50.0f, 0.0f);
    }
    // Deletes the hosted widget before the param, which its controls need until they go.
    ~CLightWidgetFixture() override {
        m_adapter.reset();
        Platform::Desktop::ResetInput();
        Platform::Desktop::PumpUntilIdle();
    }

    // Writes a description, then the value (clamped to the new range).
    static void DescribeParam(Orvik::DataModel::Objects::CCaptureParam& param, int type, float min, float max,
                              float defaultValue, float value) {
        Orvik::DataModel::Objects::IParamInfo& info = param.GetWritableInfo();
        info.SetType(type);
        info.SetMin(min);
        info.SetMax(max);
        info.SetDefault(defaultValue);
        param.SetValue(value);
    }

    // Hosts the widget, owned from now on, as the root of a light-widget adapter at (kMargin,
    // kMargin) of a visible pop-up window at kWindowCorner, sized to the widget and the margins, and
    // runs the messages (creation and first paint). One widget per test.
    template <class Widget> Widget& Host(Widget* widget) {
        HostRoot(widget);
        return *widget;
    }

    void MoveTo(const C2DPoint& point) { MoveMouseAndPump(m_adapter->GetHandle(), ToClient(point)); }
    // Moves there, then presses the left button: a single press, never the second click of a double
    // click. A press within the double-click time of the previous one waits that time out first (the
    // virtual clock moves on, running the timers that fall due, as a user's pause would).
    void Press(const C2DPoint& point) {
        MoveTo(point);
        if (m_lastPressTime && Platform::Desktop::GetTime() - *m_lastPressTime <= kDoubleClickMilliseconds)
            Platform::Desktop::AdvanceTime(kDoubleClickMilliseconds + 1);
        PressAndPump();
        m_lastPressTime = Platform::Desktop::GetTime();
    }
    // Two clicks at the point within the double-click time: the second press is the double click.
    void DoubleClick(const C2DPoint& point) {
        Press(point);
        Release();
        PressAndPump();
        ReleaseAndPump();
    }
    // Releases the left button where the pointer is.
    void Release() { ReleaseAndPump(); }
    // A press at `from`, a move to `to` (a drag, the button being down) and the release there.
    void Drag(const C2DPoint& from, const C2DPoint& to) {
        Press(from);
        MoveTo(to);
        Release();
    }
    // Takes the mouse capture away from the adapter in the middle of a gesture, as a menu or a modal
    // loop opened by the press does; nobody holds the capture afterwards.
    void LoseCapture() {
        SetCapture(m_window);
        ReleaseCapture();
        Platform::Desktop::PumpUntilIdle();
    }

    // What the user sees of the widget: the adapter's client area once the pending messages ran.
    // Kept as "<name>.png" in the folder ORVIK_GRAPHICS_PNG_DIR names, when it is set, to be looked
    // at before writing probes.
    Platform::Desktop::SImage Capture(const std::string& name) {
        Platform::Desktop::SImage image = CaptureClientArea();
        std::string error;
        if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR")) {
            EXPECT_TRUE(Platform::Desktop::SavePng(image, std::string(folder) + "/" + name + ".png", &error)) << error;
        }
        return image;
    }
    // The colour the user sees at a point of the widget, from a fresh capture; CLR_INVALID (and a
    // failure) outside the adapter.
    COLORREF PixelAt(const C2DPoint& point) {
        const Platform::Desktop::SImage image = CaptureClientArea();
        const POINT client = ToClient(point);
        const bool inside = client.x >= 0 && client.y >= 0 && client.x < image.width && client.y < image.height;
        EXPECT_TRUE(inside) << point.x << ", " << point.y << " is outside the " << image.width << " x " << image.height
                            << " capture";
        return inside ? image.At(client.x, client.y) : CLR_INVALID;
    }
    // The calls the widget's own graphics (not its children) make to draw its whole area, one line
    // each as GraphicsTest::CRecordingDrawSurface logs them.
    std::vector<std::string> RecordDrawing() {
        GraphicsTest::CRecordingDrawSurface surface;
        m_widget->GetGraphics()->Draw(surface, nullptr);
        return surface.GetLog();
    }

    Orvik::GUI::CLightWidgetAdapter& Adapter() { return *m_adapter; }
    Orvik::GUI::ILightWidget& Widget() { return *m_widget; }
    // The client point of the adapter's window at the widget's point.
    POINT ToClient(const C2DPoint& point) {
        const C2DPoint inWindow = m_widget->GetPositionInWindow();
        return {point.x + inWindow.x, point.y + inWindow.y};
    }

    Orvik::DataModel::Objects::CCaptureParam param;

private:
    void HostRoot(Orvik::GUI::ILightWidget* widget) {
        ASSERT_FALSE(m_adapter) << "one hosted widget per test";
        m_widget = widget;
        m_adapter = std::make_unique<Orvik::GUI::CLightWidgetAdapter>(widget, true);
        const Orvik::Core::C2DSize size = widget->GetSize();
        const RECT windowRect{kWindowCorner.x, kWindowCorner.y, kWindowCorner.x + size.width + 2 * kMargin,
                              kWindowCorner.y + size.height + 2 * kMargin};
        m_window = TopLevel(WS_POPUP | WS_VISIBLE, windowRect);
        m_adapter->SetPosition({kMargin, kMargin});
        ASSERT_TRUE(m_adapter->Create(*Orvik::GUI::WidgetFromHandle(m_window)));
        Platform::Desktop::PumpUntilIdle();
    }
    Platform::Desktop::SImage CaptureClientArea() {
        Platform::Desktop::PumpUntilIdle();
        std::string error;
        std::optional<Platform::Desktop::SImage> image =
            Platform::Desktop::CaptureWindow(m_adapter->GetHandle(), Platform::Desktop::ECapture::Client, &error);
        EXPECT_TRUE(image.has_value()) << error;
        return image ? *image : Platform::Desktop::SImage();
    }

    // The platform's double-click time (Platform/Desktop/Input.h).
    static constexpr ULONGLONG kDoubleClickMilliseconds = 500;

    HWND m_window = nullptr;
    std::optional<ULONGLONG> m_lastPressTime;
    Orvik::GUI::ILightWidget* m_widget = nullptr; // owned by the adapter
    std::unique_ptr<Orvik::GUI::CLightWidgetAdapter> m_adapter;
};

} // namespace GUITest
