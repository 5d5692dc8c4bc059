// The WGL stand-in's contexts and frames: current contexts per thread, the GL strings, and frames
// that reach a window's pixels only through SwapBuffers, read back through captures.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "WglTestSupport.h"
#include "WindowTestSupport.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

using namespace PlatformTest;
using Platform::Desktop::SImage;

namespace {

constexpr COLORREF GlRed = RGB(255, 0, 0);
constexpr COLORREF GlGreen = RGB(0, 255, 0);
constexpr COLORREF GlBlue = RGB(0, 0, 255);
constexpr COLORREF GlBlack = RGB(0, 0, 0);

// A quad over the upper half of the viewport, in the given colour.
std::function<void()> UpperHalfQuad(float red, float green, float blue) {
    return [=] {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The matrices are reset because a context keeps its state from frame to frame. With both
        // at identity the vertices are clip coordinates: y from 0 to 1 is the half above the
        // centre, since GL's y axis points up, and the blue clear stays visible below it.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(red, green, blue);
        glBegin(GL_QUADS);
        glVertex2f(-1, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    };
}

class CWglContextTest : public CMessageTest {
protected:
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 60});

    HWND GlChild(int width = 64, int height = 32, int x = 0, int y = 0) {
        // The rectangle holds edges, not a size: GlChild(8, 8, 20, 0) asks for {20, 0, 28, 8}.
        return Child(top, WS_CHILD | WS_VISIBLE, {x, y, x + width, y + height});
    }
};

TEST_F(CWglContextTest, ContextsNeedAFormatAndAreCurrentUntilReleasedOrDeleted) {
    HWND window = GlChild(8, 8);
    HDC dc = GetDC(window);
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format yet";
    ASSERT_TRUE(SetPixelFormat(dc, 1, nullptr));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);

    // Bound again so that the deletion meets a current context: it must succeed and leave the
    // thread without one. The handle is dead from then on, for a second delete as well as for a
    // bind.
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(wglDeleteContext(context)) << "deleted while current";
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglDeleteContext(context)) << "already deleted";
    EXPECT_FALSE(wglMakeCurrent(dc, context));
    EXPECT_FALSE(wglMakeCurrent(dc, reinterpret_cast<HGLRC>(window))) << "a handle of another kind";
    ReleaseDC(window, dc);
}

TEST_F(CWglContextTest, AContextBindsOnlyToWindowsOfItsFormat) {
    HWND classic = GlChild(8, 8);
    HWND multisampled = GlChild(8, 8, 10, 0);
    HWND none = GlChild(8, 8, 20, 0);
    HGLRC context = CreateGlContextFor(classic, 1);
    // The context that is tried has format 1. It must be refused by a window of format 3 and by
    // one that never got a format, and the refused bind must leave nothing current.
    HGLRC multisampledContext = CreateGlContextFor(multisampled, 3);
    for (HWND other : {multisampled, none}) {
        HDC dc = GetDC(other);
        EXPECT_FALSE(wglMakeCurrent(dc, context));
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        ReleaseDC(other, dc);
    }
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_TRUE(wglDeleteContext(multisampledContext));
}

TEST_F(CWglContextTest, EachThreadHasItsOwnCurrentContextAndCannotTakeAnotherThreadsOne) {
    HWND first = GlChild(16, 8);
    HWND second = GlChild(16, 8, 20, 0);
    HGLRC mine = CreateGlContextFor(first);
    HGLRC theirs = CreateGlContextFor(second);
    HDC dc = GetDC(first);
    ASSERT_TRUE(wglMakeCurrent(dc, mine));

    // Each result starts as the opposite of what is expected, so a call whose answer never arrived
    // can't pass for a correct one.
    BOOL tookMine = TRUE, deletedMine = TRUE, tookTheirs = FALSE;
    HGLRC currentThere = nullptr;
    std::thread other([&] {
        HDC otherDc = GetDC(first);
        tookMine = wglMakeCurrent(otherDc, mine);
        deletedMine = wglDeleteContext(mine);
        ReleaseDC(first, otherDc);
        HDC secondDc = GetDC(second);
        tookTheirs = wglMakeCurrent(secondDc, theirs);
        currentThere = wglGetCurrentContext();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(secondDc);
        // Released before the thread ends: a context current in one thread can't be deleted from
        // another, and the first thread deletes this one at the end.
        wglMakeCurrent(nullptr, nullptr);
        ReleaseDC(second, secondDc);
    });
    // The results are plain variables, so they are read only after join, which orders the thread's
    // writes before the checks.
    other.join();
    EXPECT_FALSE(tookMine);
    EXPECT_FALSE(deletedMine);
    EXPECT_TRUE(tookTheirs);
    EXPECT_EQ(currentThere, theirs);
    EXPECT_EQ(wglGetCurrentContext(), mine) << "the other thread's calls left this one's current context alone";
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(RowsAre(CaptureClient(first), 0, 8, GlRed));
    EXPECT_TRUE(RowsAre(CaptureClient(second), 0, 8, GlGreen)) << "the second thread's frame in its own window";
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(first, dc);
    EXPECT_TRUE(wglDeleteContext(mine));
    EXPECT_TRUE(wglDeleteContext(theirs));
}

