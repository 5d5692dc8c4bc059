// What the WGL stand-in offers as its driver, for tests and the host: the multisample mode decides
// which multisampled pixel formats wglChoosePixelFormatARB finds, or whether that entry point
// exists at all; and which libraries the software renderer is loaded from.
#pragma once

namespace Platform::Desktop {

enum class EMultisample {
    Samples4, // formats with 4 and with 2 samples (the default, as a typical driver offers them)
    Samples2, // only the format with 2 samples
    None      // no wglChoosePixelFormatARB
};

// The mode starts from the environment variable ORVIK_GL_MULTISAMPLE ("4", "2" or "none"; unset
// gives "4", another value "4" with a message on the standard error).
void SetMultisampleMode(EMultisample mode);
EMultisample GetMultisampleMode();

// The software renderer (libOSMesa, then libGLU) is loaded at the first SetPixelFormat,
// wglCreateContext or GL call, never before. Names other libraries to load (null: the default
// one), for a test of a missing renderer: only while nothing is loaded yet (false once it is).
bool SetSoftwareGlLibraries(const char* osmesa, const char* glu);
// Whether the renderer has been loaded.
bool IsSoftwareGlLoaded();

} // namespace Platform::Desktop
