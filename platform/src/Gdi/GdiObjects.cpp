// The GDI's object table: handles, stock objects, system colours, pens and brushes, and the calls
// that work on any GDI object (DeleteObject, GetObjectA, GetObjectType).
#include "GdiObjects.h"

#include "Kernel/KernelObjects.h"
#include "Platform/Desktop.h"
#include "Text/TextEngine.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Platform::Internal {

namespace {

// Handle values at or below this are never GDI objects, so a brush given as a system colour
// index + 1 cannot be mistaken for one.
constexpr std::uintptr_t LowestHandleValue = 256;

// The position in this table is the colour index: GetSysColor reads it directly, EnsureStockLocked
// builds the system brushes in the same order, and BrushColourLocked takes index + 1. The brush
// value 6, for example, reads entry 5, the white of COLOR_WINDOW. An entry moved or left out
// shifts the colours after it, and the table's size is also the range check in those lookups.
constexpr std::array<COLORREF, 31> SystemColours = {
    RGB(200, 200, 200), // COLOR_SCROLLBAR
    RGB(0, 0, 0),       // COLOR_BACKGROUND
    RGB(153, 180, 209), // COLOR_ACTIVECAPTION
    RGB(191, 205, 219), // COLOR_INACTIVECAPTION
    RGB(240, 240, 240), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(100, 100, 100), // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(0, 0, 0),       // COLOR_CAPTIONTEXT
    RGB(180, 180, 180), // COLOR_ACTIVEBORDER
    RGB(244, 247, 252), // COLOR_INACTIVEBORDER
    RGB(171, 171, 171), // COLOR_APPWORKSPACE
    RGB(0, 120, 215),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240), // COLOR_BTNFACE
    RGB(160, 160, 160), // COLOR_BTNSHADOW
    RGB(109, 109, 109), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105), // COLOR_3DDKSHADOW
    RGB(227, 227, 227), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // unused
    RGB(0, 102, 204),   // COLOR_HOTLIGHT
    RGB(185, 209, 234), // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242), // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),  // COLOR_MENUHILIGHT
    RGB(240, 240, 240), // COLOR_MENUBAR
};

// The flag is what makes an object permanent: DeleteObject reports success for it but leaves it in
// the table, and CountGdiObjects leaves it out of its totals.
HGDIOBJ AddStockLocked(std::shared_ptr<CGdiObject> object) {
    object->stock = true;
    return AddObjectLocked(std::move(object));
}

HGDIOBJ StockBrushLocked(UINT style, COLORREF colour) {
    auto brush = std::make_shared<CBrushObject>();
    brush->type = OBJ_BRUSH;
    brush->brush = LOGBRUSH{style, colour, 0};
    return AddStockLocked(std::move(brush));
}

HGDIOBJ StockFontLocked(const LOGFONTA& description) {
    auto font = std::make_shared<CFontObject>();
    font->type = OBJ_FONT;
    font->font = description;
    return AddStockLocked(std::move(font));
}

HGDIOBJ StockPenLocked(UINT style, COLORREF colour) {
    auto pen = std::make_shared<CPenObject>();
    pen->type = OBJ_PEN;
    pen->pen = LOGPEN{style, POINT{1, 0}, colour};
    return AddStockLocked(std::move(pen));
}

// Whether a DC holds the object, selected now or in a saved state.
bool IsSelectedLocked(HGDIOBJ handle) {
    // The search goes through the whole object table, so its cost grows with the number of live
    // objects. Saved states count too, because a later restore brings their handles back and they
    // must still name an object.
    for (const auto& entry : GdiState().objects) {
        if (entry.second->type != OBJ_DC && entry.second->type != OBJ_MEMDC)
            continue;
        const auto& dc = static_cast<const CDcObject&>(*entry.second);
        auto holds = [handle](const SDcState& state) {
            return state.pen == handle || state.brush == handle || state.font == handle || state.bitmap == handle;
        };
        if (holds(dc.state) || std::any_of(dc.saved.begin(), dc.saved.end(), holds))
            return true;
    }
    return false;
}

