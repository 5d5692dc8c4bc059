// The stand-in's GDI text: logical fonts, their realisation through FreeType and fontconfig, and
// the text calls TextOutA, GetTextExtentPoint32A and DrawTextA on device contexts. Include
// "Platform/Win32.h" rather than this file.
//
// Text. The "A" calls read UTF-8. A byte that does not start a valid UTF-8 sequence (within the
// count) stands for its Windows-1252 character, so texts written on Windows keep their accents;
// this differs from MultiByteToWideChar, which turns such bytes into U+FFFD. Counts and lengths are
// in bytes, and no call reads past its count (a NUL inside a counted text is a character).
// A character the face lacks draws the face's missing-glyph box. No kerning is applied.
//
// Faces. A font added with AddFontResourceExA whose family name equals lfFaceName (ignoring case)
// wins while it is added; otherwise fontconfig chooses from the family (empty: "sans-serif"), the
// weight and italic, with its default substitutions and the synthetic bold and oblique it asks
// for; "DejaVu Sans" when nothing matches.
//
// Sizes. lfHeight < 0 is the em size in pixels; lfHeight > 0 is the cell height (ascent +
// descent, from the face's OS/2 Windows metrics, else its horizontal header); 0 is a cell height of
// 16. lfWidth != 0 scales horizontally so that the face's average character width becomes
// |lfWidth|. Pixel sizes are limited to MaxFontPixels; weights are clamped to 0..1000 (0 reads as
// FW_NORMAL) and escapements reduced modulo 3600.
//
// Rendering. Outlines are used as they are, never hinted, so that measuring and drawing, turned
// or not, use the same advances (each rounded to whole pixels). NONANTIALIASED_QUALITY renders
// 1-bit coverage; every other quality renders 8-bit grey coverage (no sub-pixel colour). A pixel of
// coverage c > 0 moves each colour channel toward the text colour by c/255 (rounded); c = 0 leaves
// it alone. In OPAQUE mode the text's cell is first filled with the background colour. Underline
// and strike-out are filled bars at the face's positions and thicknesses. On 32-bit surfaces every
// pixel written gets alpha 0 and no other pixel changes. Drawing is clipped like every GDI call.
//
// Stock fonts (GetStockObject), one handle each that DeleteObject never destroys:
// - DEFAULT_GUI_FONT: face "DejaVu Sans", lfHeight -11, lfWeight 400, lfQuality DEFAULT_QUALITY,
//   every other field 0;
// - SYSTEM_FONT, the font of a new device context: face "DejaVu Sans", lfHeight 16, lfWeight 700,
//   every other field 0.
#pragma once

#include "Platform/Gdi/Win32Gdi.h"
#include "Platform/Win32Types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement; // tenths of a degree, counter-clockwise
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60);

// Stock fonts.
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// The largest em size and cell height in pixels that a font is realised at.
constexpr int MaxFontPixels = 2048;

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;

// Qualities.
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE CLEARTYPE_NATURAL_QUALITY = 6;

// Character sets, precisions, pitches and families: kept in the description, not used to choose.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// DrawTextA formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// A copy of the description, the face name cut to 31 characters and terminated; GetObjectA gives
// it back. Null for a null description.
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);

// The width (the sum of the rounded advances) and the cell height of one line of `count` bytes,
// unturned whatever the escapement; an empty text gives (0, cell height).
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
// One line whose first character cell has its top-left corner at (x, y); the baseline lies an
// ascent below. With an escapement the whole line is turned lfEscapement/10 degrees
// counter-clockwise about (x, y). Glyph positions are rounded to whole pixels.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// Lays the text out in the rectangle by the DT_ format and draws it; returns the text's height
// (lines x cell height), 0 on failure. `count` -1 reads up to the NUL. Line breaks ("\r\n", "\n",
// "\r") start new lines unless DT_SINGLELINE; DT_WORDBREAK breaks at spaces, dropping the spaces at
// a break and leaving a word wider than the rectangle whole on its own line; horizontal alignment
// applies per line, DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE; the output is clipped to the
// rectangle unless DT_NOCLIP; without DT_NOPREFIX "&" underlines the next character and "&&"
// shows "&". DT_CALCRECT draws nothing and sets right = left + the widest line and bottom = top +
// lines x cell height (an empty text: width 0, one line). The layout and the glyphs ignore the
// escapement: turned text goes through TextOutA.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
