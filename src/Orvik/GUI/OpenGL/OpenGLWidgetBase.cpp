// The OpenGL widget base: pixel formats, the context's life with the window, and the size and paint
// messages.
#include "Orvik/GUI/OpenGL/OpenGLWidgetBase.h"

#include "Orvik/GUI/MessageHandlers.h"

#include <GL/gl.h>

#include <cstring>

namespace Orvik::GUI::OpenGL {

namespace {

// Tried in this order; the first the driver has wins.
constexpr int kSampleCounts[] = {4, 2};

// glGetString needs a current context and returns unsigned characters, hence the cast.
const char* TextOf(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

} // namespace

COpenGLWidgetBase::~COpenGLWidgetBase() { DeleteContext(); }

// Creates the window up to twice. The multisampling function can be looked up only with a context
// current, which takes a first window with an ordinary pixel format. If a multisampled format
// turns up, a second window with that format replaces the first; otherwise the first stays. The
// result is false only when creating a window fails, not when there is no context.
bool COpenGLWidgetBase::Create(IWidget& parent) {
    m_descriptor = PIXELFORMATDESCRIPTOR{};
    m_descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    m_descriptor.nVersion = 1;
    m_descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    m_descriptor.iPixelType = PFD_TYPE_RGBA;
    m_descriptor.cColorBits = 32;
    m_descriptor.cDepthBits = 32;
    m_descriptor.iLayerType = PFD_MAIN_PLANE;
    // Tells OnWmCreate to choose a format from the descriptor; another value is used as it stands.
    m_pixelFormatIndex = -1;
    if (!CreateWindowWithContext(parent))
        return false;
    if (!MakeCurrent())
        return true; // no context: the window stays and shows nothing
    // Read from the first window's context only; the multisampled window doesn't read them again.
    ReadDriverStrings();
    const int multisampleFormat = ChooseMultisampleFormat();
    ReleaseCurrent();
    if (multisampleFormat <= 0)
        return true;
    // A window's pixel format is set once: only a new window can take the multisampled one.
    m_pixelFormatIndex = multisampleFormat;
    // OnWmDestroy deletes the context too, but m_context is null by then and the second call does
    // nothing.
    DeleteContext();
    DestroyHandle();
    return CreateWindowWithContext(parent);
}

bool COpenGLWidgetBase::CreateWindowWithContext(IWidget& parent) {
    // CS_OWNDC gives the window a device context of its own, which keeps its settings between the
    // GetDC calls of MakeCurrent.
    return CreateChildWindow(parent.GetHandle(), true, false, CS_OWNDC);
}

void COpenGLWidgetBase::ReadDriverStrings() {
    m_vendor = TextOf(GL_VENDOR);
    m_renderer = TextOf(GL_RENDERER);
    m_version = TextOf(GL_VERSION);
}

int COpenGLWidgetBase::ChooseMultisampleFormat() {
    const char* extensions = TextOf(GL_EXTENSIONS);
    if (extensions == nullptr || std::strstr(extensions, "GL_ARB_multisample") == nullptr)
        return 0;
    // wglGetProcAddress works only with a context current, so Create calls this before
    // ReleaseCurrent.
    const auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(wglGetProcAddress("wglChoosePixelFormatARB"));
    if (choose == nullptr)
        return 0;
    for (const int samples : kSampleCounts) {
        // Pairs of attribute and value, ended by a zero.
        const int integerAttributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                                         1,
                                         WGL_SUPPORT_OPENGL_ARB,
                                         1,
                                         WGL_ACCELERATION_ARB,
                                         WGL_FULL_ACCELERATION_ARB,
                                         WGL_COLOR_BITS_ARB,
                                         24,
                                         WGL_ALPHA_BITS_ARB,
                                         8,
                                         WGL_DEPTH_BITS_ARB,
                                         16,
                                         WGL_STENCIL_BITS_ARB,
                                         0,
                                         WGL_DOUBLE_BUFFER_ARB,
                                         1,
                                         WGL_SAMPLE_BUFFERS_ARB,
                                         1,
                                         WGL_SAMPLES_ARB,
                                         samples,
                                         0,
                                         0};
        const FLOAT floatAttributes[] = {0, 0};
        int format = 0;
        UINT count = 0;
        // The call can succeed without finding a format, so the count is checked as well.
        if (choose(m_dc, integerAttributes, floatAttributes, 1, &format, &count) && count > 0)
            return format;
    }
    return 0;
}

// Each call that returns true needs one ReleaseCurrent, and the pairs don't nest: ReleaseCurrent
// leaves no context current at all. m_dc is set only between the two.
bool COpenGLWidgetBase::MakeCurrent() {
    if (m_window == nullptr || m_context == nullptr)
        return false;
    m_dc = GetDC(m_window);
    if (m_dc != nullptr && wglMakeCurrent(m_dc, m_context))
        return true;
    // Gives back the device context when GetDC succeeded but wglMakeCurrent did not.
    ReleaseCurrent();
    return false;
}

void COpenGLWidgetBase::ReleaseCurrent() {
    // The context lets go of the device context before that is released.
    wglMakeCurrent(nullptr, nullptr);
    if (m_dc != nullptr)
        ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
}

void COpenGLWidgetBase::DeleteContext() {
    if (m_context == nullptr)
        return;
    // Also releases the device context that MakeCurrent took.
    if (wglGetCurrentContext() == m_context)
        ReleaseCurrent();
    wglDeleteContext(m_context);
    m_context = nullptr;
}

void COpenGLWidgetBase::HandleNativeEvent(INativeEvent& event) {
    static constexpr TMessageHandler<void (COpenGLWidgetBase::*)(INativeEvent&)> kHandlers[] = {
        {WM_CREATE, &COpenGLWidgetBase::OnWmCreate},
        {WM_DESTROY, &COpenGLWidgetBase::OnWmDestroy},
        {WM_SIZE, &COpenGLWidgetBase::OnWmSize},
        {WM_PAINT, &COpenGLWidgetBase::OnWmPaint},
    };
    // Messages outside the table go to CWidget; the handlers in it decide for themselves whether
    // CWidget sees theirs.
    if (!CallMessageHandler(kHandlers, event, *this, event))
        CWidget::HandleNativeEvent(event);
}

void COpenGLWidgetBase::OnWmCreate(INativeEvent& event) {
    CWidget::HandleNativeEvent(event);
    // A result of -1 refuses the window, so no context is made for it.
    if (event.GetResult() == -1)
        return;
    HWND window = event.GetWindowHandle();
    HDC dc = GetDC(window);
    // On Create's second window the multisampled format is already set and is kept.
    if (m_pixelFormatIndex == -1)
        m_pixelFormatIndex = ChoosePixelFormat(dc, &m_descriptor);
    SetPixelFormat(dc, m_pixelFormatIndex, &m_descriptor);
    DeleteContext(); // a context of an earlier window of this widget
    // May be null on failure; MakeCurrent then returns false, and the window exists without
    // drawing.
    m_context = wglCreateContext(dc);
    ReleaseDC(window, dc);
    event.SetResult(0);
}

void COpenGLWidgetBase::OnWmDestroy(INativeEvent& event) {
    // Done before CWidget handles the message, while the window handle can still be used to
    // release the device context.
    DeleteContext();
    CWidget::HandleNativeEvent(event);
}

void COpenGLWidgetBase::OnWmSize(INativeEvent& event) {
    CWidget::HandleNativeEvent(event);
    if (!MakeCurrent())
        return;
    // Projection and fixed state are set on a size message and stay in the context; OnWmPaint
    // doesn't set them again.
    SetupViewport();
    ReleaseCurrent();
}

void COpenGLWidgetBase::OnWmPaint(INativeEvent& event) {
    PAINTSTRUCT paint;
    // Marks the window as painted, without which Windows would keep sending WM_PAINT. The drawing
    // itself goes through the device context from MakeCurrent, not the one in paint.
    BeginPaint(m_window, &paint);
    EndPaint(m_window, &paint);
    if (MakeCurrent()) {
        RenderScene();
        // Must come before ReleaseCurrent, which sets m_dc to null.
        SwapBuffers(m_dc);
        ReleaseCurrent();
    }
    event.SetResult(0);
}

} // namespace Orvik::GUI::OpenGL
