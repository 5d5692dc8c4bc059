// The OpenGL view with a viewpoint: a translation, a rotation given as three angles and a scale per
// axis. It sets up the perspective and the fixed GL state of every 3D view, draws each frame under
// the viewpoint, and lets the user turn the scene with a virtual trackball, move it, zoom it with
// the wheel and reset it with the right button, each gesture one capture.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/OpenGL/OpenGLWidgetBase.h"

namespace Orvik::GUI::OpenGL {

// Angles are in degrees at the interface and in radians inside. Every setter acts only on a change
// and ignores a NaN, which would leave the view blank and the trackball without a centre; nothing
// is drawn from a setter or a mouse handler: they invalidate, and the paint message draws one frame
// for any burst of changes.
class COpenGLWidget : public COpenGLWidgetBase {
public:
    // The user's gestures on the viewpoint: left drag turns (translates with Control or with both
    // buttons down), the wheel moves along z, the right button resets.
    class CMouseTarget : public GUI::CMouseTarget {
    public:
        explicit CMouseTarget(COpenGLWidget& widget) : m_widget(widget) {}

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;

        bool IsDragging() const { return m_dragging; }

    private:
        COpenGLWidget& m_widget;
        bool m_dragging = false;
        Core::C2DPoint m_last;
    };

    COpenGLWidget();
    ~COpenGLWidget() override;

    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }

    void SetupViewport() override;
    void RenderScene() override;
    // The scene in model coordinates, drawn under the viewpoint; here a test scene of a pyramid
    // and a cube that derived views replace.
    virtual void DrawScene();

    float GetTX() const { return m_translation[0]; }
    float GetTY() const { return m_translation[1]; }
    float GetTZ() const { return m_translation[2]; }
    void SetTX(float value) { SetTranslation(0, value); }
    void SetTY(float value) { SetTranslation(1, value); }
    void SetTZ(float value) { SetTranslation(2, value); }
    // In degrees.
    float GetRX() const { return ToDegrees(m_rotation[0]); }
    float GetRY() const { return ToDegrees(m_rotation[1]); }
    float GetRZ() const { return ToDegrees(m_rotation[2]); }
    void SetRX(float degrees) { SetRotation(0, degrees); }
    void SetRY(float degrees) { SetRotation(1, degrees); }
    void SetRZ(float degrees) { SetRotation(2, degrees); }
    // The scale invalidates without an event.
    float GetSX() const { return m_scale[0]; }
    float GetSY() const { return m_scale[1]; }
    float GetSZ() const { return m_scale[2]; }
    void SetSX(float value) { SetScale(0, value); }
    void SetSY(float value) { SetScale(1, value); }
    void SetSZ(float value) { SetScale(2, value); }
    // The viewpoint a reset restores, stored only (rotations in degrees).
    void SetDefaultTX(float value) { m_defaultTranslation[0] = value; }
    void SetDefaultTY(float value) { m_defaultTranslation[1] = value; }
    void SetDefaultTZ(float value) { m_defaultTranslation[2] = value; }
    void SetDefaultRX(float degrees) { m_defaultRotation[0] = ToRadians(degrees); }
    void SetDefaultRY(float degrees) { m_defaultRotation[1] = ToRadians(degrees); }
    void SetDefaultRZ(float degrees) { m_defaultRotation[2] = ToRadians(degrees); }
    // The rotation in radians, as stored.
    float GetRXRadians() const { return m_rotation[0]; }
    float GetRYRadians() const { return m_rotation[1]; }
    float GetRZRadians() const { return m_rotation[2]; }

    // Restores the defaults, invalidates and raises the six changed events in the order tx, ty,
    // tz, rx, ry, rz, also when nothing changed.
    void ResetViewpoint();

    Core::IEventProvider& GetTXChangedEvent() { return m_translationChanged[0]; }
    Core::IEventProvider& GetTYChangedEvent() { return m_translationChanged[1]; }
    Core::IEventProvider& GetTZChangedEvent() { return m_translationChanged[2]; }
    Core::IEventProvider& GetRXChangedEvent() { return m_rotationChanged[0]; }
    Core::IEventProvider& GetRYChangedEvent() { return m_rotationChanged[1]; }
    Core::IEventProvider& GetRZChangedEvent() { return m_rotationChanged[2]; }
    // One capture per user gesture on the viewpoint.
    Core::CCapture& GetCapture() { return m_capture; }

    static float ToRadians(float degrees);
    static float ToDegrees(float radians);
    // The angles (radians) whose rotation matrix, as handed to GL, is the rotation part of the
    // column-major matrix m. At a pole (|m[8]| = 1) z is 0 and x takes the whole turn about the
    // common axis.
    static void AnglesFromMatrix(const float m[16], float angles[3]);

private:
    void SetTranslation(int axis, float value);
    void SetRotation(int axis, float degrees);
    void SetScale(int axis, float value);

    // The drag's two behaviours, between the last and the current pointer position.
    void Drag(const IMouseEvent& event, const Core::C2DPoint& last);
    void Translate(const Core::C2DPoint& from, const Core::C2DPoint& to, const double projection[16],
                   const int viewport[4]);
    void Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const Core::C2DSize& size,
                const double projection[16], const int viewport[4]);

    float m_translation[3] = {0, 0, 0};
    float m_defaultTranslation[3] = {0, 0, 0};
    float m_scale[3] = {1, 1, 1};
    float m_rotation[3] = {0, 0, 0};
    float m_defaultRotation[3] = {0, 0, 0};
    Core::CEventProvider m_translationChanged[3];
    Core::CEventProvider m_rotationChanged[3];
    Core::CCapture m_capture;
    CMouseTarget m_mouseTarget{*this};
};

} // namespace Orvik::GUI::OpenGL