// A null buffer asks for the size needed, whatever `size` says. A buffer that is too small gets 0
// and is not written to, and a larger one gets just the record: a 16-byte LOGPEN returns 0 for a
// size of 12 and 16 for a size of 64.
template <class Record> int CopyRecord(const Record& record, int size, LPVOID buffer) {
    if (buffer == nullptr)
        return static_cast<int>(sizeof(Record));
    if (size < static_cast<int>(sizeof(Record)))
        return 0;
    std::memcpy(buffer, &record, sizeof(Record));
    return static_cast<int>(sizeof(Record));
}

int GetBitmapObject(const CBitmapObject& bitmap, int size, LPVOID buffer) {
    const CSurface& surface = *bitmap.surface;
    DIBSECTION section{};
    // The pixel pointer is given out for DIB sections only; a device-dependent bitmap reports null
    // there.
    section.dsBm = BITMAP{0,
                          surface.width,
                          surface.height,
                          static_cast<LONG>(surface.stride),
                          1,
                          static_cast<WORD>(surface.bitsPerPixel),
                          bitmap.dibSection ? surface.bits : nullptr};
    // A DIB section falls back to the plain BITMAP when the caller's buffer cannot hold a
    // DIBSECTION, so callers that know only BITMAP still get an answer. With a null buffer it goes
    // on to report the larger size.
    if (!bitmap.dibSection || (buffer != nullptr && size < static_cast<int>(sizeof(DIBSECTION))))
        return CopyRecord(section.dsBm, size, buffer);
    section.dsBmih = bitmap.header;
    // The image size is worked out from the surface instead of taken from the header given at
    // creation: a stride of 40 bytes and 10 rows give 400.
    section.dsBmih.biSizeImage = static_cast<DWORD>(surface.stride * surface.height);
    // Colour masks are reported at these two depths only; at other depths the fields keep the
    // zeros from the initialisation above.
    if (surface.bitsPerPixel == 16 || surface.bitsPerPixel == 32)
        std::copy(std::begin(surface.masks), std::end(surface.masks), section.dsBitfields);
    return CopyRecord(section, size, buffer);
}

} // namespace

CGdiState& GdiState() {
    // Never destroyed: threads may still use GDI objects while the process exits.
    static CGdiState* state = new CGdiState;
    return *state;
}

HGDIOBJ AddObjectLocked(std::shared_ptr<CGdiObject> object) {
    // Reserved values in the range kept for colour indexes are dropped and another is drawn, so
    // the first usable handle is 257.
    std::uintptr_t value = ReserveHandleValue();
    while (value <= LowestHandleValue)
        value = ReserveHandleValue();
    object->handle = reinterpret_cast<HGDIOBJ>(value);
    // The pointer is copied into the table, not moved, because the return below still reads
    // through it.
    GdiState().objects.emplace(value, object);
    return object->handle;
}

// The table keeps ownership, so the returned pointer is good only while the lock is held and the
// entry has not been erased. An unknown or null handle gives null.
CGdiObject* FindObjectLocked(HGDIOBJ handle) {
    auto& objects = GdiState().objects;
    auto found = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == objects.end() ? nullptr : found->second.get();
}

// FindLocked matches a single type, but a device context can carry either of two, so it needs this
// lookup of its own.
CDcObject* FindDcLocked(HDC dc) {
    CGdiObject* object = FindObjectLocked(dc);
    return object != nullptr && (object->type == OBJ_DC || object->type == OBJ_MEMDC) ? static_cast<CDcObject*>(object)
                                                                                      : nullptr;
}

// This takes the lock itself, and the mutex is not recursive, so it must not be called by code
// that already holds the lock. The font is not entered in the stock list, so GetStockObject cannot
// return it; the caller has to keep the handle.
HFONT AddStockFont(const LOGFONTA& description) {
    auto lock = LockGdi();
    return static_cast<HFONT>(StockFontLocked(description));
}

