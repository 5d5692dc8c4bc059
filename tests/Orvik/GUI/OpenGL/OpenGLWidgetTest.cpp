// Tests of the OpenGL view with a mouse-driven viewpoint: the viewpoint's setters, events and
// reset, the projection and fixed state, the frame's transform, the test scene as the user sees it,
// and the wheel, reset, translation and trackball gestures, each one capture.
#include "Orvik/GUI/OpenGL/OpenGLWidget.h"

#include "Orvik/GUI/OpenGL/RotationMatrix.h"

#include "Orvik/DataModel/EventCounter.h"

#include "OpenGLTestSupport.h"

#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::GUI::IMouseEvent;
using Orvik::GUI::IMouseWheelEvent;
using Orvik::GUI::INativeEvent;
using Orvik::GUI::OpenGL::COpenGLWidget;
using Orvik::GUI::OpenGL::MakeRotationMatrix;

namespace {

// The test scene, counting its frames and invalidations.
class CCountingView : public COpenGLWidget {
public:
    // Counts first, then hands over to the base class, so the scene is still drawn and the image
    // tests see its real pixels.
    void RenderScene() override {
        ++frames;
        COpenGLWidget::RenderScene();
    }
    // Passes the call on after counting. Without that no repaint would be requested, and the tests
    // that pump messages and then count frames would see none.
    void Invalidate() override {
        ++invalidations;
        COpenGLWidget::Invalidate();
    }
    int frames = 0;
    int invalidations = 0;
};

// A mouse event as the toolkit hands it to the view's mouse target.
struct SViewMouseEvent : Orvik::GUI::IMouseEvent {
    // The defaults describe a plain left drag without modifier keys. The buttons are those still
    // down at the time of the event, so a button-up event passes a list without the released
    // button.
    SViewMouseEvent(int x, int y, std::vector<int> buttons = {Orvik::GUI::kLeftButton}, std::vector<int> keys = {})
        : position(x, y), buttonsDown(std::move(buttons)), keysDown(std::move(keys)) {}
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    C2DPoint GetPosition() const override { return position; }
    bool IsModifierKeyDown(int modifier) const override {
        return std::find(keysDown.begin(), keysDown.end(), modifier) != keysDown.end();
    }
    bool IsButtonDown(int button) const override {
        return std::find(buttonsDown.begin(), buttonsDown.end(), button) != buttonsDown.end();
    }
    bool IsAnyButtonDown() const override { return !buttonsDown.empty(); }

    C2DPoint position;
    std::vector<int> buttonsDown;
    std::vector<int> keysDown;
};

// A wheel turn by a signed number of steps. Shift is the one modifier it can report; a query for
// another key answers false.
struct SViewWheelEvent : Orvik::GUI::IMouseWheelEvent {
    SViewWheelEvent(int wheelSteps, bool shift) : steps(wheelSteps), shiftDown(shift) {}
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetWheelSteps() const override { return steps; }
    bool IsModifierKeyDown(int modifier) const override { return shiftDown && modifier == Orvik::GUI::kModifierShift; }
    int steps;
    bool shiftDown;
};

// Records every event of the viewpoint and the capture, by name, in order.
class CViewpointLog {
public:
    // The callbacks keep a pointer to this log, so it must stay where it was constructed. Events
    // raised before construction are not recorded, which is why tests set up the viewpoint first
    // and create the log afterwards.
    explicit CViewpointLog(COpenGLWidget& view) {
        const std::pair<const char*, Orvik::Core::IEventProvider*> events[] = {
            {"tx", &view.GetTXChangedEvent()},
            {"ty", &view.GetTYChangedEvent()},
            {"tz", &view.GetTZChangedEvent()},
            {"rx", &view.GetRXChangedEvent()},
            {"ry", &view.GetRYChangedEvent()},
            {"rz", &view.GetRZChangedEvent()},
            {"begin", &view.GetCapture().GetBeginCaptureEvent()},
            {"end", &view.GetCapture().GetEndCaptureEvent()},
        };
        for (const auto& [name, event] : events) {
            // The callback outlives this loop, so it captures a string of its own.
            const std::string logged = name;
            m_counters.push_back(
                std::make_unique<OrvikTest::CEventCounter>(*event, [this, logged] { names.push_back(logged); }));
        }
    }
    std::vector<std::string> names;

private:
    // Declared after names and so destroyed before it: the callbacks' owners go first, then the
    // vector they append to.
    std::vector<std::unique_ptr<OrvikTest::CEventCounter>> m_counters;
};

// A view of 300 x 200 at the top left of the content widget.
class OpenGLViews : public GUITest::CContentPanelTest {
protected:
    // The size is set before a window exists. A test that needs another size calls SetSize again
    // ahead of CreateView.
    OpenGLViews() { view.SetSize({300, 200}); }

