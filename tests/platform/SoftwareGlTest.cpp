// The software renderer behind the WGL stand-in, loaded on first use: nothing of it is mapped until
// a window takes a pixel format, a 3D context renders once it is loaded, and a renderer that cannot
// be loaded fails the WGL calls with their error instead of crashing. Each case runs in a fresh
// process (a death test of the thread-safe style starts the program anew), where nothing has
// loaded the renderer yet.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "WglTestSupport.h"
#include "WindowTestSupport.h"

#include "Support/MappedFiles.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace PlatformTest;
using OrvikTest::IsFileMapped;

namespace {

class CSoftwareGlDeathTest : public CMessageTest {
protected:
    CSoftwareGlDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    HWND GlWindow() {
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 60});
        return Child(top, WS_CHILD | WS_VISIBLE, {0, 0, 32, 16});
    }
};

// The steps of a fresh process's first frame; the exit code is the first that failed.
enum EFirstFrame { Drawn, MappedBeforeAnyFormat, NoFormat, NotMappedAfterTheFormat, NoContext, WrongPixels };

EFirstFrame DrawFirstFrame(HWND window) {
    if (IsFileMapped("libOSMesa.so") || IsFileMapped("libGLU.so") || Platform::Desktop::IsSoftwareGlLoaded())
        return MappedBeforeAnyFormat;
    HDC dc = GetDC(window);
    const BOOL formatSet = SetPixelFormat(dc, 1, nullptr);
    ReleaseDC(window, dc);
    if (!formatSet)
        return NoFormat;
    if (!IsFileMapped("libOSMesa.so") || !IsFileMapped("libGLU.so") || !Platform::Desktop::IsSoftwareGlLoaded())
        return NotMappedAfterTheFormat;
    dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ReleaseDC(window, dc);
    if (context == nullptr)
        return NoContext;
    // The lower half green through GLU's projection, the upper half the clear colour.
    RenderGlFrame(window, context, [] {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, 1, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(0, 1, 0);
        glRectf(0, 0, 1, 0.5f);
    });
    wglDeleteContext(context);
    const Platform::Desktop::SImage image = CaptureClient(window);
    if (!RowsAre(image, 0, 7, RGB(0, 0, 255)) || !RowsAre(image, 9, 16, RGB(0, 255, 0)))
        return WrongPixels;
    return Drawn;
}

TEST_F(CSoftwareGlDeathTest, TheFirstPixelFormatLoadsTheRendererAndAContextThenRenders) {
    EXPECT_EXIT(std::_Exit(DrawFirstFrame(GlWindow())), testing::ExitedWithCode(Drawn), "");
}

// The steps of a process whose renderer is missing; the exit code is the first that failed.
enum EMissing { Refused, NotRenamed, FormatSet, WrongFormatError, ContextMade, WrongContextError, Loaded };

EMissing UseAMissingRenderer(HWND window) {
    if (!Platform::Desktop::SetSoftwareGlLibraries("libOSMesa-missing.so.8", nullptr))
        return NotRenamed;
    // GL and GLU calls made before anything else do nothing, and answer nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    if (gluNewQuadric() != nullptr || glGetError() != 0)
        return Loaded;
    HDC dc = GetDC(window);
    const BOOL formatSet = SetPixelFormat(dc, 1, nullptr);
    const DWORD formatError = GetLastError();
    SetLastError(0);
    HGLRC context = wglCreateContext(dc);
    const DWORD contextError = GetLastError();
    ReleaseDC(window, dc);
    if (formatSet)
        return FormatSet;
    if (formatError != ERROR_MOD_NOT_FOUND)
        return WrongFormatError;
    if (context != nullptr)
        return ContextMade;
    if (contextError != ERROR_INVALID_PIXEL_FORMAT)
        return WrongContextError;
    if (Platform::Desktop::IsSoftwareGlLoaded() || IsFileMapped("libGLU.so"))
        return Loaded;
    return Refused;
}

TEST_F(CSoftwareGlDeathTest, AMissingRendererFailsThePixelFormatWithItsErrorAndSaysWhyOnce) {
    EXPECT_EXIT(std::_Exit(UseAMissingRenderer(GlWindow())), testing::ExitedWithCode(Refused),
                "^OpenGL: cannot load the software renderer: libOSMesa-missing\\.so\\.8: [^\n]*; no 3D view can "
                "draw\n$");
}

TEST_F(CSoftwareGlDeathTest, TheRenderersLibrariesCanBeNamedOnlyBeforeTheyAreLoaded) {
    const auto renameAfterLoading = [this] {
        HWND window = GlWindow();
        HDC dc = GetDC(window);
        const bool loaded = SetPixelFormat(dc, 1, nullptr) && Platform::Desktop::IsSoftwareGlLoaded();
        ReleaseDC(window, dc);
        const bool renamed = Platform::Desktop::SetSoftwareGlLibraries("libOSMesa-missing.so.8", nullptr);
        std::_Exit(loaded && !renamed ? 0 : 1);
    };
    EXPECT_EXIT(renameAfterLoading(), testing::ExitedWithCode(0), "");
}

} // namespace
