// Test helpers for the WGL stand-in: windows with a pixel format and a context, frames rendered
// the way the OpenGL widgets render them, and probes of captured pixels.
#pragma once

#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace PlatformTest {

// Sets the format on the window (through a DC of its own) and creates a context for it.
inline HGLRC CreateGlContextFor(HWND window, int format = 1) {
    HDC dc = GetDC(window);
    EXPECT_TRUE(SetPixelFormat(dc, format, nullptr));
    HGLRC context = wglCreateContext(dc);
    ReleaseDC(window, dc);
    return context;
}

// Binds the context to the window, draws (viewport at the client size), swaps when asked, and
// releases the context and the DC, as a paint handler does.
inline void RenderGlFrame(HWND window, HGLRC context, const std::function<void()>& draw, bool swap = true) {
    HDC dc = GetDC(window);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    RECT client{};
    GetClientRect(window, &client);
    glViewport(0, 0, client.right, client.bottom);
    draw();
    if (swap) {
        EXPECT_TRUE(SwapBuffers(dc));
    }
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ReleaseDC(window, dc);
}

inline std::function<void()> ClearTo(float red, float green, float blue) {
    return [=] {
        glClearColor(red, green, blue, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
}

inline Platform::Desktop::SImage CaptureClient(HWND window) {
    std::string error;
    std::optional<Platform::Desktop::SImage> image =
        Platform::Desktop::CaptureWindow(window, Platform::Desktop::ECapture::Client, &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image.value_or(Platform::Desktop::SImage{});
}

// Whether every pixel of the rows [top, bottom) of the image has the colour.
inline bool RowsAre(const Platform::Desktop::SImage& image, int top, int bottom, COLORREF colour) {
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != colour)
                return false;
        }
    }
    return top < bottom && image.width > 0;
}

} // namespace PlatformTest
