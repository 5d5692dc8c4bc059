// The WGL stand-in's pixel formats: the classic choice, one format per window, the ARB query with
// its value rules and bad input, and the desktop's multisample modes as an OpenGL widget meets them.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "WglTestSupport.h"
#include "WindowTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace PlatformTest;
using Platform::Desktop::EMultisample;

namespace {

// The classic descriptor an OpenGL widget asks for: 32 colour bits, 32 depth bits, double buffer.
PIXELFORMATDESCRIPTOR WidgetDescriptor() {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    // 32 depth bits are more than any of the four formats offers. ChoosePixelFormat looks for the
    // closest match, so this still leads to format 1; the ARB query, where depth is a minimum,
    // finds nothing for 32.
    descriptor.cColorBits = 32;
    descriptor.cDepthBits = 32;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

// The widget's multisample request for a sample count, in its order.
std::vector<int> MultisampleRequest(int samples) {
    // A list of attribute and value pairs that ends at a 0 in an attribute's place. Colour is 24
    // here and not the 32 of the classic descriptor, because the ARB count leaves out alpha, which
    // is asked for separately.
    return {WGL_DRAW_TO_WINDOW_ARB,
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
}

PFNWGLCHOOSEPIXELFORMATARBPROC ArbChooser() {
    // Looked up again for each use instead of being kept: whether the entry point exists depends
    // on the multisample mode, which tests change.
    return reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(wglGetProcAddress("wglChoosePixelFormatARB"));
}

class CWglPixelFormatTest : public CMessageTest {
protected:
    // The mode outlives a test, so it is put back here. A destructor also runs after a failed
    // ASSERT, which ends only the test body; otherwise the next test could miss formats 3 and 4.
    ~CWglPixelFormatTest() override { Platform::Desktop::SetMultisampleMode(EMultisample::Samples4); }

    HWND GlWindow(int width = 16, int height = 8) {
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        return Child(top, WS_CHILD | WS_VISIBLE, {0, 0, width, height});
    }
};

TEST_F(CWglPixelFormatTest, GluReachesTheRendererThroughTheStandIn) {
    HWND window = GlWindow();
    HGLRC context = CreateGlContextFor(window);
    ASSERT_NE(context, nullptr);
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 2, 0.1, 100);
    GLdouble matrix[16]{};
    glGetDoublev(GL_PROJECTION_MATRIX, matrix);
    // The expected values follow from gluPerspective(45, 2, 0.1, 100). Element 5 is the cotangent
    // of 22.5 degrees, 2.4142136, and element 0 is that divided by the aspect of 2. Elements 10
    // and 14 are (100 + 0.1) / (0.1 - 100) and 2 * 100 * 0.1 / (0.1 - 100). The matrix is stored
    // by columns, which puts the -1 at index 11.
    EXPECT_NEAR(matrix[5], 2.4142136, 1e-6) << "GL calls reached a dispatch table without the context";
    EXPECT_NEAR(matrix[0], 1.2071068, 1e-6);
    EXPECT_NEAR(matrix[10], -100.1 / 99.9, 1e-6);
    EXPECT_EQ(matrix[11], -1);
    EXPECT_NEAR(matrix[14], -20.0 / 99.9, 1e-6);
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(window, dc);
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(CWglPixelFormatTest, TheWidgetDescriptorChoosesTheDoubleBufferedFormatAndDescribesIt) {
    HWND window = GlWindow();
    HDC dc = GetDC(window);
    const PIXELFORMATDESCRIPTOR asked = WidgetDescriptor();
    EXPECT_EQ(ChoosePixelFormat(dc, &asked), 1);
    PIXELFORMATDESCRIPTOR single = asked;
    single.dwFlags &= ~PFD_DOUBLEBUFFER;
    EXPECT_EQ(ChoosePixelFormat(dc, &single), 2);
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);

    PIXELFORMATDESCRIPTOR described{};
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof(described), &described), 4);
    EXPECT_EQ(described.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_EQ(described.dwFlags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(described.cColorBits, 32);
    EXPECT_EQ(described.cAlphaBits, 8);
    EXPECT_EQ(described.cDepthBits, 24);
    EXPECT_EQ(described.cStencilBits, 0);
    EXPECT_EQ(described.cAccumBits, 0);
    EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof(described), &described), 4);
    EXPECT_EQ(described.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), 4) << "the number of formats";
    EXPECT_EQ(DescribePixelFormat(dc, 5, sizeof(described), &described), 0);
    // A short size writes no further than it says.
    PIXELFORMATDESCRIPTOR partial;
    std::memset(&partial, 0xAB, sizeof(partial));
    // Four bytes hold just nSize and nVersion, two each, so dwFlags right behind them must keep
    // the 0xAB pattern. nSize still reports the full structure size.
    EXPECT_EQ(DescribePixelFormat(dc, 1, 4, &partial), 4);
    EXPECT_EQ(partial.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_EQ(partial.dwFlags, 0xABABABABu);
    ReleaseDC(window, dc);
}

