// Pixel formats of windows: the classic choice and description, the ARB query with the desktop's
// multisample mode, and the one format each window may be given.
#include "OpenGLState.h"
#include "Platform/Desktop/OpenGLDriver.h"
#include "SoftwareGl.h"
#include "Windows/WindowManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace Platform::Internal;
using Platform::Desktop::EMultisample;

namespace {

// An unset or empty variable counts as "4". An unknown text is reported on the standard error and
// also falls back to 4, so a misspelt setting never stops the program.
EMultisample MultisampleModeFromEnvironment() {
    const char* value = std::getenv("ORVIK_GL_MULTISAMPLE");
    if (value == nullptr || *value == '\0' || std::strcmp(value, "4") == 0)
        return EMultisample::Samples4;
    if (std::strcmp(value, "2") == 0)
        return EMultisample::Samples2;
    if (std::strcmp(value, "none") == 0)
        return EMultisample::None;
    std::fprintf(stderr, "ORVIK_GL_MULTISAMPLE: unknown mode \"%s\" (4, 2 or none); using 4\n", value);
    return EMultisample::Samples4;
}

// The environment is read once, when the mode is first needed, and later changes to the variable
// go unseen. SetMultisampleMode also passes through here, so its value always overwrites the
// environment's. The atomic lets queries and the setter run on different threads without a lock.
std::atomic<EMultisample>& MultisampleMode() {
    static std::atomic<EMultisample> mode{MultisampleModeFromEnvironment()};
    return mode;
}

// Whether the ARB query may answer the format in the current mode.
bool Offered(int format) {
    // Formats without samples pass in all three modes. In Samples2 mode formats 1, 2 and 4 (0, 0
    // and 2 samples) are offered and format 3 (4 samples) is not.
    const int samples = PixelFormatOf(format).samples;
    switch (MultisampleMode().load()) {
    case EMultisample::Samples4:
        return true;
    case EMultisample::Samples2:
        return samples <= 2;
    case EMultisample::None:
        return samples == 0;
    }
    return false;
}

// The pairs of the ARB query read up to the terminator, which must come within this many pairs.
constexpr int MaxAttributePairs = 64;

// Whether the format meets one attribute; empty for an attribute the query does not know.
std::optional<bool> Meets(const SPixelFormat& format, int attribute, int value) {
    // Bit depths and sample counts are minimums, while double buffering must match exactly. A
    // request for 16 depth bits is met by the 24 of each format; one for 8 stencil bits is met by
    // none, since all of them have 0.
    switch (attribute) {
    case WGL_DRAW_TO_WINDOW_ARB:
    case WGL_SUPPORT_OPENGL_ARB:
        return value != 0;
    case WGL_DOUBLE_BUFFER_ARB:
        return (value != 0) == format.doubleBuffer;
    case WGL_ACCELERATION_ARB:
        return value == WGL_FULL_ACCELERATION_ARB;
    case WGL_COLOR_BITS_ARB:
        return format.colourBits >= value;
    case WGL_ALPHA_BITS_ARB:
        return format.alphaBits >= value;
    case WGL_DEPTH_BITS_ARB:
        return format.depthBits >= value;
    case WGL_STENCIL_BITS_ARB:
        return format.stencilBits >= value;
    case WGL_SAMPLE_BUFFERS_ARB:
        // The number of sample buffers is 0 or 1, so a request for 2 rules out every format.
        return (format.samples > 0 ? 1 : 0) >= value;
    case WGL_SAMPLES_ARB:
        return format.samples >= value;
    default:
        // Kept apart from false: a format that falls short only drops out, whereas an unknown
        // attribute makes ChoosePixelFormatArb fail as a whole.
        return std::nullopt;
    }
}

// The lock is released on return, so the answer may be out of date at once. Code that needs the
// record must look it up again under its own lock, as SetPixelFormat does. On false the last error
// is already set.
bool IsWindowDc(HDC dc) {
    auto lock = LockWindows();
    return WindowOfDcLocked(dc) != nullptr;
}

} // namespace

