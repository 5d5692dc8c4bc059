// Tests of the OpenGL widget base through the WGL stand-in: the classic pixel format, the upgrade
// to a multisampled one for each driver configuration, the driver's strings, the context's life
// with the window, a context that is never left current, and a renderer that refuses a context.
#include "Orvik/GUI/OpenGL/OpenGLWidgetBase.h"

#include "Platform/Desktop/OpenGLDriver.h"
#include "Platform/Desktop/Testing.h"

#include "OpenGLTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Orvik::GUI::INativeEvent;
using Orvik::GUI::OpenGL::COpenGLWidgetBase;
using Platform::Desktop::EMultisample;

namespace {

// Clears to a colour of its own on every frame and records what the base asked of it, with
// whether a context was current then.
class CRecordingGlWidget : public COpenGLWidgetBase {
public:
    // The "without" entries turn a call made with no current context into a mismatch in the
    // expected list, so the tests need no separate check for it.
    void SetupViewport() override { calls.push_back(wglGetCurrentContext() != nullptr ? "setup" : "setup without"); }
    void RenderScene() override {
        calls.push_back(wglGetCurrentContext() != nullptr ? "render" : "render without");
        // These components come back as 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, the
        // colour the paint test looks for in the captured window.
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void HandleNativeEvent(INativeEvent& event) override {
        // Counted before the base handles the message. One call of Create can raise this to 2 when
        // the base replaces its first window to change the pixel format.
        if (event.GetMessage() == WM_CREATE)
            ++windowsCreated;
        COpenGLWidgetBase::HandleNativeEvent(event);
        // Once set, this stays true, so a single message that leaves a context current is still
        // seen when the test checks at its end.
        currentAfterMessage = currentAfterMessage || wglGetCurrentContext() != nullptr;
    }
    // The flag is read on every call, so a test has to set it before Create for the refusing
    // target to receive the creation event.
    Orvik::GUI::IWidgetEventsTarget& GetEventsTarget() override {
        return refuseCreation ? m_refusing : COpenGLWidgetBase::GetEventsTarget();
    }

    std::vector<std::string> calls;
    int windowsCreated = 0;
    bool currentAfterMessage = false;
    bool refuseCreation = false;

private:
    struct CRefusingTarget : Orvik::GUI::CNativeWidgetEventsHandler {
        explicit CRefusingTarget(Orvik::GUI::IWindowProc& procedure) : CNativeWidgetEventsHandler(procedure) {}
        bool OnCreate(const Orvik::GUI::IWindowCreateEvent&) override { return false; }
    };
    // Bound to this widget as its window procedure. Apart from the creation event, the target
    // behaves like the handler it derives from.
    CRefusingTarget m_refusing{*this};
};

class OpenGLWidgetBases : public GUITest::CContentPanelTest {
protected:
    OpenGLWidgetBases() { widget.SetSize({120, 90}); }
    // Neither setting belongs to a widget, so both would carry over into later tests. Resetting
    // them here also covers a test that a failed ASSERT ends early.
    ~OpenGLWidgetBases() override {
        Platform::Desktop::SetMultisampleMode(EMultisample::Samples4);
        Platform::Testing::FailNextGlContexts(0);
    }

    int WindowPixelFormat() {
        HDC dc = GetDC(widget.GetHandle());
        const int format = GetPixelFormat(dc);
        ReleaseDC(widget.GetHandle(), dc);
        return format;
    }

