// The text renderer behind the GDI's text calls: font descriptions realised as FreeType faces at a
// size (resolved from the private font list first, then through fontconfig), their advances and
// glyph images, and the drawing of one line of text into a surface. Not part of the platform's
// interface.
//
// One lock guards FreeType, fontconfig and every cache. Callers that hold the GDI's lock take it
// after that one, never before.
#pragma once

#include "Platform/Win32.h"

#include "Gdi/Surface.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Internal {

// The stock fonts' descriptions (see Platform/Text/Win32Text.h).
LOGFONTA DefaultGuiFontDescription();
LOGFONTA SystemFontDescription();

// Text as characters: UTF-8, each byte that does not start a valid sequence read as its
// Windows-1252 character.
std::u32string DecodeText(std::string_view text);

class CRealisedFont;

// What a line looks like once laid out: the cell and the total of the advances.
struct SLineBox {
    long long width = 0;
    int height = 0;
};

// How a line is painted.
struct STextPaint {
    COLORREF text = 0;
    COLORREF back = 0;
    bool opaque = false;
};

std::unique_lock<std::mutex> LockText();

// The font realised for a description (cached); null only when not even the fallback face can be
// read. Valid until the lock is released.
CRealisedFont* RealiseLocked(const LOGFONTA& font);
int CellHeightLocked(CRealisedFont& font);
int AdvanceLocked(CRealisedFont& font, char32_t character);
// The sum of the advances of the characters; the height is the cell height.
SLineBox MeasureLocked(CRealisedFont& font, std::u32string_view characters);

// Draws one line with its cell's top-left corner at the device point `origin`, turned by the
// font's escapement, into the parts of `clip` (device rectangles inside the surface). Characters
// whose `underlined` flag is set (when given) get an underline of their own width.
void DrawLineLocked(CRealisedFont& font, CSurface& surface, const std::vector<RECT>& clip, POINT origin,
                    std::u32string_view characters, const std::vector<bool>* underlined, const STextPaint& paint);
// The device rectangle that holds everything DrawLineLocked may write for the line.
RECT LineBoundsLocked(CRealisedFont& font, POINT origin, long long width);

// The title of a window's caption bar, in DEFAULT_GUI_FONT, left-aligned and centred vertically in
// `bar` (surface coordinates), clipped to it. Called with the GDI's lock held.
void DrawCaptionTitle(CSurface& surface, const RECT& bar, const std::string& title, COLORREF colour);

} // namespace Platform::Internal
