// A 3D view's repaint through the WGL stand-in: one frame of the OpenGL widget's test scene (a
// pyramid and a cube, smoothed and blended as every 3D view sets up) in an 800 x 600 window — bind,
// clear, draw, SwapBuffers, release — and the SwapBuffers copy into the window's surface alone.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int ViewWidth = 800;
constexpr int ViewHeight = 600;

// The fixed GL state of a 3D view, set when its window is sized.
void SetupViewport() {
    glViewport(0, 0, ViewWidth, ViewHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<float>(ViewWidth) / ViewHeight, 0.1, 100);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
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

void Vertex(const float (&point)[3]) { glVertex3f(point[0], point[1], point[2]); }

// The widget's test scene under a viewpoint that shows both objects.
void RenderScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0, 0, -6);
    glRotatef(20, 1, 1, 0);
    glTranslatef(-1.5f, 0, 0);
    const float apex[3] = {0, 1, 0};
    const float base[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
    const float baseColours[4][3] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}};
    glBegin(GL_TRIANGLES);
    for (int side = 0; side < 4; ++side) {
        glColor3f(1, 0, 0);
        Vertex(apex);
        glColor3fv(baseColours[side]);
        Vertex(base[side]);
        glColor3fv(baseColours[(side + 1) % 4]);
        Vertex(base[(side + 1) % 4]);
    }
    glEnd();
    glTranslatef(3, 0, 0);
    // Faces: top, bottom, front, back, left, right, each with its colour.
    const float faces[6][4][3] = {
        {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}};
    const float faceColours[6][3] = {{0, 1, 0}, {1, 0.5f, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        glColor3fv(faceColours[face]);
        for (const float(&corner)[3] : faces[face])
            Vertex(corner);
    }
    glEnd();
    glPopMatrix();
}

class CGlView {
public:
    CGlView() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "OrvikWglBench";
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, "OrvikWglBench", "", WS_POPUP | WS_VISIBLE, 0, 0, ViewWidth, ViewHeight, nullptr,
                              nullptr, nullptr, nullptr);
        view = CreateWindowExA(0, "OrvikWglBench", "", WS_CHILD | WS_VISIBLE, 0, 0, ViewWidth, ViewHeight, top, nullptr,
                               nullptr, nullptr);
        Platform::Desktop::PumpUntilIdle();
        HDC dc = GetDC(view);
        SetPixelFormat(dc, 1, nullptr);
        context = wglCreateContext(dc);
        wglMakeCurrent(dc, context);
        SetupViewport();
        wglMakeCurrent(nullptr, nullptr);
        ReleaseDC(view, dc);
    }
    ~CGlView() {
        wglDeleteContext(context);
        DestroyWindow(top);
    }
    HWND top = nullptr;
    HWND view = nullptr;
    HGLRC context = nullptr;
};

void GlFrame(benchmark::State& state) {
    CGlView scene;
    for (auto _ : state) {
        HDC dc = GetDC(scene.view);
        wglMakeCurrent(dc, scene.context);
        RenderScene();
        SwapBuffers(dc);
        wglMakeCurrent(nullptr, nullptr);
        ReleaseDC(scene.view, dc);
    }
}
BENCHMARK(GlFrame)->Unit(benchmark::kMillisecond);

void GlSwapBuffersCopy(benchmark::State& state) {
    CGlView scene;
    HDC dc = GetDC(scene.view);
    wglMakeCurrent(dc, scene.context);
    RenderScene();
    glFinish();
    for (auto _ : state)
        SwapBuffers(dc);
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(scene.view, dc);
}
BENCHMARK(GlSwapBuffersCopy)->Unit(benchmark::kMillisecond);

} // namespace