    CRecordingGlWidget widget;
};

} // namespace

TEST_F(OpenGLWidgetBases, AskForADoubleBufferedRgbaFormatOf32ColourAnd32DepthBitsAndNothingElse) {
    ASSERT_TRUE(widget.Create(content));
    // Value-initialised, so every field not named below is zero, and the memcmp fails if the
    // widget asks for anything extra, such as stencil or alpha bits.
    PIXELFORMATDESCRIPTOR expected{};
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    expected.iPixelType = PFD_TYPE_RGBA;
    expected.cColorBits = 32;
    expected.cDepthBits = 32;
    EXPECT_EQ(std::memcmp(&widget.GetPixelFormatDescriptor(), &expected, sizeof(expected)), 0);
}

// The stand-in's formats: 1 the classic double-buffered one, 3 with 4 samples, 4 with 2 samples.
TEST_F(OpenGLWidgetBases, UpgradeToTheBestMultisampledFormatTheDriverOffersByCreatingTheWindowAgain) {
    // Windows lets a window's pixel format be set only once, so moving to a multisampled format
    // takes a second window. With samples on offer two windows are created, and without them the
    // first one stays with format 1.
    const struct {
        EMultisample mode;
        int windows;
        int format;
    } drivers[] = {{EMultisample::Samples4, 2, 3}, {EMultisample::Samples2, 2, 4}, {EMultisample::None, 1, 1}};
    for (const auto& driver : drivers) {
        SCOPED_TRACE(static_cast<int>(driver.mode));
        // Set before Create, because the format is chosen while the window is being created.
        Platform::Desktop::SetMultisampleMode(driver.mode);
        CRecordingGlWidget view;
        view.SetSize({60, 40});
        ASSERT_TRUE(view.Create(content));
        EXPECT_EQ(view.windowsCreated, driver.windows);
        EXPECT_EQ(view.GetPixelFormatIndex(), driver.format);
        // The window itself is asked as well, so the index the widget reports is checked against
        // the format really in force.
        HDC dc = GetDC(view.GetHandle());
        EXPECT_EQ(GetPixelFormat(dc), driver.format);
        ReleaseDC(view.GetHandle(), dc);
        EXPECT_NE(view.GetRenderingContext(), nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}

TEST_F(OpenGLWidgetBases, KeepTheDriverStringsOfTheFirstContextAndHaveNoneBeforeCreation) {
    EXPECT_STREQ(widget.GetVendor().GetText(), "");
    EXPECT_STREQ(widget.GetRenderer().GetText(), "");
    EXPECT_STREQ(widget.GetVersion().GetText(), "");
    ASSERT_TRUE(widget.Create(content));
    std::string vendor;
    std::string renderer;
    std::string version;
    {
        // glGetString needs a current context and the widget leaves none behind, so the expected
        // strings are read through a second context on the top window. They are copied because
        // that context is gone after the block.
        OpenGLTest::CCurrentContext other(top);
        vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    }
    EXPECT_FALSE(vendor.empty());
    EXPECT_EQ(widget.GetVendor().GetText(), vendor);
    EXPECT_EQ(widget.GetRenderer().GetText(), renderer);
    EXPECT_EQ(widget.GetVersion().GetText(), version);
}

TEST_F(OpenGLWidgetBases, SizeAndPaintRunWithTheContextCurrentAndNoHandlerLeavesItCurrent) {
    ASSERT_TRUE(widget.Create(content));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    Platform::Desktop::PumpUntilIdle();
    // Creation causes setup and render calls of its own. They are pumped out and dropped so that
    // the lists below hold only what each step adds.
    widget.calls.clear();
    widget.SetSize({100, 70}); // the new size is also repainted
    Platform::Desktop::PumpUntilIdle();
    // A resize costs one setup and one render, while the Invalidate that follows adds a render
    // with no new setup.
    EXPECT_EQ(widget.calls, (std::vector<std::string>{"setup", "render"}));
    widget.Invalidate();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(widget.calls, (std::vector<std::string>{"setup", "render", "render"}));
    EXPECT_FALSE(widget.currentAfterMessage);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    // The frame reached the window's pixels through SwapBuffers.
    const Platform::Desktop::SImage image = OpenGLTest::CaptureView(widget.GetHandle(), "OpenGLWidgetBaseFrame");
    // An ASSERT, because the probe at (50, 35) is the centre only of a 100 by 70 image.
    ASSERT_EQ(image.width, 100);
    EXPECT_TRUE(OpenGLTest::IsNear(image.At(50, 35), RGB(51, 102, 153), 2)) << OpenGLTest::Describe(image.At(50, 35));

    // An explicit make-current and release.
    ASSERT_TRUE(widget.MakeCurrent());
    EXPECT_EQ(wglGetCurrentContext(), widget.GetRenderingContext());
    widget.ReleaseCurrent();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(OpenGLWidgetBases, DeleteTheContextWithTheWindow) {
    ASSERT_TRUE(widget.Create(content));
    ASSERT_NE(widget.GetRenderingContext(), nullptr);
    widget.DestroyHandle();
    // The context goes with the window, so MakeCurrent then reports failure through its result,
    // and callers have to check it.
    EXPECT_EQ(widget.GetRenderingContext(), nullptr);
    EXPECT_FALSE(widget.MakeCurrent());
    // Created again, it has a context again.
    ASSERT_TRUE(widget.Create(content));
    EXPECT_NE(widget.GetRenderingContext(), nullptr);
}

TEST_F(OpenGLWidgetBases, AWindowItsEventsRefuseIsNotCreatedAndGetsNoContext) {
    // Must come before Create, since the refusal is the answer to the creation event.
    widget.refuseCreation = true;
    EXPECT_FALSE(widget.Create(content));
    EXPECT_EQ(widget.GetRenderingContext(), nullptr);
    EXPECT_FALSE(widget.HasHandle());
    // -1 means that no format was chosen, as the formats in these tests count from 1.
    EXPECT_EQ(widget.GetPixelFormatIndex(), -1);
}

// Without a context the window exists and shows nothing; nothing is drawn and nothing breaks.
TEST_F(OpenGLWidgetBases, ARefusedContextLeavesAnEmptyWindow) {
    // Only the next context creation fails. It is armed before Create so that it hits the widget's
    // first context.
    Platform::Testing::FailNextGlContexts(1);
    ASSERT_TRUE(widget.Create(content));
    EXPECT_TRUE(widget.HasHandle());
    EXPECT_EQ(widget.GetRenderingContext(), nullptr);
    EXPECT_EQ(widget.windowsCreated, 1) << "no upgrade is tried without a context";
    EXPECT_STREQ(widget.GetVendor().GetText(), "");
    EXPECT_FALSE(widget.MakeCurrent());
    // With a context, the resize and the invalidation would log "setup" and "render". Here both
    // pass through the message loop and the list has to stay empty.
    widget.SetSize({80, 60});
    widget.Invalidate();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(widget.calls.empty());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}