TEST_F(CWglPixelFormatTest, AWindowTakesOneFormatThroughAnyOfItsDcs) {
    struct SCase {
        const char* name;
        int first;
        int second;
        BOOL secondResult;
        int after;
    } cases[] = {{"the same again", 1, 1, TRUE, 1},
                 {"another one", 1, 2, FALSE, 1},
                 {"a multisampled one after the classic", 2, 3, FALSE, 2},
                 {"no such format", 1, 5, FALSE, 1}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        HWND window = GlWindow();
        HDC first = GetDC(window);
        EXPECT_EQ(GetPixelFormat(first), 0);
        EXPECT_TRUE(SetPixelFormat(first, test.first, nullptr));
        // The first DC goes back before the second is fetched, so the format found there must have
        // been kept with the window. Asking for the same format again succeeds; a different or
        // unknown one is refused and changes nothing: after 2, a request for 3 leaves 2.
        ReleaseDC(window, first);
        HDC second = GetDC(window);
        EXPECT_EQ(GetPixelFormat(second), test.first);
        EXPECT_EQ(SetPixelFormat(second, test.second, nullptr), test.secondResult);
        EXPECT_EQ(GetPixelFormat(second), test.after);
        ReleaseDC(window, second);
    }
}

TEST_F(CWglPixelFormatTest, ARecreatedWindowStartsWithoutAFormatAlsoUnderTheSameHandle) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    HWND window = Child(top, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10});
    HDC dc = GetDC(window);
    ASSERT_TRUE(SetPixelFormat(dc, 1, nullptr));
    ReleaseDC(window, dc);
    ASSERT_TRUE(DestroyWindow(window));
    // Asks for the destroyed window's handle to be given to the next window; a new window with
    // another handle would not show whether the old format is still looked up by handle.
    ASSERT_TRUE(Platform::Desktop::ReuseHandleForNextWindow(window));
    HWND again = Child(top, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10});
    ASSERT_EQ(again, window);
    dc = GetDC(again);
    EXPECT_EQ(GetPixelFormat(dc), 0);
    EXPECT_TRUE(SetPixelFormat(dc, 3, nullptr));
    EXPECT_EQ(GetPixelFormat(dc), 3);
    ReleaseDC(again, dc);
}

TEST_F(CWglPixelFormatTest, DcsThatAreNoWindowsHaveNoPixelFormat) {
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    const PIXELFORMATDESCRIPTOR asked = WidgetDescriptor();
    // Four handles that stand for no window: a memory DC, the screen's DC, null, and a window
    // handle passed where a DC belongs. Each call refuses in its own way, with FALSE, 0 or null.
    for (HDC dc : {memory, screen, static_cast<HDC>(nullptr), reinterpret_cast<HDC>(GlWindow())}) {
        SCOPED_TRACE(static_cast<const void*>(dc));
        EXPECT_FALSE(SetPixelFormat(dc, 1, &asked));
        EXPECT_EQ(GetPixelFormat(dc), 0);
        EXPECT_EQ(ChoosePixelFormat(dc, &asked), 0);
        EXPECT_EQ(wglCreateContext(dc), nullptr);
        EXPECT_FALSE(SwapBuffers(dc));
    }
    PIXELFORMATDESCRIPTOR described{};
    EXPECT_EQ(DescribePixelFormat(memory, 1, sizeof(described), &described), 4) << "any DC describes the list";
    ReleaseDC(nullptr, screen);
    DeleteDC(memory);
}