    // Creates the window and lets its first paints run. The counters are cleared last, so later
    // counts hold only what the test itself causes.
    void CreateView() {
        ASSERT_TRUE(view.Create(content));
        Platform::Desktop::PumpUntilIdle();
        view.frames = 0;
        view.invalidations = 0;
    }
    Orvik::GUI::IMouseTarget& Mouse() { return view.GetMouseTarget(); }

    CCountingView view;
};

// NaN compares unequal even to itself, so a setter that only asked whether the value differs would
// take it as a change every time.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

// Works on a view without a window: storing a value, requesting a redraw and raising events need
// none. Each component gets a new log and a cleared counter, so the changes made for earlier
// components do not count.
TEST_F(OpenGLViews, ViewpointSettersActOnlyOnAChangeEachRaisingItsOwnEvent) {
    struct SComponent {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
        // False for the three scale components: changing one invalidates the view once but must
        // leave the log empty.
        bool raisesEvent;
    };
    const std::vector<SComponent> components = {
        {"tx", [&](float v) { view.SetTX(v); }, [&] { return view.GetTX(); }, true},
        {"ty", [&](float v) { view.SetTY(v); }, [&] { return view.GetTY(); }, true},
        {"tz", [&](float v) { view.SetTZ(v); }, [&] { return view.GetTZ(); }, true},
        {"rx", [&](float v) { view.SetRX(v); }, [&] { return view.GetRX(); }, true},
        {"ry", [&](float v) { view.SetRY(v); }, [&] { return view.GetRY(); }, true},
        {"rz", [&](float v) { view.SetRZ(v); }, [&] { return view.GetRZ(); }, true},
        {"sx", [&](float v) { view.SetSX(v); }, [&] { return view.GetSX(); }, false},
        {"sy", [&](float v) { view.SetSY(v); }, [&] { return view.GetSY(); }, false},
        {"sz", [&](float v) { view.SetSZ(v); }, [&] { return view.GetSZ(); }, false},
    };
    for (const SComponent& component : components) {
        SCOPED_TRACE(component.name);
        CViewpointLog log(view);
        view.invalidations = 0;
        component.set(-2.5f);
        EXPECT_FLOAT_EQ(component.get(), -2.5f);
        EXPECT_EQ(view.invalidations, 1);
        const std::vector<std::string> expected =
            component.raisesEvent ? std::vector<std::string>{component.name} : std::vector<std::string>{};
        EXPECT_EQ(log.names, expected);
        // The second identical value and the NaN must both leave the value, the count of 1 and the
        // log exactly as the first call left them.
        component.set(-2.5f); // no change
        component.set(kNaN);  // ignored
        EXPECT_FLOAT_EQ(component.get(), -2.5f);
        EXPECT_EQ(view.invalidations, 1);
        EXPECT_EQ(log.names, expected);
    }
}

// Degrees times pi / 180: 45 gives 0.7853982. The last tolerance is wider because neighbouring
// floats near pi are about 2.4e-7 apart, so 2e-7 would not allow an error of even one step.
TEST_F(OpenGLViews, AnglesAreDegreesOutsideAndRadiansInside) {
    view.SetRX(45);
    EXPECT_NEAR(view.GetRXRadians(), 0.7853982f, 2e-7f);
    EXPECT_FLOAT_EQ(view.GetRX(), 45);
    view.SetRY(90);
    EXPECT_NEAR(view.GetRYRadians(), 1.5707963f, 2e-7f);
    EXPECT_FLOAT_EQ(view.GetRY(), 90);
    view.SetRZ(-180);
    EXPECT_NEAR(view.GetRZRadians(), -3.1415927f, 1e-6f);
    EXPECT_FLOAT_EQ(view.GetRZ(), -180);
}

TEST_F(OpenGLViews, ResetRestoresTheDefaultsAndRaisesAllSixEventsEvenWithoutAChange) {
    view.SetDefaultTX(1);
    view.SetDefaultTY(-1);
    view.SetDefaultTZ(-2);
    view.SetDefaultRX(30);
    view.SetDefaultRY(-60);
    view.SetDefaultRZ(90);
    EXPECT_EQ(view.GetTX(), 0) << "defaults are stored only";
    EXPECT_EQ(view.GetRX(), 0);
    view.SetTX(5);
    // Moves one translation and one scale away from their start values, so the reset has something
    // to restore in tx and something to leave alone in sx.
    view.SetSX(3);
    // The first round really changes values, tx from 5 to 1 for instance. The second finds
    // everything at its default and must still raise the same six events.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CViewpointLog log(view);
        view.invalidations = 0;
        view.ResetViewpoint();
        EXPECT_EQ(log.names, (std::vector<std::string>{"tx", "ty", "tz", "rx", "ry", "rz"}));
        // One redraw request for the whole reset. Six separate setter calls would give up to six
        // in the first round and none in the second.
        EXPECT_EQ(view.invalidations, 1);
        EXPECT_EQ(view.GetTX(), 1);
        EXPECT_EQ(view.GetTY(), -1);
        EXPECT_EQ(view.GetTZ(), -2);
        // The angles are compared with a tolerance because they pass through radians on their way
        // in and out.
        EXPECT_NEAR(view.GetRX(), 30, 1e-4);
        EXPECT_NEAR(view.GetRY(), -60, 1e-4);
        EXPECT_NEAR(view.GetRZ(), 90, 1e-4);
        EXPECT_EQ(view.GetSX(), 3) << "the scale is no part of the viewpoint";
    }
}