TEST_F(CWglContextTest, TheStringsAndTheMultisampleExtensionAlsoOnWindowsWithoutPixels) {
    // Empty, small, beyond the surface budget (no pixels at all), wider than the renderer's
    // largest viewport: each binds.
    const SIZE sizes[] = {{0, 0}, {8, 8}, {10000, 10000}, {20000, 8}};
    // The two large sizes are extreme in different ways: 10000 x 10000 is 100,000,000 pixels,
    // while 20000 x 8 is just 160,000 and stands out by its width alone. A new window and context
    // per size keeps one case from leaning on the last.
    for (const SIZE size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        HWND window = GlChild(size.cx, size.cy);
        HGLRC context = CreateGlContextFor(window);
        HDC dc = GetDC(window);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            const GLubyte* text = glGetString(name);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text[0], 0);
        }
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        ASSERT_NE(extensions, nullptr);
        EXPECT_NE(std::strstr(reinterpret_cast<const char*>(extensions), "GL_ARB_multisample"), nullptr);
        // Rendering stays single-sample, and asking for multisampling is harmless.
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        EXPECT_EQ(samples, 0);
        glEnable(GL_MULTISAMPLE_ARB);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(SwapBuffers(dc)) << "a window without pixels swaps nothing, and says so by success";
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        ReleaseDC(window, dc);
        EXPECT_TRUE(wglDeleteContext(context));
    }
}