namespace Platform::Internal {

CWindowRecord* WindowOfDcLocked(HDC dc) {
    HWND window = dc != nullptr ? WindowFromDC(dc) : nullptr;
    CWindowRecord* record = window != nullptr ? PeekLocked(window) : nullptr;
    if (record == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return record;
}

std::shared_ptr<CGlBuffer> CGlBuffer::Make(int width, int height, bool shown) {
    auto buffer = std::make_shared<CGlBuffer>();
    buffer->width = width;
    buffer->height = height;
    buffer->shown = shown;
    // The cast comes first so that the whole product is computed in size_t rather than int. The
    // array form of make_unique zeroes the bytes, so a new buffer starts with every channel, alpha
    // included, at 0.
    buffer->pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(width) * height * 4);
    return buffer;
}

BOOL ChoosePixelFormatArb(HDC dc, const int* integerAttributes, const FLOAT*, UINT maxFormats, int* formats,
                          UINT* count) {
    // Cleared before any check, so a caller that ignores the result still reads no formats after a
    // failure.
    if (count != nullptr)
        *count = 0;
    if (formats == nullptr || count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindowDc(dc))
        return FALSE;
    bool matches[PixelFormatCount];
    // Starts from what the mode offers; the attributes below can only take formats away.
    for (int format = 1; format <= PixelFormatCount; ++format)
        matches[format - 1] = Offered(format);
    // A null list has no conditions and needs no terminator: every offered format matches.
    bool terminated = integerAttributes == nullptr;
    for (int pair = 0; !terminated && pair < MaxAttributePairs; ++pair) {
        const int attribute = integerAttributes[2 * pair];
        if (attribute == 0) {
            terminated = true;
            break;
        }
        const int value = integerAttributes[2 * pair + 1];
        for (int format = 1; format <= PixelFormatCount; ++format) {
            // An unknown attribute fails the query even if earlier attributes have already ruled
            // out every format.
            const std::optional<bool> met = Meets(PixelFormatOf(format), attribute, value);
            if (!met.has_value()) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            matches[format - 1] = matches[format - 1] && *met;
        }
    }
    if (!terminated) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The closest first: the fewest samples that meet the minimum, then the list's order.
    int found[PixelFormatCount];
    int foundCount = 0;
    for (int format = 1; format <= PixelFormatCount; ++format) {
        if (matches[format - 1])
            found[foundCount++] = format;
    }
    // With no condition on samples in Samples4 mode, 1, 2, 3, 4 (0, 0, 4, 2 samples) becomes 1, 2,
    // 4, 3. The sort must be stable to keep 1 ahead of 2.
    std::stable_sort(found, found + foundCount, [](int first, int second) {
        return PixelFormatOf(first).samples < PixelFormatOf(second).samples;
    });
    // The count reports what was written, not what matched. No match is still TRUE with a count of
    // 0, so callers must check both.
    const UINT written = std::min(static_cast<UINT>(foundCount), maxFormats);
    std::copy(found, found + written, formats);
    *count = written;
    return TRUE;
}

} // namespace Platform::Internal

namespace Platform::Desktop {

// Affects later ARB queries only. Describing or setting a format does not consult the mode, so a
// format number obtained earlier keeps working.
void SetMultisampleMode(EMultisample mode) { MultisampleMode().store(mode); }
EMultisample GetMultisampleMode() { return MultisampleMode().load(); }

} // namespace Platform::Desktop

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (descriptor == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!IsWindowDc(dc))
        return 0;
    // The only field that matters is the double-buffer flag; multisampled formats are reached
    // through the ARB query alone. The numbers are positions in PixelFormats, so reordering that
    // list means changing this line.
    return (descriptor->dwFlags & PFD_DOUBLEBUFFER) != 0 ? 1 : 2;
}

// Unlike the other calls this one needs no window: a memory DC will do. A null descriptor asks for
// the number of formats, and the format argument is then not checked.
int DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor) {
    if (dc == nullptr || (GetObjectType(dc) != OBJ_DC && GetObjectType(dc) != OBJ_MEMDC)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (descriptor == nullptr)
        return PixelFormatCount;
    if (!IsPixelFormat(format)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const SPixelFormat& described = PixelFormatOf(format);
    PIXELFORMATDESCRIPTOR filled{};
    filled.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    filled.nVersion = 1;
    filled.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (described.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    filled.iPixelType = PFD_TYPE_RGBA;
    // Alpha is counted in here: 24 + 8 gives 32.
    filled.cColorBits = static_cast<BYTE>(described.colourBits + described.alphaBits);
    filled.cRedBits = 8;
    filled.cRedShift = 16;
    filled.cGreenBits = 8;
    filled.cGreenShift = 8;
    filled.cBlueBits = 8;
    filled.cBlueShift = 0;
    filled.cAlphaBits = static_cast<BYTE>(described.alphaBits);
    filled.cAlphaShift = 24;
    filled.cDepthBits = static_cast<BYTE>(described.depthBits);
    filled.cStencilBits = static_cast<BYTE>(described.stencilBits);
    filled.iLayerType = PFD_MAIN_PLANE;
    // A caller with a smaller structure gets only its first bytes, though nSize still states the
    // full size.
    std::memcpy(descriptor, &filled, std::min<std::size_t>(bytes, sizeof(filled)));
    return PixelFormatCount;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    // A window that will draw in 3D: the renderer is loaded first, outside the window manager's
    // lock (its libraries' initialisers take a while).
    if (IsWindowDc(dc) && IsPixelFormat(format) && LoadSoftwareGl() == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    auto lock = LockWindows();
    // Looked up afresh, because the window may have gone while the renderer was loading without
    // the lock. For a DC that failed the first check, this lookup sets the last error.
    CWindowRecord* record = WindowOfDcLocked(dc);
    if (record == nullptr)
        return FALSE;
    // A window's format is fixed once chosen; 0 means none yet. Setting the same format again
    // succeeds, a different one fails.
    if (!IsPixelFormat(format) || (record->pixelFormat != 0 && record->pixelFormat != format)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    record->pixelFormat = format;
    return TRUE;
}

// 0 stands both for a window without a format and for a DC that is not a window's; only the second
// sets the last error.
int GetPixelFormat(HDC dc) {
    auto lock = LockWindows();
    CWindowRecord* record = WindowOfDcLocked(dc);
    return record == nullptr ? 0 : record->pixelFormat;
}