TEST_F(OpenGLViews, SetUpAPerspectiveOf45DegreesAndTheFixedStateOfEvery3DView) {
    struct SSize {
        int width;
        int height;
        double aspect;
    };
    // A window without height takes a height of 1 for its aspect; for an empty one (aspect 0) GLU
    // leaves the projection as it is, and nothing can be seen anyway.
    const SSize sizes[] = {{300, 200, 1.5}, {120, 0, 120.0}, {0, 0, 0.0}};
    for (const SSize& size : sizes) {
        SCOPED_TRACE(size.height);
        // Each pass sets the size and creates the window anew. The GL calls below need the view's
        // context, so they all stay between MakeCurrent and ReleaseCurrent.
        view.SetSize({size.width, size.height});
        CreateView();
        ASSERT_TRUE(view.MakeCurrent());
        // GL starts with a clear colour of all zeros, which is also the value expected below.
        // Setting white first makes that check prove that SetupViewport wrote it.
        glClearColor(1, 1, 1, 1);
        view.SetupViewport();
        std::array<int, 4> viewport{};
        std::array<double, 16> projection{};
        std::array<double, 16> modelView{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
        GLint matrixMode = 0;
        // Read before the next line selects the projection matrix for the reference, which would
        // otherwise hide the mode that SetupViewport left.
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // GLU computes the reference in the same context. With aspect 0 it changes nothing, so the
        // identity just loaded is what gets compared.
        gluPerspective(45, size.aspect, 0.1, 100);
        std::array<double, 16> expected{};
        glGetDoublev(GL_PROJECTION_MATRIX, expected.data());
        // The viewport keeps the window's real height, even 0, although the aspect is then worked
        // out with 1: 120 x 0 gives a viewport height of 0 and an aspect of 120 / 1.
        EXPECT_EQ(viewport, (std::array<int, 4>{0, 0, size.width, size.height}));
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(projection[i])) << i;
            // The tolerance grows with the element but never falls below 1e-5. The vertical scale
            // 1 / tan(22.5 degrees), about 2.414, may be off by 2.4e-5.
            EXPECT_NEAR(projection[i], expected[i], 1e-5 * std::max(1.0, std::abs(expected[i]))) << i;
            // In a 4 x 4 matrix stored as 16 numbers the diagonal is at 0, 5, 10 and 15, the
            // multiples of 5, so this compares with the identity.
            EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0 : 0.0) << i;
        }
        EXPECT_EQ(matrixMode, GL_MODELVIEW);
        const GLenum capabilities[] = {GL_DEPTH_TEST,   GL_BLEND,          GL_LINE_SMOOTH,
                                       GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_MULTISAMPLE_ARB};
        for (const GLenum capability : capabilities)
            EXPECT_TRUE(glIsEnabled(capability)) << capability;
        const std::pair<GLenum, GLint> values[] = {
            {GL_DEPTH_FUNC, GL_LEQUAL},
            {GL_BLEND_SRC, GL_SRC_ALPHA},
            {GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
            {GL_SHADE_MODEL, GL_SMOOTH},
            {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
            {GL_LINE_SMOOTH_HINT, GL_NICEST},
            {GL_POLYGON_SMOOTH_HINT, GL_NICEST},
            {GL_POINT_SMOOTH_HINT, GL_NICEST},
        };
        for (const auto& [name, value] : values) {
            GLint actual = 0;
            glGetIntegerv(name, &actual);
            EXPECT_EQ(actual, value) << name;
        }
        std::array<float, 4> clearColour{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
        EXPECT_EQ(clearColour, (std::array<float, 4>{0, 0, 0, 0}));
        float clearDepth = 0;
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        EXPECT_EQ(clearDepth, 1.0f);
        view.ReleaseCurrent();
    }
}

namespace {

// Reads the model-view matrix the scene is drawn under, and the matrix mode.
class CSceneMatrixView : public COpenGLWidget {
public:
    // Draws nothing. It runs inside RenderScene while the viewpoint's transform is in force, so
    // the test can look at that matrix after the frame is over.
    void DrawScene() override { glGetFloatv(GL_MODELVIEW_MATRIX, seen.data()); }
    std::array<float, 16> seen{};
};

} // namespace

// Builds the expected matrix with plain GL calls in the view's own context, then lets RenderScene
// build its own and compares the two.
TEST_F(OpenGLViews, DrawTheSceneTranslatedThenTurnedThenScaledAndRestoreTheMatrixAfter) {
    CSceneMatrixView matrixView;
    matrixView.SetSize({40, 30});
    ASSERT_TRUE(matrixView.Create(content));
    matrixView.SetTX(0.5f);
    matrixView.SetTY(-1);
    matrixView.SetTZ(-4);
    matrixView.SetRX(20);
    matrixView.SetRY(-35);
    matrixView.SetRZ(110);
    matrixView.SetSX(2);
    matrixView.SetSY(0.5f);
    matrixView.SetSZ(3);
    ASSERT_TRUE(matrixView.MakeCurrent());
    matrixView.SetupViewport();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL multiplies each call on the right, so a vertex meets them in reverse: scaled first, then
    // turned about z, y and x, and moved last. Swapping two of these lines changes the matrix.
    glTranslatef(0.5f, -1, -4);
    // The angles are negated: the view's rx of 20 is a glRotatef of -20. This agrees with the
    // viewpoint rotation being the transpose of the usual one.
    glRotatef(-20, 1, 0, 0);
    glRotatef(35, 0, 1, 0);
    glRotatef(-110, 0, 0, 1);
    glScalef(2, 0.5f, 3);
    std::array<float, 16> expected{};
    glGetFloatv(GL_MODELVIEW_MATRIX, expected.data());
    // The frame starts from the identity, so finding the identity again afterwards shows that
    // RenderScene put back what it found.
    glLoadIdentity();
    matrixView.RenderScene();
    std::array<float, 16> after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    matrixView.ReleaseCurrent();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(matrixView.seen[i], expected[i], 1e-5f) << i;
        EXPECT_EQ(after[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST_F(OpenGLViews, ShowTheTestSceneOfAPyramidAndACubeOnBlack) {
    CreateView();
    // The eye is at the origin, so the scene has to move away along negative z to lie between the
    // clipping planes at 0.1 and 100.
    view.SetTZ(-6);
    const Platform::Desktop::SImage straight = OpenGLTest::CaptureView(view.GetHandle(), "OpenGLTestScene");
    ASSERT_EQ(straight.width, 300);
    EXPECT_EQ(view.frames, 1);
    struct SProbe {
        const char* what;
        std::array<float, 3> model;
        COLORREF colour;
    };
    // Inside the faces seen from the front: the cube's red front, the pyramid's front face near its
    // red apex (0.8 apex, 0.1 of each front corner: 0.8 red, 0.1 green, 0.1 blue).
    const SProbe front[] = {
        {"cube front", {1.5f, 0, 1}, RGB(255, 0, 0)},
        {"cube front corner", {1.5f + 0.8f, -0.8f, 1}, RGB(255, 0, 0)},
        {"pyramid near apex", {-1.5f, 0.6f, 0.2f}, RGB(204, 25, 25)},
    };
    // ProjectInView uses the view's present viewpoint, so the probes must be taken before the tilt
    // below. The apex colour is 0.8 * 255 = 204 and 0.1 * 255 = 25.5, compared with a tolerance.
    for (const SProbe& probe : front) {
        const POINT at = OpenGLTest::ProjectInView(view, probe.model[0], probe.model[1], probe.model[2]);
        EXPECT_TRUE(OpenGLTest::IsNear(straight.At(at.x, at.y), probe.colour))
            << probe.what << " at " << at.x << ", " << at.y << ": " << OpenGLTest::Describe(straight.At(at.x, at.y));
    }
    // The cube's front lies 5 units from the eye, where 100 pixels cover 5 * tan(22.5 degrees) =
    // 2.07 units. It reaches from about x = 174 to 271 and down to about y = 148, clear of the
    // points at the right and bottom.
    for (const POINT background : {POINT{3, 3}, POINT{150, 190}, POINT{296, 100}})
        EXPECT_EQ(straight.At(background.x, background.y), RGB(0, 0, 0)) << background.x << ", " << background.y;

    // Tilted towards the viewer, the cube shows its green top.
    view.SetRX(-30);
    // The angle is applied negated, so -30 tips the top towards the eye. Before that the eye was
    // level with the cube's centre and the top face was hidden.
    const Platform::Desktop::SImage tilted = OpenGLTest::CaptureView(view.GetHandle(), "OpenGLTestSceneTilted");
    const POINT top = OpenGLTest::ProjectInView(view, 1.5f, 1, 0);
    EXPECT_TRUE(OpenGLTest::IsNear(tilted.At(top.x, top.y), RGB(0, 255, 0)))
        << OpenGLTest::Describe(tilted.At(top.x, top.y));
    const POINT face = OpenGLTest::ProjectInView(view, 1.5f, -0.3f, 1);
    EXPECT_TRUE(OpenGLTest::IsNear(tilted.At(face.x, face.y), RGB(255, 0, 0)))
        << OpenGLTest::Describe(tilted.At(face.x, face.y));
}

// A step is -0.3, or -0.03 with Shift, and the result is clamped to -10 and 0. From -5, 40 steps
// with Shift give -5 - 1.2 = -6.2; from -9.9 one step would give -10.2 and stops at -10.
TEST_F(OpenGLViews, TheWheelMovesAlongZWithinMinusTenAndZeroOneGestureEach) {
    const struct {
        float from;
        int steps;
        bool shift;
        float to;
    } turns[] = {
        {0, 1, false, -0.3f},   {0, 10, false, -3},   {0, -1, false, 0},      {0, 1, true, -0.03f},
        {-9.9f, 1, false, -10}, {-10, 3, false, -10}, {-1, -2, false, -0.4f}, {-5, 40, true, -6.2f},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.from) + " by " + std::to_string(turn.steps));
        // Set before the log exists, so the tz event of this preparation is not taken for one of
        // the gesture.
        view.SetTZ(turn.from);
        CViewpointLog log(view);
        Mouse().OnMouseWheel(SViewWheelEvent(turn.steps, turn.shift));
        EXPECT_NEAR(view.GetTZ(), turn.to, 1e-5f);
        // When the clamp leaves tz where it was, as for one step back from 0, the capture still
        // begins and ends but no tz event comes between.
        const std::vector<std::string> expected = turn.from == turn.to ? std::vector<std::string>{"begin", "end"}
                                                                       : std::vector<std::string>{"begin", "tz", "end"};
        EXPECT_EQ(log.names, expected);
    }
}

TEST_F(OpenGLViews, TheWheelReachesTheViewThroughTheWindow) {
    CreateView();
    // Windows sends wheel messages to the window with the focus, so without this the turn would
    // not reach the view.
    view.SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    CViewpointLog log(view);
    // Two notches in a single turn: tz moves by 2 * -0.3 = -0.6 within one capture, not two.
    ASSERT_TRUE(Platform::Desktop::TurnWheel(2 * WHEEL_DELTA));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_NEAR(view.GetTZ(), -0.6f, 1e-6f);
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "tz", "end"}));
    EXPECT_EQ(view.frames, 1);
}