TEST_F(CWglContextTest, AFrameIsVisibleOnlyAfterSwapBuffersTopRowFirst) {
    HWND window = GlChild(64, 32, 10, 10);
    HGLRC context = CreateGlContextFor(window);
    HDC dc = GetDC(window);
    // The window has a pixel format and a context exists for it, but the two have not met in a
    // bind yet, and a swap needs the buffer that comes with one.
    EXPECT_FALSE(SwapBuffers(dc)) << "never bound: no GL buffer";
    ReleaseDC(window, dc);
    const SImage before = CaptureClient(window);
    // The final argument leaves out the swap. The same frame is rendered with the swap right
    // after, so the swap is the one difference between a capture that equals the earlier one and a
    // red one.
    RenderGlFrame(window, context, ClearTo(1, 0, 0), false);
    const SImage unswapped = CaptureClient(window);
    EXPECT_EQ(unswapped.pixels, before.pixels);

    RenderGlFrame(window, context, ClearTo(1, 0, 0));
    const SImage red = CaptureClient(window);
    ASSERT_EQ(red.width, 64);
    ASSERT_EQ(red.height, 32);
    EXPECT_TRUE(RowsAre(red, 0, 32, GlRed));
    // The parent's pixels around the child are untouched.
    const SImage parent = CaptureClient(top);
    // The child covers x 10 to 73 and y 10 to 41 of the parent, so (10, 10) is its first pixel
    // while (9, 9) and (74, 42) lie diagonally just outside two opposite corners.
    EXPECT_EQ(parent.At(9, 9), GlBlack);
    EXPECT_EQ(parent.At(10, 10), GlRed);
    EXPECT_EQ(parent.At(74, 42), GlBlack);

    // A single colour can't show a flipped image. GL counts rows from the bottom and the capture
    // from the top, so green in GL's upper half has to arrive in the first rows.
    RenderGlFrame(window, context, UpperHalfQuad(0, 1, 0));
    const SImage halves = CaptureClient(window);
    // The halves meet between rows 15 and 16. Both rows are left out, so the checks don't depend
    // on how the quad's edge is rasterised.
    EXPECT_TRUE(RowsAre(halves, 0, 15, GlGreen));
    EXPECT_TRUE(RowsAre(halves, 17, 32, GlBlue));
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, TheSingleBufferedFormatAlsoShowsFramesOnlyThroughSwapBuffers) {
    HWND window = GlChild(8, 8);
    HGLRC context = CreateGlContextFor(window, 2);
    RenderGlFrame(window, context, ClearTo(0, 1, 0), false);
    EXPECT_TRUE(RowsAre(CaptureClient(window), 0, 8, GlBlack));
    RenderGlFrame(window, context, ClearTo(0, 1, 0));
    EXPECT_TRUE(RowsAre(CaptureClient(window), 0, 8, GlGreen));
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, AResizeTakesEffectAtTheNextBind) {
    HWND window = GlChild(16, 8);
    HGLRC context = CreateGlContextFor(window);
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 24, 12, SWP_NOMOVE | SWP_NOZORDER));
    // Still the buffer of the bind: the old size lands in the corner.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(dc));
    SImage image = CaptureClient(window);
    ASSERT_EQ(image.width, 24);
    // (15, 7) is the last pixel of the old 16 x 8 frame; (16, 7) and (15, 8) are the first ones
    // past its right and bottom edges.
    EXPECT_EQ(image.At(15, 7), GlRed);
    EXPECT_EQ(image.At(16, 7), GlBlack);
    EXPECT_EQ(image.At(15, 8), GlBlack);
    // Bound again (as the size handling does): the frame has the new size.
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    // GL takes the viewport from the window at a context's first bind only, so drawing at a new
    // size needs it set by hand. The clear itself isn't limited by the viewport.
    glViewport(0, 0, 24, 12);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(dc));
    image = CaptureClient(window);
    EXPECT_TRUE(RowsAre(image, 0, 12, GlGreen));
    // Shrunk: the copy stays inside the client area.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 6, 3, SWP_NOMOVE | SWP_NOZORDER));
    // No bind follows the shrink, so the buffer is still 24 x 12 and the clear colour still green:
    // the swap has to cut the frame to the 6 x 3 that is left.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(RowsAre(CaptureClient(window), 0, 3, GlGreen));
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(window, dc);
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, ADestroyedWindowsBufferLivesOnWhileAContextIsBoundToIt) {
    HWND window = GlChild(32, 16);
    HGLRC context = CreateGlContextFor(window);
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    ReleaseDC(window, dc);
    ASSERT_TRUE(DestroyWindow(window));
    // The renderer still writes into the buffer; nothing shows it.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glFinish makes the renderer carry out the clear now, while the window is gone and the
    // context still bound, instead of leaving it queued for later.
    glFinish();
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, TwoWindowsRenderedAlternatelyKeepTheirOwnFrames) {
    HWND left = GlChild(16, 16);
    HWND right = GlChild(24, 12, 30, 0);
    HGLRC leftContext = CreateGlContextFor(left);
    HGLRC rightContext = CreateGlContextFor(right);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 has shade 1: left is red over blue, right all red. Round 1 has shade 0: left is
        // green over blue, right all blue. Since both change, a frame left from the first round
        // would be noticed.
        const float shade = round == 0 ? 1.0f : 0.0f;
        RenderGlFrame(left, leftContext, UpperHalfQuad(shade, 1 - shade, 0));
        RenderGlFrame(right, rightContext, ClearTo(shade, 0, 1 - shade));
        const SImage leftImage = CaptureClient(left);
        const SImage rightImage = CaptureClient(right);
        EXPECT_TRUE(RowsAre(leftImage, 0, 7, round == 0 ? GlRed : GlGreen));
        EXPECT_TRUE(RowsAre(leftImage, 9, 16, GlBlue));
        EXPECT_TRUE(RowsAre(rightImage, 0, 12, round == 0 ? RGB(255, 0, 0) : GlBlue));
    }
    EXPECT_TRUE(wglDeleteContext(leftContext));
    EXPECT_TRUE(wglDeleteContext(rightContext));
}

