// The attribute readers that the skin UI reader's element builders share: fonts, text colours,
// mouse cursors and the style words of graphs and 3D surfaces. Free functions over the attributes,
// beside the numbers and colours of AttributeValues.h, which they read with.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/GUI/Cursor.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/IFont.h"
#include "Orvik/SkinEngine/SkinParser.h"

namespace Orvik::SkinEngine {

// Applies "font_face", "font_size", "font_height", "font_width", "font_weight", "text_decoration",
// "font_style", "font_quality" and "font_escapement" to a font that starts as the enclosing
// element's. Sizes are relative with '%' (of the current size) or a sign (added to it, the sign
// winning over '%'); a text that does not start with a number, or a word not listed, changes
// nothing. Sizes saturate at the int bounds.
void ReadFontAttributes(const Containers::IConstNamedAttributes& attributes, Graphics::IFontDescription& font);

// The colour of "text_color" ("#RRGGBB") as 0x00BBGGRR, else the inherited one.
unsigned ReadTextColorAttribute(const Containers::IConstNamedAttributes& attributes, unsigned inherited);

// The colour of the attribute ("#RRGGBB", read by ParseColor); the default when the attribute is
// missing or has no '#'.
Graphics::CColor ReadColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                    const Graphics::CColor& defaultColor);

// The largest pixel quantity a skin may give the layout (positions, margins, spacing, sizes, row
// heights), so that layout arithmetic cannot overflow and no surface is sized by a skin's whim.
constexpr int kMaxLayoutPixels = 8192;

// A pixel quantity ("h_position", margins, spacing, row heights): the integer of the attribute
// (the default when absent or unreadable) limited to -kMaxLayoutPixels .. kMaxLayoutPixels.
int GetPixelAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue);

// A size ("width", "height"): limited to 0 .. kMaxLayoutPixels, except -1, which keeps its meaning
// of "not given" (also when it is the default).
int GetSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue);

// A value that ends with '%' read as a fraction ("50%" gives 0.5); false, leaving `fraction` as it
// was, when the attribute is absent, does not end with '%' or has no number before it.
bool ReadPercentAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float& fraction);

// The widget's cursor: "cursor" resolved against the skin's folder names either a system cursor
// ("system::" and its name, also behind a folder) or a cursor file. Null, with a warning, for an
// unknown name or a file that gives no cursor; null without one when the attribute is missing or
// empty. The caller owns the cursor.
GUI::CCursor* ReadCursorAttribute(const Containers::IConstNamedAttributes& attributes, const CSkinParser& parser,
                                  Core::IMessageLog* log);

// Pen styles: "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, anything else (null too) 0, solid.
int ParsePenStyle(const char* text);

// "draw_style" of a 3D surface: "points" 0, "wireframe" 1, anything else or missing 2 (solid).
int ReadDrawStyle(const Containers::IConstNamedAttributes& attributes);

} // namespace Orvik::SkinEngine
