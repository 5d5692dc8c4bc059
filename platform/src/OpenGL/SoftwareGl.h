// The software renderer behind the WGL stand-in, loaded on first use: Mesa's off-screen renderer
// (libOSMesa) and GLU, opened with dlopen by the first SetPixelFormat, wglCreateContext or GL call,
// so that a process that never draws in 3D never maps them. Not part of the platform's interface.
#pragma once

#include <GL/osmesa.h>

namespace Platform::Internal {

// The renderer's own entry points that the contexts use.
struct SSoftwareGl {
    decltype(&OSMesaCreateContextAttribs) createContextAttribs = nullptr;
    decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
    decltype(&OSMesaDestroyContext) destroyContext = nullptr;
    decltype(&OSMesaGetProcAddress) getProcAddress = nullptr;
};

// The renderer, loaded now if it is not yet, with the GL and GLU entry points that the stand-in
// exports bound to it. Null when a library cannot be loaded (the loader's reason is written once
// on the standard error); a later call tries again.
const SSoftwareGl* LoadSoftwareGl();

} // namespace Platform::Internal