TEST_F(CWglPixelFormatTest, TheArbQueryMatchesMinimumsAndExactValuesFewestSamplesFirst) {
    struct SCase {
        const char* name;
        std::vector<int> attributes;
        std::vector<int> formats;
    } cases[] = {
        {"the widget's 4-sample request", MultisampleRequest(4), {3}},
        {"the widget's 2-sample request", MultisampleRequest(2), {4, 3}},
        {"only a double buffer", {WGL_DOUBLE_BUFFER_ARB, 1, 0}, {1, 4, 3}},
        {"a single buffer", {WGL_DOUBLE_BUFFER_ARB, 0, 0}, {2}},
        {"colour bits count no alpha", {WGL_COLOR_BITS_ARB, 32, 0}, {}},
        {"alpha bits", {WGL_ALPHA_BITS_ARB, 8, 0}, {1, 2, 4, 3}},
        {"more depth than there is", {WGL_DEPTH_BITS_ARB, 32, 0}, {}},
        {"a stencil", {WGL_STENCIL_BITS_ARB, 1, 0}, {}},
        {"no acceleration", {WGL_ACCELERATION_ARB, 0x2025, 0}, {}},
        {"sample buffers", {WGL_SAMPLE_BUFFERS_ARB, 1, 0}, {4, 3}},
        {"no attributes", {0}, {1, 2, 4, 3}},
    };
    HWND window = GlWindow();
    HDC dc = GetDC(window);
    PFNWGLCHOOSEPIXELFORMATARBPROC choose = ArbChooser();
    ASSERT_NE(choose, nullptr);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        int formats[8]{};
        UINT count = 99;
        EXPECT_TRUE(choose(dc, test.attributes.data(), nullptr, 8, formats, &count));
        // The comparison includes the order. Formats 1 and 2 have no sample buffers, 4 has 2
        // samples and 3 has 4. Sample counts are minimums, so a request for 2 finds {4, 3} with
        // the fewer samples first and one for 4 finds {3}; a double buffer value of 0 is exact and
        // finds {2}. A list nothing matches is still a success, with a count of 0.
        EXPECT_EQ(std::vector<int>(formats, formats + count), test.formats);
    }
    ReleaseDC(window, dc);
}

