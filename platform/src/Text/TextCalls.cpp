// The text calls on device contexts: logical fonts as GDI objects, GetTextExtentPoint32A, TextOutA,
// and DrawTextA's layout (line breaks, word breaks, prefixes, alignment, clipping).
#include "TextEngine.h"

#include "Gdi/GdiObjects.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace Platform::Internal;

namespace {

// What a text call reads from its DC.
struct STextDc {
    LOGFONTA font{};
    STextPaint paint;
};

STextDc TextStateLocked(const CDcObject& dc) {
    // Copies the font and colours out of the DC, so the result does not refer back to it. The
    // caller holds the GDI lock during the copy.
    return STextDc{SelectedFontLocked(dc),
                   STextPaint{dc.state.textColour, dc.state.backColour, dc.state.backMode == OPAQUE}};
}

int ClampHeight(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)); }

// One line of DrawTextA: its characters, which of them the prefix underlines, and its width.
struct SLaidLine {
    std::u32string characters;
    std::vector<bool> underlined;
    long long width = 0;
};

// The characters with the prefixes taken out: "&&" is one "&", "&x" underlines x, a last "&" goes.
void TakePrefixes(std::u32string& characters, std::vector<bool>& underlined) {
    std::u32string shown;
    underlined.clear();
    // Carries the underline from a single "&" to the next character kept: "&File && E&xit" becomes
    // "File & Exit" with F and x marked. Both outputs grow together, so they end with equal
    // lengths.
    bool underlineNext = false;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        if (characters[index] == U'&') {
            if (index + 1 < characters.size() && characters[index + 1] == U'&') {
                ++index;
            } else {
                underlineNext = true;
                continue;
            }
        }
        shown.push_back(characters[index]);
        underlined.push_back(underlineNext);
        underlineNext = false;
    }
    characters = std::move(shown);
}

class CLayout {
public:
    // Keeps a reference to the font and measures with it, so the text lock must be held from
    // before construction until Lay returns.
    CLayout(CRealisedFont& font, UINT format, long long width) : m_font(font), m_format(format), m_width(width) {}

    std::vector<SLaidLine> Lay(const std::u32string& characters, const std::vector<bool>& underlined) {
        std::size_t start = 0;
        const bool single = (m_format & DT_SINGLELINE) != 0;
        // Runs one step past the last character so that the final paragraph is laid too. Empty
        // text therefore gives one empty line, and text ending in a line break gives an empty line
        // after it.
        for (std::size_t index = 0; index <= characters.size(); ++index) {
            const bool end = index == characters.size();
            if (!end && (single || (characters[index] != U'\r' && characters[index] != U'\n')))
                continue;
            Paragraph(characters, underlined, start, index);
            // Takes "\r\n" as one break: in "a\r\nb" the paragraphs are [0, 1) and [3, 4). A lone
            // "\r" or "\n" also ends a paragraph.
            if (!end && characters[index] == U'\r' && index + 1 < characters.size() && characters[index + 1] == U'\n')
                ++index;
            start = index + 1;
        }
        // Gives the lines away, so a layout object serves for one call of Lay.
        return std::move(m_lines);
    }

private:
    // A width is the plain sum of the characters' advances, so the widths of neighbouring pieces
    // can be added up without measuring the joined text again.
    long long Width(const std::u32string& characters, std::size_t from, std::size_t to) {
        return MeasureLocked(m_font, std::u32string_view(characters).substr(from, to - from)).width;
    }

    void Emit(const std::u32string& characters, const std::vector<bool>& underlined, std::size_t from, std::size_t to) {
        SLaidLine line;
        line.characters = characters.substr(from, to - from);
        // The flags are cut with the same indices as the characters, which requires both inputs to
        // have the same length.
        line.underlined.assign(underlined.begin() + static_cast<std::ptrdiff_t>(from),
                               underlined.begin() + static_cast<std::ptrdiff_t>(to));
        line.width = Width(characters, from, to);
        m_lines.push_back(std::move(line));
    }