TEST_F(CWglContextTest, ACaptureOnAnotherThreadSeesWholeFrames) {
    HWND window = GlChild(64, 32);
    HGLRC context = CreateGlContextFor(window);
    std::atomic<bool> done{false};
    int torn = 0;
    int captures = 0;
    std::thread capturer([&] {
        while (!done.load()) {
            const SImage image = CaptureClient(window);
            // Each frame is one flat colour, so an image is whole when its rows all match its
            // first pixel. The capturer needn't know which frame it caught.
            const COLORREF first = image.At(0, 0);
            torn += RowsAre(image, 0, image.height, first) ? 0 : 1;
            ++captures;
        }
    });
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    for (int frame = 0; frame < 40; ++frame) {
        glClearColor(frame % 2 == 0 ? 1.0f : 0.0f, frame % 2 == 0 ? 0.0f : 1.0f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
    }
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(window, dc);
    done = true;
    capturer.join();
    EXPECT_EQ(torn, 0) << "of " << captures << " captures";
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, TheSameSceneRendersToTheSamePixels) {
    HWND window = GlChild(48, 32);
    HGLRC context = CreateGlContextFor(window);
    const auto scene = [] {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POLYGON_SMOOTH);
        glShadeModel(GL_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A vertex is rotated first and then moved 3 away from the eye. The corners are at most
        // about 1.73 from the origin, so their depths stay between 1.27 and 4.73, inside the
        // frustum's range of 1 to 10.
        glTranslatef(0, 0, -3);
        glRotatef(30, 1, 1, 0);
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 0);
        glVertex3f(0, 1, 0);
        glColor3f(0, 1, 0);
        glVertex3f(-1, -1, 1);
        glColor3f(0, 0, 1);
        glVertex3f(1, -1, 1);
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_QUADS);
        glColor4f(1, 1, 0, 0.5f);
        glVertex3f(-1, -1, -1);
        glVertex3f(1, -1, -1);
        glVertex3f(1, 1, -1);
        glVertex3f(-1, 1, -1);
        glEnd();
        // Back to filled polygons: the mode outlives the scene, and the second run would otherwise
        // draw its triangle as an outline and differ from the first.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    };
    RenderGlFrame(window, context, scene);
    const SImage first = CaptureClient(window);
    // A white frame goes in between so the second capture can't be the first picture left
    // standing.
    RenderGlFrame(window, context, ClearTo(1, 1, 1));
    RenderGlFrame(window, context, scene);
    const SImage second = CaptureClient(window);
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_FALSE(RowsAre(first, 0, 32, GlBlack)) << "the scene drew something";
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, PrintingAGlWindowDrawsNothingOfItsFrame) {
    HWND window = GlChild(8, 8);
    HGLRC context = CreateGlContextFor(window);
    RenderGlFrame(window, context, ClearTo(1, 0, 0));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT whole{0, 0, 8, 8};
    HBRUSH blue = CreateSolidBrush(GlBlue);
    FillRect(memory, &whole, blue);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    EXPECT_EQ(GetPixel(memory, 4, 4), GlBlue);
    EXPECT_TRUE(RowsAre(CaptureClient(window), 0, 8, GlRed)) << "the capture shows the swapped frame";
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(blue);
    DeleteDC(memory);
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglContextTest, GlExtensionFunctionsComeFromTheRenderer) {
    HWND window = GlChild(4, 4);
    HGLRC context = CreateGlContextFor(window);
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_NE(wglGetProcAddress("glSampleCoverageARB"), nullptr);
    // The name decides the answer: a function of the renderer is found, an unknown name with the
    // wgl prefix isn't, and neither is printf, which belongs to the C library and not to GL.
    EXPECT_EQ(wglGetProcAddress("wglNoSuchFunction"), nullptr);
    EXPECT_EQ(wglGetProcAddress("printf"), nullptr);
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(window, dc);
    EXPECT_TRUE(wglDeleteContext(context));
}

} // namespace
