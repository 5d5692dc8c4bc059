// The OpenGL view with a mouse-driven viewpoint: projection and fixed state, the frame under the
// viewpoint, the test scene, and the trackball, translation, wheel and reset gestures.
#include "Orvik/GUI/OpenGL/OpenGLWidget.h"

#include "Orvik/GUI/OpenGL/RotationMatrix.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvik::GUI::OpenGL {

namespace {

// Turns mouse gestures into a translation and three angles, and draws each frame under them. The
// mouse target passes a drag's last and current positions to Drag, which copies the viewport and
// projection out of the GL context and hands them to Translate or Rotate. These store the new
// viewpoint, invalidate and raise events. RenderScene builds the modelview matrix from the stored
// values and calls DrawScene. Drag depends on the projection that SetupViewport left in the
// context.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Below this length a trackball vector or a turning axis counts as none.
constexpr double kSmallestLength = 4.37114e-05;
// Passed as the modelview matrix to the GLU calls, which then work in eye coordinates, the space
// m_translation is in.
constexpr double kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kWheelStep = 0.3f;
constexpr float kFineWheelStep = 0.03f;
// The wheel keeps tz between these two limits; SetTZ itself doesn't clamp.
constexpr float kNearestZ = -10.0f;
constexpr float kFarthestZ = 0.0f;

struct STrackballVector {
    double x = 0;
    double y = 0;
    double z = 0;

    double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

double TrackballDot(const STrackballVector& a, const STrackballVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
STrackballVector TrackballCross(const STrackballVector& a, const STrackballVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The point of the virtual sphere under a pointer, as a unit vector from the centre (or none).
STrackballVector TrackballVector(const Core::C2DPoint& pointer, double centreX, double centreY,
                                 const Core::C2DSize& size) {
    STrackballVector vector;
    // Scales the window to -1..1 around the centre, with y turned upwards. In a window 201 wide, a
    // pointer 50 right of the centre and level with it gives x = 50 * 2 / 200 = 0.5 and z =
    // sqrt(0.75), about 0.87. Both sizes must be above 1, which Drag checks.
    vector.x = (pointer.x - centreX) * 2.0 / (size.width - 1);
    vector.y = (pointer.y - centreY) * -2.0 / (size.height - 1);
    const double squared = 1.0 - vector.x * vector.x - vector.y * vector.y;
    // Outside the unit circle there is no sphere under the pointer: z is 0, and the division by
    // the length below pulls the point back to the rim.
    vector.z = squared > 0 ? std::sqrt(squared) : 0.0;
    const double length = vector.Length();
    // Written as a negation so that a NaN length also counts as none.
    if (!(length > kSmallestLength))
        return {};
    return {vector.x / length, vector.y / length, vector.z / length};
}

void DrawCubeFace(const float colour[3], const float (&corners)[4][3]) {
    glColor3fv(colour);
    for (const auto& corner : corners)
        glVertex3fv(corner);
}

} // namespace

float COpenGLWidget::ToRadians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }

float COpenGLWidget::ToDegrees(float radians) { return static_cast<float>(radians * kDegreesPerRadian); }

COpenGLWidget::COpenGLWidget() = default;

COpenGLWidget::~COpenGLWidget() = default;

void COpenGLWidget::SetTranslation(int axis, float value) {
    if (std::isnan(value) || value == m_translation[axis])
        return;
    // Stored before the event is raised, so that a listener reading the value back gets the new
    // one.
    m_translation[axis] = value;
    Invalidate();
    m_translationChanged[axis].Notify();
}

void COpenGLWidget::SetRotation(int axis, float degrees) {
    // Compared in radians, the stored unit: two degree values that round to the same float in
    // radians count as no change.
    const float radians = ToRadians(degrees);
    if (std::isnan(radians) || radians == m_rotation[axis])
        return;
    m_rotation[axis] = radians;
    Invalidate();
    m_rotationChanged[axis].Notify();
}

void COpenGLWidget::SetScale(int axis, float value) {
    if (std::isnan(value) || value == m_scale[axis])
        return;
    m_scale[axis] = value;
    Invalidate();
}

void COpenGLWidget::ResetViewpoint() {
    // Both arrays are restored before the first event, so that no listener sees a half-reset
    // viewpoint.
    std::copy(std::begin(m_defaultTranslation), std::end(m_defaultTranslation), m_translation);
    std::copy(std::begin(m_defaultRotation), std::end(m_defaultRotation), m_rotation);
    Invalidate();
    for (Core::CEventProvider& event : m_translationChanged)
        event.Notify();
    for (Core::CEventProvider& event : m_rotationChanged)
        event.Notify();
}

void COpenGLWidget::SetupViewport() {
    // Needs the context to be current; OnWmSize calls it between MakeCurrent and ReleaseCurrent.
    const Core::C2DSize size = GetClientSize();
    glViewport(0, 0, size.width, size.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window without height still gets a finite projection.
    gluPerspective(45.0, static_cast<float>(size.width) / static_cast<float>(std::max(size.height, 1)), 0.1, 100.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // A fragment at exactly the stored depth passes, so the later drawn of two such fragments
    // shows.
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE_ARB);
}

void COpenGLWidget::RenderScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // GL applies the last matrix first: a vertex is scaled, then rotated about the scene's origin,
    // then moved. Another order would make the scale skew the rotated scene or the rotation swing
    // it around the eye.
    glTranslatef(m_translation[0], m_translation[1], m_translation[2]);
    float rotation[16];
    glMultMatrixf(MakeRotationMatrix(rotation, m_rotation[0], m_rotation[1], m_rotation[2]));
    glScalef(m_scale[0], m_scale[1], m_scale[2]);
    DrawScene();
    glPopMatrix();
}

void COpenGLWidget::DrawScene() {
    static constexpr float kRed[3] = {1, 0, 0};
    static constexpr float kGreen[3] = {0, 1, 0};
    static constexpr float kBlue[3] = {0, 0, 1};
    static constexpr float kOrange[3] = {1, 0.5f, 0};
    static constexpr float kYellow[3] = {1, 1, 0};
    static constexpr float kMagenta[3] = {1, 0, 1};

    glTranslatef(-1.5f, 0, 0);
    // The pyramid: the apex red, the base corners green and blue in turn.
    struct SCorner {
        float position[3];
        const float* colour;
    };
    static constexpr SCorner kBase[4] = {
        {{-1, -1, 1}, kGreen}, {{1, -1, 1}, kBlue}, {{1, -1, -1}, kGreen}, {{-1, -1, -1}, kBlue}};
    glBegin(GL_TRIANGLES);
    for (int face = 0; face < 4; ++face) {
        glColor3fv(kRed);
        glVertex3f(0, 1, 0);
        // The remainder closes the ring: face 3 joins corners 3 and 0.
        for (const SCorner& corner : {kBase[face], kBase[(face + 1) % 4]}) {
            glColor3fv(corner.colour);
            glVertex3fv(corner.position);
        }
    }
    glEnd();

    // Adds to the shift made for the pyramid: -1.5 + 3 puts the cube at x = 1.5. RenderScene's
    // glPopMatrix undoes both.
    glTranslatef(3, 0, 0);
    glBegin(GL_QUADS);
    DrawCubeFace(kGreen, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}});
    DrawCubeFace(kOrange, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}});
    DrawCubeFace(kRed, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}});
    DrawCubeFace(kYellow, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}});
    DrawCubeFace(kBlue, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}});
    DrawCubeFace(kMagenta, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}});
    glEnd();
}