    // A paragraph [from, to): one line, or lines broken at spaces so that none passes the width
    // (a longer word stays whole on its own line); the spaces at a break are dropped.
    void Paragraph(const std::u32string& characters, const std::vector<bool>& underlined, std::size_t from,
                   std::size_t to) {
        // DT_SINGLELINE overrides DT_WORDBREAK, and an unbroken paragraph keeps all its spaces,
        // trailing ones included.
        if ((m_format & DT_WORDBREAK) == 0 || (m_format & DT_SINGLELINE) != 0) {
            Emit(characters, underlined, from, to);
            return;
        }
        // Fills lines greedily, one word at a time. With 10 units per character and a width of 50,
        // "ab cd ef" starts at 20, grows to 50 with " cd" and still fits. Adding " ef" would make
        // 80, so "ab cd" is emitted and the next line starts at "ef" with width 20.
        std::size_t lineStart = from;
        std::size_t lineEnd = from; // after the line's last word
        long long lineWidth = 0;
        bool hasWord = false;
        std::size_t at = from;
        while (at < to) {
            std::size_t wordStart = at;
            while (wordStart < to && characters[wordStart] == U' ')
                ++wordStart;
            std::size_t wordEnd = wordStart;
            while (wordEnd < to && characters[wordEnd] != U' ')
                ++wordEnd;
            if (wordStart == wordEnd)
                break; // only spaces are left
            const long long spaces = Width(characters, at, wordStart);
            const long long word = Width(characters, wordStart, wordEnd);
            // The paragraph's first word is taken without a width test, so no empty line is
            // emitted before a word that is too long.
            if (!hasWord) {
                lineWidth += spaces + word; // the paragraph's leading spaces stay
                hasWord = true;
            } else if (lineWidth + spaces + word <= m_width) {
                lineWidth += spaces + word;
            } else {
                Emit(characters, underlined, lineStart, lineEnd);
                // Starting at the word instead of at the preceding spaces is what drops the spaces
                // at a break.
                lineStart = wordStart;
                lineWidth = word;
            }
            lineEnd = wordEnd;
            at = wordEnd;
        }
        // The last line is still pending here. A paragraph that is empty or all spaces has no word
        // and is emitted whole, so it keeps its height in the layout.
        Emit(characters, underlined, lineStart, hasWord ? lineEnd : to);
    }