void EnsureStockLocked() {
    CGdiState& state = GdiState();
    // A filled stock list marks the work as done, so repeated calls cost one test.
    if (!state.stock.empty())
        return;
    // The order is that of the GetStockObject indexes, from WHITE_BRUSH at 0 to NULL_PEN at 8, so
    // a new entry cannot simply be put in the middle.
    state.stock = {StockBrushLocked(BS_SOLID, RGB(255, 255, 255)),
                   StockBrushLocked(BS_SOLID, RGB(192, 192, 192)),
                   StockBrushLocked(BS_SOLID, RGB(128, 128, 128)),
                   StockBrushLocked(BS_SOLID, RGB(64, 64, 64)),
                   StockBrushLocked(BS_SOLID, RGB(0, 0, 0)),
                   StockBrushLocked(BS_NULL, 0),
                   StockPenLocked(PS_SOLID, RGB(255, 255, 255)),
                   StockPenLocked(PS_SOLID, RGB(0, 0, 0)),
                   StockPenLocked(PS_NULL, 0)};
    // The list grows to 18 slots so that DEFAULT_GUI_FONT, index 17, fits. Slots that are not
    // filled stay null, and GetStockObject then returns null for them.
    state.stock.resize(DEFAULT_GUI_FONT + 1);
    state.stock[SYSTEM_FONT] = StockFontLocked(SystemFontDescription());
    state.stock[DEFAULT_GUI_FONT] = StockFontLocked(DefaultGuiFontDescription());
    for (COLORREF colour : SystemColours)
        state.systemBrushes.push_back(static_cast<HBRUSH>(StockBrushLocked(BS_SOLID, colour)));
    auto bitmap = std::make_shared<CBitmapObject>();
    bitmap->type = OBJ_BITMAP;
    bitmap->surface = CreateSurface(1, 1, 1, false, 2);
    // Being stock, this bitmap survives a DeleteObject call from a program that got its handle
    // from a DC.
    state.defaultBitmap = AddStockLocked(std::move(bitmap));
}

std::optional<COLORREF> BrushColourLocked(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Small values are colour indexes plus one and are settled before the table lookup: 16 reads
    // entry 15, COLOR_BTNFACE. Zero is outside the range and falls through to the lookup, which
    // finds nothing.
    if (value >= 1 && value <= SystemColours.size())
        return SystemColours[value - 1];
    const CBrushObject* object = FindLocked<CBrushObject>(brush, OBJ_BRUSH);
    // A stale handle and a null brush give the same empty result here; IsBrushLocked tells them
    // apart, since it accepts a null brush.
    if (object == nullptr || object->brush.lbStyle == BS_NULL)
        return std::nullopt;
    return object->brush.lbColor;
}

bool IsBrushLocked(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    return (value >= 1 && value <= SystemColours.size()) || FindLocked<CBrushObject>(brush, OBJ_BRUSH) != nullptr;
}

LOGFONTA SelectedFontLocked(const CDcObject& dc) {
    const CFontObject* font = FindLocked<CFontObject>(dc.state.font, OBJ_FONT);
    return font != nullptr ? font->font : SystemFontDescription();
}

// The bitmap shares ownership of the surface, so the pixels live on after the bitmap is deleted
// for as long as another owner holds them.
HBITMAP AddBitmapLocked(std::shared_ptr<CSurface> surface, bool dibSection, const BITMAPINFOHEADER& header) {
    auto bitmap = std::make_shared<CBitmapObject>();
    bitmap->type = OBJ_BITMAP;
    bitmap->surface = std::move(surface);
    bitmap->dibSection = dibSection;
    bitmap->header = header;
    return static_cast<HBITMAP>(AddObjectLocked(std::move(bitmap)));
}

} // namespace Platform::Internal

using namespace Platform::Internal;