void COpenGLWidget::AnglesFromMatrix(const float m[16], float angles[3]) {
    // Rounding can push m[8] slightly past 1, where asin would return NaN, so the poles are taken
    // by comparison and not by equality.
    if (m[8] >= 1.0f || m[8] <= -1.0f) {
        // Looking along the common axis of x and z, only their difference (or sum) is seen.
        const float sign = m[8] > 0 ? -1.0f : 1.0f; // the sign of sin(ry)
        angles[0] = std::atan2(sign * m[1], sign * m[2]);
        // For example, m[8] = -1 gives sign 1 and so ry = 90 degrees.
        angles[1] = static_cast<float>(sign * std::numbers::pi / 2);
        angles[2] = 0;
        return;
    }
    // m[8] holds -sin(ry): a value of -0.5 gives ry = 30 degrees.
    angles[1] = -std::asin(m[8]);
    const float sign = std::cos(angles[1]) >= 0 ? 1.0f : -1.0f;
    // m[9] and m[10] both carry the factor cos(ry), as do m[4] and m[0]. It cancels in the
    // quotient, but a negative one would put atan2 in the wrong quadrant, hence the sign on both
    // arguments.
    angles[0] = std::atan2(sign * m[9], sign * m[10]);
    angles[2] = std::atan2(sign * m[4], sign * m[0]);
}

void COpenGLWidget::Drag(const IMouseEvent& event, const Core::C2DPoint& last) {
    const Core::C2DSize size = GetClientSize();
    // TrackballVector divides by the width and the height less one.
    if (size.width <= 1 || size.height <= 1)
        return;
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {};
    if (!MakeCurrent())
        return; // no context: nothing to map the pointer with
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The matrices are copies by now, so the context can be released; Rotate makes it current
    // again for its own GL work.
    ReleaseCurrent();
    const Core::C2DPoint current = event.GetPosition();
    if (event.IsModifierKeyDown(kModifierControl) ||
        (event.IsButtonDown(kLeftButton) && event.IsButtonDown(kRightButton)))
        Translate(last, current, projection, viewport);
    else
        Rotate(last, current, size, projection, viewport);
}

