// Window captures (a window's surface composed with its visible descendants) and exposure.
#include "Gdi/WindowDc.h"
#include "Platform/Desktop.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstring>

using namespace Platform::Internal;

namespace {

// Builds an image of a window from the pixels held in window surfaces, and separately marks a
// window for redrawing. CaptureWindow keeps the windows lock for the whole capture and lets
// ComposeLocked copy the window and then descend into its children, the rectangle that may be
// filled narrowing at each level through Intersection. The surface lock is taken inside the
// windows lock, for one window's copy at a time.
RECT Intersection(const RECT& first, const RECT& second) {
    RECT result{std::max(first.left, second.left), std::max(first.top, second.top), std::min(first.right, second.right),
                std::min(first.bottom, second.bottom)};
    return result.left < result.right && result.top < result.bottom ? result : RECT{};
}

// Copies the window's pixels inside `clip` (screen coordinates) into the image whose top-left is
// at `origin`, then its visible children from the bottom up, each cut to this window's client area.
void ComposeLocked(CWindowRecord& record, const RECT& clip, POINT origin, Platform::Desktop::SImage& image) {
    const POINT parentOrigin = ParentOriginLocked(record);
    RECT window = record.rect;
    OffsetRect(&window, parentOrigin.x, parentOrigin.y);
    const std::shared_ptr<CSurface> surface = WindowSurfaceLocked(record);
    const RECT shown = Intersection(window, clip);
    if (surface != nullptr && shown.right > shown.left) {
        // Released at the end of this block, before the recursion below takes it again for each
        // child.
        auto surfaceLock = LockSurfaces();
        for (LONG y = shown.top; y < shown.bottom; ++y) {
            // The source is measured from the window's corner and the target from the image's, at
            // four bytes a pixel: with window.left 10, shown.left 15 and origin.x 5, the copy
            // reads from byte 20 of its row and writes from byte 40.
            const BYTE* from = surface->Row(y - window.top) + (shown.left - window.left) * 4;
            std::uint8_t* to = image.pixels.data() +
                               ((static_cast<std::size_t>(y - origin.y) * image.width) + shown.left - origin.x) * 4;
            std::memcpy(to, from, static_cast<std::size_t>(shown.right - shown.left) * 4);
        }
    }
    RECT client = record.client;
    OffsetRect(&client, parentOrigin.x, parentOrigin.y);
    // An empty result is all zeros and meets nothing further down, so children of a client area
    // outside the clip copy no pixels.
    const RECT inside = Intersection(clip, client);
    for (auto child = record.children.rbegin(); child != record.children.rend(); ++child) {
        CWindowRecord* other = PeekLocked(*child);
        if (other != nullptr && (other->style & WS_VISIBLE) != 0)
            ComposeLocked(*other, inside, origin, image);
    }
}

} // namespace

namespace Platform::Desktop {

COLORREF SImage::At(int x, int y) const {
    // The bytes lie in the order blue, green, red; x and y must be inside the image.
    const std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

std::optional<SImage> CaptureWindow(HWND window, ECapture part, std::string* error) {
    const auto fail = [error](std::string reason) -> std::optional<SImage> {
        if (error != nullptr)
            *error = std::move(reason);
        return std::nullopt;
    };
    auto lock = LockWindows();
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr)
        return fail("CaptureWindow: the handle is not a window");
    if (WindowSurfaceLocked(*record) == nullptr)
        return fail(
            "CaptureWindow: the window has no pixels (it is empty or beyond the surface budget of 2^26 pixels)");
    const POINT parentOrigin = ParentOriginLocked(*record);
    RECT area = part == ECapture::Client ? record->client : record->rect;
    OffsetRect(&area, parentOrigin.x, parentOrigin.y);
    SImage image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    // Only descendants are tested for WS_VISIBLE, so a hidden window can itself be captured.
    if (image.width > 0 && image.height > 0)
        ComposeLocked(*record, area, POINT{area.left, area.top}, image);
    // Makes each pixel opaque, including those no surface covered, which stay black.
    for (std::size_t at = 3; at < image.pixels.size(); at += 4)
        image.pixels[at] = 255;
    return image;
}

bool ExposeWindow(HWND window, const RECT* rect) {
    // IsWindow comes first because RedrawWindow takes a null handle to mean the desktop.
    return IsWindow(window) &&
           RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN) != FALSE;
}

} // namespace Platform::Desktop