TEST_F(OpenGLViews, TheRightButtonResetsInsideItsOwnCaptureAndClosesARunningDrag) {
    CreateView();
    view.SetDefaultTZ(-6);
    view.SetTZ(-3);
    {
        CViewpointLog log(view);
        // With no drag running the reset opens a capture for itself, and all six viewpoint events
        // fall between its begin and end.
        Mouse().OnRightButtonDown(SViewMouseEvent(10, 10, {Orvik::GUI::kRightButton}));
        EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "tx", "ty", "tz", "rx", "ry", "rz", "end"}));
        EXPECT_EQ(view.GetTZ(), -6);
    }
    CViewpointLog log(view);
    Mouse().OnLeftButtonDown(SViewMouseEvent(100, 100));
    Mouse().OnRightButtonDown(SViewMouseEvent(100, 100, {Orvik::GUI::kLeftButton, Orvik::GUI::kRightButton}));
    EXPECT_FALSE(view.GetCapture().IsCapturing()) << "the reset's end closes the drag's capture";
    // Both buttons down: the drag translates.
    Mouse().OnMouseDrag(SViewMouseEvent(130, 100, {Orvik::GUI::kLeftButton, Orvik::GUI::kRightButton}));
    // The drag goes on without a capture. The pointer moved 30 pixels to the right and none
    // vertically, so only tx changes.
    EXPECT_GT(view.GetTX(), 0);
    Mouse().OnLeftButtonUp(SViewMouseEvent(130, 100, {Orvik::GUI::kRightButton}));
    // The left button gives the one begin, and the reset within the running capture adds none. The
    // reset's end closes it, so the tx of the later drag stands alone and releasing the left
    // button adds no second end.
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "tx", "ty", "tz", "rx", "ry", "rz", "end", "tx"}));
}