    CRealisedFont& m_font;
    UINT m_format;
    long long m_width;
    std::vector<SLaidLine> m_lines;
};

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (font == nullptr)
        return nullptr;
    auto object = std::make_shared<CFontObject>();
    object->type = OBJ_FONT;
    object->font = *font;
    // The caller's name may fill the whole array without a null, so the search stops at
    // LF_FACESIZE - 1 and the terminator lands inside the array in either case.
    object->font.lfFaceName[strnlen(font->lfFaceName, LF_FACESIZE - 1)] = '\0';
    // The object is complete before the lock is taken, which keeps the shared section down to the
    // insertion.
    auto lock = LockGdi();
    return static_cast<HFONT>(AddObjectLocked(std::move(object)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
    // The values are positional and must follow the member order of LOGFONTA.
    LOGFONTA font{height,
                  width,
                  escapement,
                  orientation,
                  weight,
                  static_cast<BYTE>(italic),
                  static_cast<BYTE>(underline),
                  static_cast<BYTE>(strikeOut),
                  static_cast<BYTE>(charSet),
                  static_cast<BYTE>(outPrecision),
                  static_cast<BYTE>(clipPrecision),
                  static_cast<BYTE>(quality),
                  static_cast<BYTE>(pitchAndFamily),
                  {}};
    // The array starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a longer name is
    // cut and stays terminated. A null name leaves the face name empty.
    if (faceName != nullptr)
        std::memcpy(font.lfFaceName, faceName, strnlen(faceName, LF_FACESIZE - 1));
    return CreateFontIndirectA(&font);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    if (size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    // The font is copied out under the GDI lock, which is released before the text lock is taken,
    // because measuring needs nothing more from the DC.
    LOGFONTA font{};
    {
        auto lock = LockGdi();
        CDcObject* object = FindDcLocked(dc);
        if (object == nullptr)
            return FALSE;
        font = SelectedFontLocked(*object);
    }
    font.lfEscapement = 0; // the extent is unturned
    const std::u32string characters = DecodeText(std::string_view(text == nullptr ? "" : text, count));
    auto lock = LockText();
    CRealisedFont* realised = RealiseLocked(font);
    if (realised == nullptr)
        return FALSE;
    const SLineBox box = MeasureLocked(*realised, characters);
    // The sum is 64-bit and is capped at INT_MAX, as a long text could otherwise wrap to a
    // negative extent.
    size->cx = static_cast<LONG>(std::min<long long>(box.width, INT_MAX));
    size->cy = box.height;
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || (text == nullptr && count > 0))
        return FALSE;
    const std::u32string characters = DecodeText(std::string_view(text == nullptr ? "" : text, count));
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    const STextDc state = TextStateLocked(*object);
    const POINT origin = ToDevice(*object, x, y);
    CSurface* surface = SurfaceLocked(*object);
    // Where both locks are held, the GDI lock comes first and the text lock second, here and in
    // DrawTextA. Taking them in the opposite order elsewhere could deadlock.
    auto textLock = LockText();
    CRealisedFont* font = RealiseLocked(state.font);
    if (font == nullptr)
        return FALSE;
    // A DC without a surface still reports success once its font could be realised; there is just
    // nothing to paint.
    if (surface == nullptr)
        return TRUE;
    const long long width = MeasureLocked(*font, characters).width;
    const std::vector<RECT> clip = DrawableRectsLocked(*object, LineBoundsLocked(*font, origin, width));
    DrawLineLocked(*font, *surface, clip, origin, characters, nullptr, state.paint);
    return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    // A null text is accepted with count 0 alone. Count -1 with null is refused here, before
    // strlen would read it.
    if (rect == nullptr || count < -1 || (text == nullptr && count != 0))
        return 0;
    const std::size_t length = count == -1 ? std::strlen(text) : static_cast<std::size_t>(count);
    std::u32string characters = DecodeText(std::string_view(text == nullptr ? "" : text, length));
    std::vector<bool> underlined;
    if ((format & DT_NOPREFIX) == 0)
        TakePrefixes(characters, underlined);
    else
        underlined.assign(characters.size(), false);
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return 0;
    STextDc state = TextStateLocked(*object);
    state.font.lfEscapement = 0; // the layout and its glyphs are unturned
    auto textLock = LockText();
    CRealisedFont* font = RealiseLocked(state.font);
    if (font == nullptr)
        return 0;
    const int cell = CellHeightLocked(*font);
    const long long boxWidth = static_cast<long long>(rect->right) - rect->left;
    // Wrapping uses the rectangle's width as it comes in, also for DT_CALCRECT, which replaces the
    // right edge afterwards.
    const std::vector<SLaidLine> lines = CLayout(*font, format, boxWidth).Lay(characters, underlined);
    const long long height = static_cast<long long>(lines.size()) * cell;
    // Measuring leaves left and top as they are and returns before a surface is asked for, so it
    // works on a DC without one.
    if ((format & DT_CALCRECT) != 0) {
        long long widest = 0;
        for (const SLaidLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = static_cast<LONG>(std::min<long long>(rect->left + widest, INT_MAX));
        rect->bottom = static_cast<LONG>(std::min<long long>(rect->top + height, INT_MAX));
        return ClampHeight(height);
    }
    CSurface* surface = SurfaceLocked(*object);
    if (surface == nullptr)
        return ClampHeight(height);
    // Vertical alignment applies to single-line text, with DT_BOTTOM ahead of DT_VCENTER. For a
    // rectangle from 10 to 40 and a cell of 16, bottom gives 24 and centre gives 10 + (30 - 16) /
    // 2 = 17.
    long long top = rect->top;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
        top = static_cast<long long>(rect->bottom) - cell;
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
        top = rect->top + (static_cast<long long>(rect->bottom) - rect->top - cell) / 2;
    const POINT clipTopLeft = ToDevice(*object, rect->left, rect->top);
    const POINT clipBottomRight = ToDevice(*object, rect->right, rect->bottom);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SLaidLine& line = lines[index];
        // DT_RIGHT goes before DT_CENTER. In a box of 100 a line of 60 starts 40 in from the left
        // when right-aligned and 20 when centred; a line wider than the box starts left of it.
        long long left = rect->left;
        if ((format & DT_RIGHT) != 0)
            left = rect->right - line.width;
        else if ((format & DT_CENTER) != 0)
            left = rect->left + (boxWidth - line.width) / 2;
        const POINT origin = ToDevice(*object, left, top + static_cast<long long>(index) * cell);
        RECT area = LineBoundsLocked(*font, origin, line.width);
        // Clipping is done in device coordinates, so the rectangle's corners were converted above.
        // With DT_NOCLIP the line's own bounds remain, still cut to what the DC can draw.
        if ((format & DT_NOCLIP) == 0) {
            area.left = std::max(area.left, clipTopLeft.x);
            area.top = std::max(area.top, clipTopLeft.y);
            area.right = std::min(area.right, clipBottomRight.x);
            area.bottom = std::min(area.bottom, clipBottomRight.y);
        }
        const std::vector<RECT> clip = DrawableRectsLocked(*object, area);
        DrawLineLocked(*font, *surface, clip, origin, line.characters, &line.underlined, state.paint);
    }
    // The result is the height of the lines alone, without the offset that bottom or centre
    // alignment added.
    return ClampHeight(height);
}