TEST_F(CWglPixelFormatTest, TheArbQueryRefusesBadInputWithoutReadingPastSixtyFourPairs) {
    HWND window = GlWindow();
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(nullptr);
    PFNWGLCHOOSEPIXELFORMATARBPROC choose = ArbChooser();
    ASSERT_NE(choose, nullptr);
    // 64 pairs and no terminator: the array ends where the reading must stop.
    std::vector<int> unterminated;
    for (int pair = 0; pair < 64; ++pair)
        unterminated.insert(unterminated.end(), {WGL_DEPTH_BITS_ARB, 16});
    // Dropping the last pair leaves 63 pairs, 126 values, and the 0 appended becomes the first
    // value of the 64th pair: the last place where the terminator is still accepted. The depth
    // minimum of 16 fits all four formats, hence the count of 4.
    std::vector<int> longest(unterminated.begin(), unterminated.end() - 2);
    longest.push_back(0);
    const std::vector<int> request = MultisampleRequest(4);
    const std::vector<int> unknown = {WGL_DEPTH_BITS_ARB, 16, 0x1234, 1, 0};
    int formats[4]{};
    UINT count = 0;
    struct SCase {
        const char* name;
        HDC dc;
        const int* attributes;
        UINT maxFormats;
        int* formats;
        UINT* count;
        BOOL result;
        UINT answered; // the count written, when there is one
    } cases[] = {
        {"no terminator within 64 pairs", dc, unterminated.data(), 4, formats, &count, FALSE, 0},
        {"63 pairs and the terminator", dc, longest.data(), 4, formats, &count, TRUE, 4},
        {"an unknown attribute", dc, unknown.data(), 4, formats, &count, FALSE, 0},
        {"room for no format", dc, request.data(), 0, formats, &count, TRUE, 0},
        {"no format array", dc, request.data(), 4, nullptr, &count, FALSE, 0},
        {"no count", dc, request.data(), 4, formats, nullptr, FALSE, 0},
        {"a memory DC", memory, request.data(), 4, formats, &count, FALSE, 0},
        {"no DC", nullptr, request.data(), 4, formats, &count, FALSE, 0},
        {"a window handle as DC", reinterpret_cast<HDC>(window), request.data(), 4, formats, &count, FALSE, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // 77 is an answer no case expects, so a count of 0 proves it was written, even by a
        // refused call. The case without a count pointer has nothing to compare.
        count = 77;
        EXPECT_EQ(choose(test.dc, test.attributes, nullptr, test.maxFormats, test.formats, test.count), test.result);
        if (test.count != nullptr) {
            EXPECT_EQ(count, test.answered);
        }
    }
    DeleteDC(memory);
    ReleaseDC(window, dc);
}

// An OpenGL widget's window procedure and creation, step for step: the classic format on the first
// window, and when the driver offers multisampling, a second window with the format found.
struct SGlWidgetProbe {
    PIXELFORMATDESCRIPTOR descriptor = WidgetDescriptor();
    // -1 means that no format has been chosen yet. The ARB query writes its find here, and the
    // next window's WM_CREATE takes it over.
    int formatIndex = -1;
    HGLRC context = nullptr;
    int creations = 0;
    std::string vendor, renderer, version;
};
// Global because the window procedure has to reach it: the windows are created without a creation
// parameter. It describes one widget at a time, and CreateGlWidget resets it.
SGlWidgetProbe glWidgetProbe;

LRESULT GlWidgetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ++glWidgetProbe.creations;
        HDC dc = GetDC(window);
        // The first window finds -1 and makes the classic choice. A second window finds the index
        // of the ARB query and uses it as it is.
        if (glWidgetProbe.formatIndex == -1)
            glWidgetProbe.formatIndex = ChoosePixelFormat(dc, &glWidgetProbe.descriptor);
        SetPixelFormat(dc, glWidgetProbe.formatIndex, &glWidgetProbe.descriptor);
        glWidgetProbe.context = wglCreateContext(dc);
        ReleaseDC(window, dc);
        return 0;
    }
    if (message == WM_DESTROY) {
        wglDeleteContext(glWidgetProbe.context);
        glWidgetProbe.context = nullptr;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateGlWidgetWindow(HWND parent) {
    // A class name can be registered once per process, and several widgets are made, so a static
    // keeps the result of the first call.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = GlWidgetProcedure;
        windowClass.lpszClassName = "OrvikGlWidgetProbe";
        return RegisterClassA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    // A view without a size in the skin starts at 0 x 0.
    return CreateWindowExA(0, "OrvikGlWidgetProbe", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                           nullptr, nullptr, nullptr);
}

const char* GlText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text == nullptr ? "" : reinterpret_cast<const char*>(text);
}

HWND CreateGlWidget(HWND parent) {
    glWidgetProbe = SGlWidgetProbe{};
    HWND window = CreateGlWidgetWindow(parent);
    if (window == nullptr)
        return nullptr;
    HDC dc = GetDC(window);
    EXPECT_TRUE(wglMakeCurrent(dc, glWidgetProbe.context)) << "a 0 x 0 window is bound all the same";
    glWidgetProbe.vendor = GlText(GL_VENDOR);
    glWidgetProbe.renderer = GlText(GL_RENDERER);
    glWidgetProbe.version = GlText(GL_VERSION);
    const auto choose = ArbChooser();
    if (std::strstr(GlText(GL_EXTENSIONS), "GL_ARB_multisample") != nullptr && choose != nullptr) {
        // 4 samples are tried before 2. A query that matches nothing still succeeds, so the count
        // has to be looked at too: with Samples2 the first round finds 0 formats and the second
        // finds format 4.
        for (int samples : {4, 2}) {
            const std::vector<int> attributes = MultisampleRequest(samples);
            const FLOAT noFloats[] = {0, 0};
            UINT count = 0;
            if (choose(dc, attributes.data(), noFloats, 1, &glWidgetProbe.formatIndex, &count) && count > 0) {
                // The window already has its one format, so the new one needs a new window. The
                // context is released and deleted first and its handle cleared, as the WM_DESTROY
                // sent by DestroyWindow deletes whatever handle the probe still holds. formatIndex
                // stays set for the second WM_CREATE.
                wglMakeCurrent(nullptr, nullptr);
                wglDeleteContext(glWidgetProbe.context);
                glWidgetProbe.context = nullptr;
                ReleaseDC(window, dc);
                DestroyWindow(window);
                return CreateGlWidgetWindow(parent);
            }
        }
    }
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(window, dc);
    return window;
}

