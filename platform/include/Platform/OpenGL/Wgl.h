// The stand-in's WGL: pixel formats of windows, OpenGL rendering contexts bound to a window's
// device context, the ARB pixel-format query and SwapBuffers. OpenGL and GLU themselves are the
// real libraries (Mesa's off-screen renderer); include <GL/gl.h> and <GL/glu.h> for them: the
// stand-in exports their functions and forwards them to the renderer, which it loads on first use
// (the first SetPixelFormat, wglCreateContext or GL call), so nothing else links libOSMesa or
// libGLU and a process that never draws in 3D never maps them. When the renderer cannot be loaded,
// SetPixelFormat and wglCreateContext fail with ERROR_MOD_NOT_FOUND (the reason is written once on
// the standard error) and GL calls do nothing. Include "Platform/Win32.h" rather than this file.
//
// The pixel formats are one fixed list, the same for every window:
//   1  RGBA 8-8-8-8 (32 colour bits), 24 depth bits, double-buffered, draws to a window, OpenGL
//   2  the same, single-buffered
//   3  format 1 with 4 samples  } offered only through wglChoosePixelFormatARB, and only as the
//   4  format 1 with 2 samples  } multisample mode of the desktop allows (Platform/Desktop.h)
// Rendering is single-sample whatever the format: GL_SAMPLES reads 0 and GL_MULTISAMPLE_ARB
// changes nothing. A pixel format belongs to the window (any DC of it), set once per window.
//
// A context made current on a window DC renders into that window's GL buffer (RGBA, the client
// size at the time of binding; a window without pixels or with an empty client area is bound to a
// 1 x 1 buffer shown nowhere). A frame reaches the window's pixels only through SwapBuffers, with
// the single-buffered format as well; WM_PRINT and WM_PRINTCLIENT never draw it.
#pragma once

#include "Platform/Gdi/Win32Gdi.h"
#include "Platform/Win32Types.h"

typedef float FLOAT;
typedef struct HGLRC_Handle* HGLRC;
// What wglGetProcAddress answers, cast by the caller to the function's own type. A function without
// parameters or result, so that the cast is the one the compiler knows as generic and leaves
// unwarned (-Wcast-function-type); callers never call it as it is.
typedef void (*PROC)();

// The classic pixel format description (40 bytes, as the platform lays it out).
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// Attributes and values of wglChoosePixelFormatARB.
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
constexpr int WGL_ACCELERATION_ARB = 0x2003;
constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_COLOR_BITS_ARB = 0x2014;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
constexpr int WGL_SAMPLES_ARB = 0x2042;

// The last error of a pixel format that does not exist or does not suit the call.
constexpr LONG ERROR_INVALID_PIXEL_FORMAT = 2000;

// The function that wglGetProcAddress("wglChoosePixelFormatARB") answers: reads the integer
// attribute pairs up to their 0 terminator (at most 64 pairs; an unknown attribute fails the call),
// ignores the float pairs, and writes at most `maxFormats` matching formats, best first. Bit counts
// and sample counts are minimums (WGL_COLOR_BITS_ARB counts no alpha), the other values exact. TRUE
// with a count of 0 when nothing matches.
typedef BOOL (*PFNWGLCHOOSEPIXELFORMATARBPROC)(HDC dc, const int* integerAttributes, const FLOAT* floatAttributes,
                                               UINT maxFormats, int* formats, UINT* count);

// The closest of formats 1 and 2 (a double buffer asked for gives 1); 0 for a DC that is not a
// window's or a null descriptor.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Fills at most `bytes` bytes of the descriptor of format `format` and answers the number of
// formats; with a null descriptor only answers the number. 0 for a format that does not exist.
int DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor);
// Sets the pixel format of the DC's window: once per window (the same format again is a harmless
// TRUE, another one fails). Fails for memory DCs and the screen DC, and with ERROR_MOD_NOT_FOUND
// when the renderer cannot be loaded.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// The pixel format of the DC's window, 0 before one is set.
int GetPixelFormat(HDC dc);

// A context for the pixel format of the DC's window; NULL when the window has none, the renderer
// cannot be loaded (ERROR_MOD_NOT_FOUND) or it refuses one.
HGLRC wglCreateContext(HDC dc);
// Releases the context first when it is current on the calling thread; fails for a context
// current on another thread.
BOOL wglDeleteContext(HGLRC context);
// Makes the context current on the calling thread, rendering into the GL buffer of the DC's
// window (made or resized now: a later change of the window's size takes effect at the next call).
// A context current on another thread cannot be made current. A null context makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// "wglChoosePixelFormatARB" (unless the multisample mode offers no such extension) and the OpenGL
// extension functions; NULL for anything else.
PROC wglGetProcAddress(LPCSTR name);
// Finishes the calling thread's current context when it renders into the DC's window, then copies
// the window's GL buffer into the window's client area. FALSE for a window that was never bound.
BOOL SwapBuffers(HDC dc);
