// What the WGL stand-in offers as its driver, for tests and the host: the multisample mode decides
// which multisampled pixel formats wglChoosePixelFormatARB finds, or whether that entry point
// exists at all.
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

} // namespace Platform::Desktop