// At tz = -6 the plane z = tz shows 2 * 6 * tan(22.5 degrees) units over the view's height.
TEST_F(OpenGLViews, AControlDragMovesTheSceneWithThePointerOnThePlaneOfTheViewpoint) {
    CreateView();
    view.SetTZ(-6);
    // Half the 45 degree field of view is pi / 8, so a pixel is 12 * 0.41421 / 200 = 0.02485
    // units. The drag of 30 by 20 pixels then moves the scene by about 0.746 and -0.497; y changes
    // sign because window coordinates grow downwards.
    const double unitsPerPixel = 2 * 6 * std::tan(std::numbers::pi / 8) / 200;
    CViewpointLog log(view);
    Mouse().OnLeftButtonDown(SViewMouseEvent(150, 100));
    // Control with the left button translates just as both buttons together do; without it the
    // same drag would turn the scene.
    Mouse().OnMouseDrag(SViewMouseEvent(180, 120, {Orvik::GUI::kLeftButton}, {Orvik::GUI::kModifierControl}));
    Mouse().OnLeftButtonUp(SViewMouseEvent(180, 120, {}));
    EXPECT_NEAR(view.GetTX(), 30 * unitsPerPixel, 1e-3);
    EXPECT_NEAR(view.GetTY(), -20 * unitsPerPixel, 1e-3) << "the scene follows the pointer down";
    EXPECT_EQ(view.GetRX(), 0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "tx", "ty", "end"}));
}