TEST_F(CWglPixelFormatTest, TheMultisampleModesDecideTheFormatAnOpenGlWidgetEndsWith) {
    struct SCase {
        const char* name;
        EMultisample mode;
        bool entryPoint;
        UINT fourSamples; // formats found for 4 samples (when there is an entry point)
        UINT twoSamples;
        int finalFormat;
        int creations;
    } cases[] = {{"4", EMultisample::Samples4, true, 1, 2, 3, 2},
                 {"2", EMultisample::Samples2, true, 0, 1, 4, 2},
                 {"none", EMultisample::None, false, 0, 0, 1, 1}};
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // With Samples4 the query for 4 finds one format and the widget ends on 3; with Samples2
        // it finds none, and the query for 2 leads to 4. Both take two creations. With None there
        // is no entry point, so the first window and format 1 remain.
        Platform::Desktop::SetMultisampleMode(test.mode);
        HWND probe = Child(top, WS_CHILD | WS_VISIBLE, {0, 0, 4, 4});
        HDC probeDc = GetDC(probe);
        const auto choose = ArbChooser();
        EXPECT_EQ(choose != nullptr, test.entryPoint);
        if (choose != nullptr) {
            int formats[4]{};
            UINT count = 9;
            EXPECT_TRUE(choose(probeDc, MultisampleRequest(4).data(), nullptr, 4, formats, &count));
            EXPECT_EQ(count, test.fourSamples);
            EXPECT_TRUE(choose(probeDc, MultisampleRequest(2).data(), nullptr, 4, formats, &count));
            EXPECT_EQ(count, test.twoSamples);
        }
        ReleaseDC(probe, probeDc);
        DestroyWindow(probe);

        HWND widget = CreateGlWidget(top);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(glWidgetProbe.creations, test.creations);
        HDC dc = GetDC(widget);
        EXPECT_EQ(GetPixelFormat(dc), test.finalFormat);
        ReleaseDC(widget, dc);
        EXPECT_NE(glWidgetProbe.context, nullptr);
        EXPECT_FALSE(glWidgetProbe.vendor.empty());
        EXPECT_FALSE(glWidgetProbe.renderer.empty());
        EXPECT_FALSE(glWidgetProbe.version.empty());
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        DestroyWindow(widget);
        EXPECT_EQ(glWidgetProbe.context, nullptr);
    }
}

class CWglEnvironmentDeathTest : public testing::Test {
protected:
    // The threadsafe style runs the test program anew for the child. A plain fork would inherit
    // the state of the parent, including a mode it may already have taken from the environment.
    CWglEnvironmentDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CWglEnvironmentDeathTest, TheEnvironmentSetsTheMultisampleModeOfAFreshProcess) {
    struct SCase {
        const char* value;
        EMultisample mode;
        const char* message;
    } cases[] = {{"none", EMultisample::None, ""},
                 {"2", EMultisample::Samples2, ""},
                 {"4", EMultisample::Samples4, ""},
                 {"8", EMultisample::Samples4, "ORVIK_GL_MULTISAMPLE: unknown mode \"8\" \\(4, 2 or none\\); using 4"}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.value);
        // The child process of the death test starts afresh and reads the variable it inherits.
        setenv("ORVIK_GL_MULTISAMPLE", test.value, 1);
        // The child hands its mode to the parent as the exit code; the statement does not run in
        // the parent. An empty message pattern matches any error output, while for "8" the warning
        // is required along with the fallback to Samples4. std::_Exit ends the child without
        // running exit handlers or static destructors.
        EXPECT_EXIT(std::_Exit(static_cast<int>(Platform::Desktop::GetMultisampleMode())),
                    testing::ExitedWithCode(static_cast<int>(test.mode)), test.message);
    }
    // Removed so that processes started later don't inherit the last case's value.
    unsetenv("ORVIK_GL_MULTISAMPLE");
}

} // namespace
