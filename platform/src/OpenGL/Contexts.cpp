// OpenGL rendering contexts over the off-screen renderer: creation for a window's pixel format,
// each thread's current context bound to a window's GL buffer, the extension entry points, and
// SwapBuffers, which copies a finished frame into the window's surface.
//
// One lock guards the table of contexts and which thread each is current on; it is taken before
// the window manager's lock, never after, and never held while the renderer works (binding,
// finishing). The renderer copies a frame into the bound buffer when it finishes, also when a
// context is released or replaced, so a buffer is kept alive until the renderer is done with it.
#include "Gdi/WindowDc.h"
#include "Kernel/KernelObjects.h"
#include "OpenGLState.h"
#include "Platform/Desktop/OpenGLDriver.h"
#include "Platform/Desktop/Testing.h"
#include "SoftwareGl.h"
#include "Windows/WindowManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

using namespace Platform::Internal;

namespace {

// ERROR_BUSY: the context is current on another thread.
constexpr LONG ContextBusyError = 170;

struct CGlContext {
    HGLRC handle = nullptr;
    OSMesaContext mesa = nullptr;
    int format = 0;
    DWORD thread = 0; // the thread it is current on; 0: none
    HDC dc = nullptr;
    std::shared_ptr<CGlBuffer> buffer;
};

struct CGlState {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CGlContext>> contexts;
};

CGlState& GlState() {
    static auto* state = new CGlState;
    return *state;
}

std::shared_ptr<CGlContext> FindContextLocked(HGLRC handle) {
    const auto found = GlState().contexts.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == GlState().contexts.end() ? nullptr : found->second;
}

// The calling thread's current context; a thread that ends with one current leaves it free.
struct SCurrentContext {
    std::shared_ptr<CGlContext> context;
    ~SCurrentContext() {
        if (context == nullptr)
            return;
        LoadSoftwareGl()->makeCurrent(nullptr, nullptr, 0, 0, 0);
        std::lock_guard<std::mutex> lock(GlState().mutex);
        context->thread = 0;
        context->dc = nullptr;
        context->buffer.reset();
    }
};
thread_local SCurrentContext currentContext;

// Makes no context current on the calling thread.
void ReleaseCurrent() {
    std::shared_ptr<CGlContext> context = std::move(currentContext.context);
    currentContext.context = nullptr;
    if (context == nullptr)
        return;
    std::shared_ptr<CGlBuffer> flushedInto;
    {
        std::lock_guard<std::mutex> lock(GlState().mutex);
        flushedInto = std::move(context->buffer);
        context->buffer = nullptr;
        context->thread = 0;
        context->dc = nullptr;
    }
    LoadSoftwareGl()->makeCurrent(nullptr, nullptr, 0, 0, 0);
}

// The buffer a bind of the window renders into: its own when the size still fits, else a new one;
// the unshown 1 x 1 buffer for a window without pixels or with an empty client area.
std::shared_ptr<CGlBuffer> BufferForBindLocked(CWindowRecord& record) {
    const int width = record.client.right - record.client.left;
    const int height = record.client.bottom - record.client.top;
    const bool shown = width > 0 && height > 0 && WindowSurfaceLocked(record) != nullptr;
    const std::shared_ptr<CGlBuffer>& kept = record.glBuffer;
    if (!shown) {
        if (kept == nullptr || kept->shown)
            record.glBuffer = CGlBuffer::Make(1, 1, false);
    } else if (kept == nullptr || !kept->shown || kept->width != width || kept->height != height) {
        record.glBuffer = CGlBuffer::Make(width, height, true);
    }
    return record.glBuffer;
}

// Copies the buffer into the client area of the window's surface, top row first, RGBA to BGRA.
void CopyToSurfaceLocked(CWindowRecord& record, const CGlBuffer& buffer) {
    const std::shared_ptr<CSurface> surface = WindowSurfaceLocked(record);
    if (surface == nullptr)
        return;
    const int left = record.client.left - record.rect.left;
    const int top = record.client.top - record.rect.top;
    const int width = std::min({buffer.width, record.client.right - record.client.left, surface->width - left});
    const int height = std::min({buffer.height, record.client.bottom - record.client.top, surface->height - top});
    auto surfaceLock = LockSurfaces();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from =
            buffer.pixels.get() + static_cast<std::size_t>(buffer.height - 1 - y) * buffer.width * 4;
        BYTE* to = surface->Row(top + y) + static_cast<std::ptrdiff_t>(left) * 4;
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
}

// How many of the next context creations fail as if the renderer refused them (a test's request).
std::atomic<int> failingContexts{0};

bool TakeFailingContext() {
    int left = failingContexts.load();
    while (left > 0 && !failingContexts.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

} // namespace

void Platform::Testing::FailNextGlContexts(int count) { failingContexts = count < 0 ? 0 : count; }

HGLRC wglCreateContext(HDC dc) {
    if (TakeFailingContext()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    int format = 0;
    {
        auto lock = LockWindows();
        CWindowRecord* record = WindowOfDcLocked(dc);
        if (record == nullptr)
            return nullptr;
        format = record->pixelFormat;
    }
    if (format == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    const SSoftwareGl* gl = LoadSoftwareGl();
    if (gl == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              PixelFormatOf(format).depthBits,
                              OSMESA_STENCIL_BITS,
                              0,
                              OSMESA_ACCUM_BITS,
                              0,
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              0};
    auto context = std::make_shared<CGlContext>();
    context->mesa = gl->createContextAttribs(attributes, nullptr);
    if (context->mesa == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    context->format = format;
    context->handle = reinterpret_cast<HGLRC>(ReserveHandleValue());
    std::lock_guard<std::mutex> lock(GlState().mutex);
    GlState().contexts.emplace(reinterpret_cast<std::uintptr_t>(context->handle), context);
    return context->handle;
}

BOOL wglDeleteContext(HGLRC handle) {
    std::shared_ptr<CGlContext> context;
    {
        std::lock_guard<std::mutex> lock(GlState().mutex);
        context = FindContextLocked(handle);
        if (context == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (context->thread != 0 && context->thread != GetCurrentThreadId()) {
            SetLastError(ContextBusyError);
            return FALSE;
        }
        GlState().contexts.erase(reinterpret_cast<std::uintptr_t>(handle));
    }
    if (currentContext.context == context)
        ReleaseCurrent();
    LoadSoftwareGl()->destroyContext(context->mesa);
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC handle) {
    if (handle == nullptr) {
        ReleaseCurrent();
        return TRUE;
    }
    const DWORD thread = GetCurrentThreadId();
    std::shared_ptr<CGlContext> context;
    std::shared_ptr<CGlBuffer> buffer;
    // What the renderer may still write into until the new binding is made.
    std::shared_ptr<CGlBuffer> previousBuffer;
    std::shared_ptr<CGlContext> previous = currentContext.context;
    {
        std::lock_guard<std::mutex> lock(GlState().mutex);
        context = FindContextLocked(handle);
        if (context == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (context->thread != 0 && context->thread != thread) {
            SetLastError(ContextBusyError);
            return FALSE;
        }
        {
            auto windowLock = LockWindows();
            CWindowRecord* record = WindowOfDcLocked(dc);
            if (record == nullptr)
                return FALSE;
            if (record->pixelFormat != context->format) {
                SetLastError(ERROR_INVALID_PIXEL_FORMAT);
                return FALSE;
            }
            buffer = BufferForBindLocked(*record);
        }
        if (previous != nullptr) {
            previousBuffer = previous->buffer;
            if (previous != context) {
                previous->buffer = nullptr;
                previous->thread = 0;
                previous->dc = nullptr;
            }
        }
        context->thread = thread;
        context->dc = dc;
        context->buffer = buffer;
    }
    currentContext.context = context;
    if (LoadSoftwareGl()->makeCurrent(context->mesa, buffer->pixels.get(), GL_UNSIGNED_BYTE, buffer->width,
                                      buffer->height)) {
        return TRUE;
    }
    ReleaseCurrent();
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

HGLRC wglGetCurrentContext() { return currentContext.context == nullptr ? nullptr : currentContext.context->handle; }

HDC wglGetCurrentDC() {
    std::lock_guard<std::mutex> lock(GlState().mutex);
    return currentContext.context == nullptr ? nullptr : currentContext.context->dc;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "wglChoosePixelFormatARB") == 0) {
        if (Platform::Desktop::GetMultisampleMode() == Platform::Desktop::EMultisample::None)
            return nullptr;
        return reinterpret_cast<PROC>(&ChoosePixelFormatArb);
    }
    if (std::strncmp(name, "gl", 2) != 0)
        return nullptr;
    const SSoftwareGl* gl = LoadSoftwareGl();
    return gl == nullptr ? nullptr : reinterpret_cast<PROC>(gl->getProcAddress(name));
}

BOOL SwapBuffers(HDC dc) {
    std::shared_ptr<CGlBuffer> buffer;
    {
        auto lock = LockWindows();
        CWindowRecord* record = WindowOfDcLocked(dc);
        if (record == nullptr)
            return FALSE;
        buffer = record->glBuffer;
    }
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    const std::shared_ptr<CGlContext> current = currentContext.context;
    if (current != nullptr && current->buffer == buffer)
        glFinish();
    if (!buffer->shown)
        return TRUE;
    auto lock = LockWindows();
    CWindowRecord* record = WindowOfDcLocked(dc);
    if (record == nullptr)
        return FALSE;
    CopyToSurfaceLocked(*record, *buffer);
    return TRUE;
}