// The pointer moves from a to -a across the centre: the trackball turns by acos(1 - 2 a^2) about
// the vertical axis, which the angles show as ry = -that.
TEST_F(OpenGLViews, ADragTurnsTheSceneWithTheTrackballAndRaisesOnlyTheRotationEvents) {
    CreateView();
    view.SetTZ(-6);
    // Both points are 40 pixels from the middle at 150, and width - 1 = 299 pixels span the range
    // from -1 to 1, so a = 80 / 299 = 0.2676.
    const double a = 40.0 * 2 / 299;
    // On the unit sphere the points (a, 0, z) and (-a, 0, z) have the dot product z^2 - a^2 = 1 -
    // 2 a^2. Here that is 0.8568, an angle of about 31.04 degrees.
    const double expected = std::acos(1 - 2 * a * a) * 180 / std::numbers::pi;
    CViewpointLog log(view);
    Mouse().OnLeftButtonDown(SViewMouseEvent(110, 100));
    Mouse().OnMouseDrag(SViewMouseEvent(190, 100));
    Mouse().OnLeftButtonUp(SViewMouseEvent(190, 100, {}));
    EXPECT_NEAR(view.GetRY(), -expected, 1e-3);
    EXPECT_NEAR(view.GetRX(), 0, 1e-4);
    EXPECT_NEAR(view.GetRZ(), 0, 1e-4);
    // A turn sets the rotation as a whole, so rx and rz are announced too although they stay at 0.
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "rx", "ry", "rz", "end"}));
    EXPECT_EQ(view.GetTX(), 0);
}

