// The native child widget whose window carries an OpenGL rendering context: it picks a
// double-buffered RGBA pixel format (a multisampled one when the driver offers it), creates and
// deletes the context with the window, reads the driver's strings, and turns the size and paint
// messages into two operations that a derived view implements with the context current.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/GUI/Widget.h"
#include "Platform/Win32.h"

namespace Orvik::GUI::OpenGL {

// The context is current only inside the size and paint handling, during Create and between
// MakeCurrent and ReleaseCurrent; every handler leaves none current. Only the window's thread calls
// these operations.
class COpenGLWidgetBase : public CWidget {
public:
    COpenGLWidgetBase() = default;
    // Deletes a context the window still has: the base detaches before the window goes, so its
    // WM_DESTROY no longer reaches this widget.
    ~COpenGLWidgetBase() override;
    COpenGLWidgetBase(const COpenGLWidgetBase&) = delete;
    COpenGLWidgetBase& operator=(const COpenGLWidgetBase&) = delete;

    // Called with the context current whenever the window is resized.
    virtual void SetupViewport() = 0;
    // Called with the context current to draw one frame, before the buffers are swapped.
    virtual void RenderScene() = 0;

    // Creates the window with its context: first with the classic format, then once more with a
    // 4- or else 2-sample format when the driver has the multisample extension and such a format.
    // True when a window exists at the end.
    bool Create(IWidget& parent) override;
    void HandleNativeEvent(INativeEvent& event) override;

    // Keeps the window's device context and makes the rendering context current on it; false (and
    // nothing kept or current) without a window or a context.
    bool MakeCurrent();
    // Makes no context current and releases the kept device context.
    void ReleaseCurrent();

    // The first context's GL_VENDOR, GL_RENDERER and GL_VERSION; empty before Create.
    const Core::CCharString& GetVendor() const { return m_vendor; }
    const Core::CCharString& GetRenderer() const { return m_renderer; }
    const Core::CCharString& GetVersion() const { return m_version; }

    const PIXELFORMATDESCRIPTOR& GetPixelFormatDescriptor() const { return m_descriptor; }
    // -1 until a format was chosen.
    int GetPixelFormatIndex() const { return m_pixelFormatIndex; }
    HGLRC GetRenderingContext() const { return m_context; }

private:
    bool CreateWindowWithContext(IWidget& parent);
    void ReadDriverStrings();
    // The index of a multisampled format for 4 or else 2 samples, through the ARB query; 0 when the
    // driver has none (or no such query).
    int ChooseMultisampleFormat();
    void DeleteContext();

    void OnWmCreate(INativeEvent& event);
    void OnWmDestroy(INativeEvent& event);
    void OnWmSize(INativeEvent& event);
    void OnWmPaint(INativeEvent& event);

    PIXELFORMATDESCRIPTOR m_descriptor{};
    int m_pixelFormatIndex = -1;
    HGLRC m_context = nullptr;
    HDC m_dc = nullptr; // only while the context is current
    Core::CCharString m_vendor;
    Core::CCharString m_renderer;
    Core::CCharString m_version;
};

} // namespace Orvik::GUI::OpenGL