HGDIOBJ GetStockObject(int object) {
    auto lock = LockGdi();
    EnsureStockLocked();
    const auto& stock = GdiState().stock;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return object >= 0 && static_cast<std::size_t>(object) < stock.size() ? stock[static_cast<std::size_t>(object)]
                                                                          : nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto lock = LockGdi();
    CGdiObject* found = FindObjectLocked(object);
    // Device contexts are refused here and stay in the table.
    if (found == nullptr || found->type == OBJ_DC || found->type == OBJ_MEMDC)
        return FALSE;
    // This comes before the selection test, so deleting a stock object succeeds even while a DC
    // has it selected.
    if (found->stock)
        return TRUE;
    // Erasing a selected object would leave the DC's current or saved state with a handle that
    // finds nothing.
    if (IsSelectedLocked(object))
        return FALSE;
    GdiState().objects.erase(reinterpret_cast<std::uintptr_t>(object));
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    auto lock = LockGdi();
    CGdiObject* found = FindObjectLocked(object);
    return found == nullptr ? 0 : found->type;
}

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    auto lock = LockGdi();
    CGdiObject* found = FindObjectLocked(object);
    // A negative size fails even with a null buffer, where CopyRecord alone would have returned
    // the record's size.
    if (found == nullptr || size < 0)
        return 0;
    switch (found->type) {
    case OBJ_PEN:
        return CopyRecord(static_cast<CPenObject*>(found)->pen, size, buffer);
    case OBJ_BRUSH:
        return CopyRecord(static_cast<CBrushObject*>(found)->brush, size, buffer);
    case OBJ_BITMAP:
        return GetBitmapObject(*static_cast<CBitmapObject*>(found), size, buffer);
    case OBJ_FONT:
        return CopyRecord(static_cast<CFontObject*>(found)->font, size, buffer);
    // Regions and device contexts have no record to copy and end here with 0.
    default:
        return 0;
    }
}

// The table is constant, so no lock is needed. An index out of range gives 0, which is also the
// value of black, so the result alone does not show the failure.
DWORD GetSysColor(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < SystemColours.size()
               ? SystemColours[static_cast<std::size_t>(index)]
               : 0;
}

HBRUSH GetSysColorBrush(int index) {
    auto lock = LockGdi();
    EnsureStockLocked();
    const auto& brushes = GdiState().systemBrushes;
    return index >= 0 && static_cast<std::size_t>(index) < brushes.size() ? brushes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    // The style is unsigned, so this one comparison also turns away negative values that were cast
    // to it.
    if (pen == nullptr || pen->lopnStyle > PS_INSIDEFRAME)
        return nullptr;
    auto object = std::make_shared<CPenObject>();
    object->type = OBJ_PEN;
    object->pen = *pen;
    // A pen's width is in x alone; y is cleared so that GetObjectA does not hand back whatever the
    // caller left there.
    object->pen.lopnWidth.y = 0;
    // The lock is taken only once the object is complete, which keeps the allocation and the
    // argument checks outside it.
    auto lock = LockGdi();
    return static_cast<HPEN>(AddObjectLocked(std::move(object)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // A negative width becomes 0, so -3 and 0 create the same pen.
    const LOGPEN pen{static_cast<UINT>(style), POINT{std::max(width, 0), 0}, colour};
    return style < 0 ? nullptr : CreatePenIndirect(&pen);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    // Only solid and null brushes exist here.
    if (brush == nullptr || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL))
        return nullptr;
    auto object = std::make_shared<CBrushObject>();
    object->type = OBJ_BRUSH;
    // The record is normalised: a null brush loses its colour and the hatch value is zeroed, so
    // GetObjectA reports these values and not the caller's.
    object->brush = LOGBRUSH{brush->lbStyle, brush->lbStyle == BS_SOLID ? brush->lbColor : 0, 0};
    auto lock = LockGdi();
    return static_cast<HBRUSH>(AddObjectLocked(std::move(object)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&brush);
}

namespace Platform::Desktop {

int CountGdiObjects(DWORD type) {
    auto lock = LockGdi();
    int count = 0;
    for (const auto& entry : GdiState().objects) {
        // A type of 0 counts objects of every kind, and stock objects are left out in either case.
        if (!entry.second->stock && (type == 0 || entry.second->type == type))
            ++count;
    }
    return count;
}

} // namespace Platform::Desktop
