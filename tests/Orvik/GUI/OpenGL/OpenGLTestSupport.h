// Test helpers of the OpenGL views and 3D objects: views hosted in the content widget of a test
// window, a view that counts its frames, captures saved for viewing, colour probes with a
// tolerance, and the geometry a drawing emits, read back through GL's feedback mode and turned
// back into model coordinates.
#pragma once

#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Images.h"

#include "../Widgets/ContentPanelTest.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace OpenGLTest {

// Counts the frames it draws and the invalidations it asks for.
class CCountingViewer : public Orvik::GUI::OpenGL::CGUI3DObjectViewer {
public:
    explicit CCountingViewer(Orvik::GUI::OpenGL::I3DObject* root) : CGUI3DObjectViewer(root) {}
    void RenderScene() override {
        ++frames;
        CGUI3DObjectViewer::RenderScene();
    }
    void Invalidate() override {
        ++invalidations;
        CGUI3DObjectViewer::Invalidate();
    }
    int frames = 0;
    int invalidations = 0;
};

// The client area of a window as the user sees it, also saved as "<name>.png" when
// ORVIK_GRAPHICS_PNG_DIR names a folder.
inline Platform::Desktop::SImage CaptureView(HWND window, const std::string& name) {
    Platform::Desktop::PumpUntilIdle();
    std::string error;
    std::optional<Platform::Desktop::SImage> image =
        Platform::Desktop::CaptureWindow(window, Platform::Desktop::ECapture::Client, &error);
    EXPECT_TRUE(image.has_value()) << error;
    if (!image)
        return {};
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/" + name + ".png");
    return *image;
}

// Whether the colours differ by at most `tolerance` in each of red, green and blue (renderers
// round and smooth differently: never compare pixel for pixel).
inline bool IsNear(COLORREF actual, COLORREF expected, int tolerance = 40) {
    const auto near = [&](int shift) {
        return std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) <=
               tolerance;
    };
    return near(0) && near(8) && near(16);
}

inline std::string Describe(COLORREF colour) {
    return std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) + ", " +
           std::to_string(GetBValue(colour));
}

// Where a model point lands in the client area (origin top left) under the view's frame: its
// projection and the viewpoint transform of RenderScene.
inline POINT ProjectInView(Orvik::GUI::OpenGL::COpenGLWidget& view, float x, float y, float z) {
    EXPECT_TRUE(view.MakeCurrent());
    view.SetupViewport();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(view.GetTX(), view.GetTY(), view.GetTZ());
    glRotatef(-view.GetRX(), 1, 0, 0);
    glRotatef(-view.GetRY(), 0, 1, 0);
    glRotatef(-view.GetRZ(), 0, 0, 1);
    glScalef(view.GetSX(), view.GetSY(), view.GetSZ());
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glLoadIdentity();
    view.ReleaseCurrent();
    double windowX = 0;
    double windowY = 0;
    double windowZ = 0;
    gluProject(x, y, z, modelView.data(), projection.data(), viewport.data(), &windowX, &windowY, &windowZ);
    return POINT{static_cast<LONG>(std::lround(windowX)), static_cast<LONG>(viewport[3] - 1 - std::lround(windowY))};
}

// A context with the classic format, current on a window of its own while it lives.
class CCurrentContext {
public:
    explicit CCurrentContext(HWND window) : m_window(window), m_dc(GetDC(window)) {
        EXPECT_TRUE(SetPixelFormat(m_dc, 1, nullptr));
        m_context = wglCreateContext(m_dc);
        EXPECT_NE(m_context, nullptr);
        EXPECT_TRUE(wglMakeCurrent(m_dc, m_context));
    }
    ~CCurrentContext() {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_context);
        ReleaseDC(m_window, m_dc);
    }
    CCurrentContext(const CCurrentContext&) = delete;
    CCurrentContext& operator=(const CCurrentContext&) = delete;

private:
    HWND m_window;
    HDC m_dc;
    HGLRC m_context = nullptr;
};

struct SVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// GL_POINT_TOKEN, GL_LINE_TOKEN (a line reset counts as a line) or GL_POLYGON_TOKEN.
struct SPrimitive {
    GLenum kind = 0;
    std::vector<SVertex> vertices;
};

struct SFeedback {
    std::vector<SPrimitive> primitives;
    int Count(GLenum kind) const {
        int count = 0;
        for (const SPrimitive& primitive : primitives)
            count += primitive.kind == kind ? 1 : 0;
        return count;
    }
    std::vector<SPrimitive> Of(GLenum kind) const {
        std::vector<SPrimitive> found;
        for (const SPrimitive& primitive : primitives) {
            if (primitive.kind == kind)
                found.push_back(primitive);
        }
        return found;
    }
};

// Runs `draw` in feedback mode (a context must be current) and answers what it emitted, each
// vertex back in the model coordinates `draw` started in. The model is turned about two axes
// first, so that no plane of the object is seen edge-on (GL drops polygons of no area), and
// scaled into the clip volume: coordinates within +-2 come back.
inline SFeedback RecordFeedback(const std::function<void()>& draw) {
    glViewport(0, 0, 8, 8);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(0.25f, 0.25f, 0.25f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(25, 1, 0, 0);
    glRotatef(35, 0, 1, 0);
    std::array<float, 16> turn{};
    glGetFloatv(GL_MODELVIEW_MATRIX, turn.data());
    glDisable(GL_CULL_FACE);
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint size = glRenderMode(GL_RENDER);
    glLoadIdentity();
    EXPECT_GE(size, 0) << "the feedback buffer overflowed";
    // Window (x, y, z) back to the eye, then through the transpose of the turn to the model.
    const auto readVertex = [&](std::size_t& at) {
        const double eye[3] = {buffer[at] - 4.0, buffer[at + 1] - 4.0, (buffer[at + 2] - 0.5) * 8.0};
        SVertex vertex;
        vertex.x = static_cast<float>(turn[0] * eye[0] + turn[1] * eye[1] + turn[2] * eye[2]);
        vertex.y = static_cast<float>(turn[4] * eye[0] + turn[5] * eye[1] + turn[6] * eye[2]);
        vertex.z = static_cast<float>(turn[8] * eye[0] + turn[9] * eye[1] + turn[10] * eye[2]);
        vertex.red = buffer[at + 3];
        vertex.green = buffer[at + 4];
        vertex.blue = buffer[at + 5];
        vertex.alpha = buffer[at + 6];
        at += 7;
        return vertex;
    };
    SFeedback feedback;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size > 0 ? size : 0);) {
        const auto token = static_cast<GLenum>(buffer[at++]);
        SPrimitive primitive;
        int vertices = 0;
        if (token == GL_POINT_TOKEN) {
            primitive.kind = GL_POINT_TOKEN;
            vertices = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            primitive.kind = GL_LINE_TOKEN;
            vertices = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            primitive.kind = GL_POLYGON_TOKEN;
            vertices = static_cast<int>(buffer[at++]);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++at;
            continue;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        for (int i = 0; i < vertices; ++i)
            primitive.vertices.push_back(readVertex(at));
        feedback.primitives.push_back(std::move(primitive));
    }
    return feedback;
}

inline bool IsAt(const SVertex& vertex, float x, float y, float z, float tolerance = 1e-3f) {
    return std::abs(vertex.x - x) <= tolerance && std::abs(vertex.y - y) <= tolerance &&
           std::abs(vertex.z - z) <= tolerance;
}

} // namespace OpenGLTest