TEST_F(OpenGLViews, ABurstOfMovesCostsOneFrame) {
    CreateView();
    view.SetTZ(-6);
    // Lets the redraw requested by SetTZ happen now; otherwise it would be counted with the burst.
    Platform::Desktop::PumpUntilIdle();
    view.frames = 0;
    Mouse().OnLeftButtonDown(SViewMouseEvent(100, 100));
    for (int step = 1; step <= 12; ++step)
        Mouse().OnMouseDrag(SViewMouseEvent(100 + 5 * step, 100 + 2 * step));
    EXPECT_EQ(view.frames, 0) << "nothing is drawn from a mouse handler";
    // The twelve moves only requested redraws, and Windows merges those into a single paint once
    // messages are handled.
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(view.frames, 1);
    Mouse().OnLeftButtonUp(SViewMouseEvent(160, 124, {}));
    EXPECT_NE(view.GetRY(), 0);
}

TEST_F(OpenGLViews, AMoveThatStaysPutOrAThinWindowTurnsNothingButTheLastPointMoves) {
    // With a width of 1 the horizontal span, width - 1, is 0, so pointer positions cannot be
    // scaled to the trackball. The drag from y = 20 to 150 must then raise no event.
    view.SetSize({1, 200});
    CreateView();
    CViewpointLog log(view);
    Mouse().OnLeftButtonDown(SViewMouseEvent(0, 20));
    Mouse().OnMouseDrag(SViewMouseEvent(0, 150));
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin"}));
    // Widened, a move to where the pointer last was is no move at all.
    view.SetSize({300, 200});
    Platform::Desktop::PumpUntilIdle();
    // The thin window turned nothing but must have remembered (0, 150). Had the last point stayed
    // at (0, 20), this would be a move of 130 pixels and would turn the scene.
    Mouse().OnMouseDrag(SViewMouseEvent(0, 150));
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(view.GetRX(), 0);
    EXPECT_EQ(view.GetRY(), 0);
    // While not dragging a move does nothing.
    Mouse().OnLeftButtonUp(SViewMouseEvent(0, 150, {}));
    // The event reports the left button as down, yet no drag is running after the button-up, so
    // the button state alone must not start one.
    Mouse().OnMouseDrag(SViewMouseEvent(200, 10));
    EXPECT_EQ(log.names, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(OpenGLViews, ADragReachesTheViewThroughTheWindowAsOneCapture) {
    CreateView();
    view.SetTZ(-6);
    CViewpointLog log(view);
    // Puts the pointer in place before the press, so the drag starts at this point and the move
    // there is not part of it.
    GUITest::MoveMouseAndPump(view.GetHandle(), POINT{120, 100});
    GUITest::PressAndPump();
    GUITest::MoveMouseAndPump(view.GetHandle(), POINT{160, 90});
    GUITest::ReleaseAndPump();
    // Must stop the test here: front and back of an empty vector are undefined.
    ASSERT_FALSE(log.names.empty());
    EXPECT_EQ(log.names.front(), "begin");
    EXPECT_EQ(log.names.back(), "end");
    // A drag to the right gives a negative ry, as in the trackball test. The exact angle and the
    // number of events between begin and end are left open.
    EXPECT_LT(view.GetRY(), 0);
    EXPECT_FALSE(view.GetCapture().IsCapturing());
}

// Angles to the rotation handed to GL and back: the same angles away from the poles; at a pole,
// angles that give the same rotation. A matrix just beyond a pole still gives finite angles.
TEST(OpenGLViewAngles, ComeBackFromTheRotationMatrixOrReproduceItAtThePoles) {
    const double half = std::numbers::pi / 2;
    // Radians about x, y and z. In the first five y lies strictly between the poles at plus and
    // minus pi / 2, since beyond them another triple describes the same rotation and the angles
    // could not come back unchanged.
    const std::array<std::array<float, 3>, 9> triples{{
        {0, 0, 0},
        {0.3f, -0.2f, 0.1f},
        {-2.9f, 1.2f, 3.0f},
        {1.0f, -1.5f, -0.7f},
        {3.1f, 0.01f, -3.1f},
        {0.4f, static_cast<float>(half), 0.9f},
        {-1.3f, static_cast<float>(-half), 0.2f},
        {2.0f, static_cast<float>(half), -2.5f},
        {0, static_cast<float>(-half), 0},
    }};
    for (const auto& angles : triples) {
        SCOPED_TRACE(std::to_string(angles[0]) + " " + std::to_string(angles[1]) + " " + std::to_string(angles[2]));
        float matrix[16];
        MakeRotationMatrix(matrix, angles[0], angles[1], angles[2]);
        float back[3];
        COpenGLWidget::AnglesFromMatrix(matrix, back);
        float again[16];
        MakeRotationMatrix(again, back[0], back[1], back[2]);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(again[i], matrix[i], 2e-5f) << i;
        // Within 0.01 of a pole only the matrices are compared. The y of -1.5 is about 0.07 away
        // and still has to come back as it was.
        if (std::abs(std::abs(angles[1]) - half) > 0.01) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i], angles[i], 1e-4f) << i;
        } else {
            // At a pole x and z turn about the same line, so only their combination is fixed; z
            // becomes 0 and x carries it all. For (0.4, pi / 2, 0.9) only x - z = -0.5 counts, so
            // x comes back as about -0.5.
            EXPECT_EQ(back[2], 0);
        }
    }
    float beyond[16];
    MakeRotationMatrix(beyond, 0.5f, static_cast<float>(half), 0);
    // This element is -sin(y), here -1, and is moved one float further out to about -1.0000001. An
    // arcsine of that value would be NaN, so the conversion has to cope with rounding that leaves
    // the range.
    beyond[8] = std::nextafter(beyond[8] < 0 ? -1.0f : 1.0f, beyond[8] < 0 ? -2.0f : 2.0f);
    float angles[3];
    COpenGLWidget::AnglesFromMatrix(beyond, angles);
    for (const float angle : angles)
        EXPECT_TRUE(std::isfinite(angle));
}