void COpenGLWidget::Translate(const Core::C2DPoint& from, const Core::C2DPoint& to, const double projection[16],
                              const int viewport[4]) {
    // Where the pointer's line of sight meets the plane z = tz (in the downward window y).
    const auto onPlane = [&](const Core::C2DPoint& pointer, double& x, double& y) {
        // Window depth 0 lies on the near plane and depth 1 on the far plane, so the two points
        // span the line of sight.
        double nearPoint[3] = {};
        double farPoint[3] = {};
        gluUnProject(pointer.x, pointer.y, 0, kIdentityMatrix, projection, viewport, &nearPoint[0], &nearPoint[1],
                     &nearPoint[2]);
        gluUnProject(pointer.x, pointer.y, 1, kIdentityMatrix, projection, viewport, &farPoint[0], &farPoint[1],
                     &farPoint[2]);
        x = y = 0;
        // A line with no extent in z has no single crossing with the plane; the point stays at 0,
        // 0.
        if (nearPoint[2] == farPoint[2])
            return;
        // The fraction of the way from near to far. With near z = -0.1, far z = -100 and tz = -10,
        // t = 9.9 / 99.9, about 0.099.
        const double t = (nearPoint[2] - m_translation[2]) / (nearPoint[2] - farPoint[2]);
        x = nearPoint[0] + t * (farPoint[0] - nearPoint[0]);
        y = nearPoint[1] + t * (farPoint[1] - nearPoint[1]);
    };
    double oldX = 0;
    double oldY = 0;
    double newX = 0;
    double newY = 0;
    onPlane(from, oldX, oldY);
    onPlane(to, newX, newY);
    SetTX(static_cast<float>(m_translation[0] + (newX - oldX)));
    // The pointer's y went in unflipped, so moving down yields a larger y; subtracting the
    // difference moves the scene down with the pointer.
    SetTY(static_cast<float>(m_translation[1] - (newY - oldY)));
}

void COpenGLWidget::Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const Core::C2DSize& size,
                           const double projection[16], const int viewport[4]) {
    double centreX = 0;
    double windowY = 0;
    double windowZ = 0;
    gluProject(m_translation[0], m_translation[1], m_translation[2], kIdentityMatrix, projection, viewport, &centreX,
               &windowY, &windowZ);
    // gluProject counts y from the bottom, the pointer from the top: in a height of 400, a window
    // y of 100 becomes 300.
    const double centreY = size.height - windowY;
    const STrackballVector p = TrackballVector(from, centreX, centreY, size);
    const STrackballVector q = TrackballVector(to, centreX, centreY, size);
    // Rounding can lift the dot product of two unit vectors above 1, where acos would return NaN.
    const double angle = std::acos(std::clamp(TrackballDot(p, q), -1.0, 1.0)) * kDegreesPerRadian;
    // The axis is perpendicular to both vectors: from (0, 0, 1) to (1, 0, 0) it is (0, 1, 0), with
    // an angle of 90 degrees.
    const STrackballVector axis = TrackballCross(p, q);
    const double length = axis.Length();
    // Without a usable axis there is nothing to normalise. The length is tested first, so that
    // this path never leaves the context current.
    if (!(length > kSmallestLength) || !MakeCurrent())
        return;
    float rotation[16];
    float m[16] = {};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Multiplied in before the stored rotation, the new turn acts after it, and so about the axes
    // of the view and not those of the turned scene.
    glRotatef(static_cast<float>(angle), static_cast<float>(axis.x / length), static_cast<float>(axis.y / length),
              static_cast<float>(axis.z / length));
    glMultMatrixf(MakeRotationMatrix(rotation, m_rotation[0], m_rotation[1], m_rotation[2]));
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    ReleaseCurrent();
    // All three angles are written at once, since the setters would raise events while old and new
    // angles were mixed. The events below are raised even for an angle that came out the same.
    AnglesFromMatrix(m, m_rotation);
    Invalidate();
    for (Core::CEventProvider& event : m_rotationChanged)
        event.Notify();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
    // Stays open until OnLeftButtonUp, so that all the steps of a drag fall into one capture.
    m_widget.m_capture.BeginCapture();
    m_last = event.GetPosition();
    m_dragging = true;
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
    m_dragging = false;
    m_widget.m_capture.EndCapture();
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
    m_widget.m_capture.BeginCapture();
    // During a left drag m_dragging stays set, so the drag carries on from the default viewpoint,
    // as a translation while both buttons are down.
    m_widget.ResetViewpoint();
    m_widget.m_capture.EndCapture();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    m_widget.m_capture.BeginCapture();
    const float step = event.IsModifierKeyDown(kModifierShift) ? kFineWheelStep : kWheelStep;
    // Positive steps move the scene away: from -5, two steps give -5.6, or -5.06 with Shift. From
    // -9.9, one plain step gives -10.2, which is clamped to -10.
    const float tz = m_widget.m_translation[2] - static_cast<float>(event.GetWheelSteps()) * step;
    m_widget.SetTZ(std::min(std::max(tz, kNearestZ), kFarthestZ));
    m_widget.m_capture.EndCapture();
    GUI::CMouseTarget::OnMouseWheel(event);
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
    if (m_dragging) {
        m_widget.Drag(event, m_last);
        // Each step is measured from the previous one, also when Drag returned early, so a skipped
        // step is not made up later.
        m_last = event.GetPosition();
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

} // namespace Orvik::GUI::OpenGL
