// The shared attribute readers of the skin UI reader: fonts, text colours, cursors and style words.
#include "Orvik/SkinEngine/UIAttributeValues.h"

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/CoreUtilities/TextUtilities.h"
#include "Orvik/SkinEngine/AttributeValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Orvik::SkinEngine {

namespace {

// Win32 font weights and qualities.
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

// One row of a word table. The numbers go unchanged to the font or to the caller, so they must
// stay in step with what the receiver expects.
struct SWordValue {
    const char* word;
    int value;
};

// "default" has its own row so that a skin can set quality 0 over an inherited one; a word missing
// here leaves the font's quality as it was.
constexpr SWordValue kFontQualities[] = {{"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
// No row yields 0: that is what ParsePenStyle returns for every other text.
constexpr SWordValue kPenStyles[] = {{"dash", 1}, {"dot", 2}, {"dash_dot", 3}, {"dash_dot_dot", 4}};
constexpr SWordValue kDrawStyles[] = {{"points", 0}, {"wireframe", 1}};

// The value of the word in the table, compared exactly; false when it is not there.
template <std::size_t N> bool FindWord(const SWordValue (&table)[N], const char* text, int& value) {
    if (text == nullptr)
        return false;
    for (const SWordValue& entry : table)
        if (std::strcmp(entry.word, text) == 0) {
            value = entry.value;
            return true;
        }
    // `value` is untouched on a miss, so callers preset it with their fallback.
    return false;
}

// Both tests look at the whole text, not only at the part the number was read from.
bool HasPercent(const char* text) { return std::strchr(text, '%') != nullptr; }
bool HasSign(const char* text) { return std::strpbrk(text, "+-") != nullptr; }

// The product is formed in 64 bits, so it cannot overflow before the clamp. The division drops the
// fraction: 50 percent of 15 is 7.
int Percent(int current, int percent) { return Core::ClampToInt(std::int64_t{current} * percent / 100); }
int Add(int current, int delta) { return Core::ClampToInt(std::int64_t{current} + delta); }

// The integer at the start of the attribute's text; false when it is missing or holds none.
bool ReadLeadingInt(const Containers::IConstNamedAttributes& attributes, const char* name, const char*& text,
                    int& value) {
    // The text is handed back too, because callers still have to look for a percent sign or a plus
    // or minus in it. Use it only after a true result, as it may be null otherwise.
    text = attributes.GetAttribute(name);
    return text != nullptr && CoreUtilities::ParseInt(text, value) > 0;
}

// Sets height and width together. A plain number becomes the height and resets the width to 0; a
// percentage scales both, so "150%" turns height 20 and width 8 into 30 and 12.
void ReadFontSize(const Containers::IConstNamedAttributes& attributes, Graphics::IFontDescription& font) {
    const char* text = nullptr;
    int size = 0;
    if (!ReadLeadingInt(attributes, "font_size", text, size))
        return;
    int height = size;
    int width = 0;
    if (HasPercent(text)) {
        width = Percent(font.GetWidth(), size);
        height = Percent(font.GetHeight(), size);
    }
    // A signed number is a step from the current height, stopped at 0: from 12, "-3" gives 9 and
    // "-20" gives 0. This test comes last, so it decides when the text also holds a percent sign.
    if (HasSign(text)) {
        height = std::max(Add(font.GetHeight(), size), 0);
        width = 0;
    }
    font.SetHeight(height);
    font.SetWidth(width);
}

// "font_height" and "font_width": relative sizes have no lower bound here.
int RelativeSize(const char* text, int value, int current) {
    if (HasPercent(text))
        value = Percent(current, value);
    if (HasSign(text))
        value = Add(value, current);
    return value;
}

} // namespace

// The font arrives with its inherited values, and an attribute that is missing leaves its part of
// them alone.
void ReadFontAttributes(const Containers::IConstNamedAttributes& attributes, Graphics::IFontDescription& font) {
    if (const char* face = attributes.GetAttribute("font_face"))
        font.SetName(face);
    // Must run before "font_height" and "font_width": it overwrites both values, and their
    // relative forms build on its result. With "font_size" 20 and "font_height" "+2" the height
    // ends at 22.
    ReadFontSize(attributes, font);
    const char* text = nullptr;
    int value = 0;
    if (ReadLeadingInt(attributes, "font_height", text, value))
        font.SetHeight(RelativeSize(text, value, font.GetHeight()));
    if (ReadLeadingInt(attributes, "font_width", text, value))
        font.SetWidth(RelativeSize(text, value, font.GetWidth()));
    if (IsAttributeEqual(attributes, "font_weight", "bold"))
        font.SetWeight(kBoldWeight);
    else if (IsAttributeEqual(attributes, "font_weight", "normal"))
        font.SetWeight(kNormalWeight);
    if (IsAttributeEqual(attributes, "text_decoration", "underline"))
        font.SetUnderline(true);
    else if (IsAttributeEqual(attributes, "text_decoration", "none"))
        font.SetUnderline(false);
    if (IsAttributeEqual(attributes, "font_style", "italic"))
        font.SetItalic(true);
    else if (IsAttributeEqual(attributes, "font_style", "normal"))
        font.SetItalic(false);
    if (FindWord(kFontQualities, attributes.GetAttribute("font_quality"), value))
        font.SetQuality(value);
    // Unlike the sizes above, an escapement that is present but unreadable sets the angle to 0
    // instead of keeping it.
    if (const char* escapement = attributes.GetAttribute("font_escapement"))
        font.SetAngle(ParseFloat(0.0f, escapement));
}

unsigned ReadTextColorAttribute(const Containers::IConstNamedAttributes& attributes, unsigned inherited) {
    return ReadColorAttribute(attributes, "text_color", Graphics::CColor::FromColorRef(inherited)).ToColorRef();
}

Graphics::CColor ReadColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                    const Graphics::CColor& defaultColor) {
    // Starts from the default, so a missing attribute, or a component ParseColor does not write,
    // keeps the default's value.
    unsigned char rgb[3] = {defaultColor.red, defaultColor.green, defaultColor.blue};
    if (const char* text = attributes.GetAttribute(name))
        ParseColor(rgb, text);
    return {rgb[0], rgb[1], rgb[2]};
}

// Null means that no cursor was named or that it could not be made; only the second case is
// logged, and only when there is a log.
GUI::CCursor* ReadCursorAttribute(const Containers::IConstNamedAttributes& attributes, const CSkinParser& parser,
                                  Core::IMessageLog* log) {
    // The returned text is an array this function has to free, hence the array form of the
    // pointer.
    const std::unique_ptr<char[]> path(parser.GetNamedFileAttribute(attributes, "cursor"));
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    constexpr const char* kSystemPrefix = "system::";
    std::string warning("'");
    // The prefix is searched for anywhere in the path, and what precedes it is ignored. An unknown
    // system name is not tried as a file.
    if (const char* system = std::strstr(path.get(), kSystemPrefix)) {
        const char* name = system + std::strlen(kSystemPrefix);
        const int index = GUI::CCursor::FindSystemCursorIndex(name);
        if (index >= 0)
            return GUI::CCursor::CreateSystemCursor(index);
        warning += name;
        warning += "': unknown system cursor. Using default cursor instead.";
    } else {
        if (GUI::CCursor* cursor = GUI::CCursor::CreateCursorFromFile(path.get()))
            return cursor;
        warning += path.get();
        warning += "': could not load cursor. Using default cursor instead.";
    }
    if (log != nullptr)
        log->LogMessage(Core::IMessageLog::kWarning, warning.c_str(), 0);
    return nullptr;
}

int ParsePenStyle(const char* text) {
    int style = 0;
    FindWord(kPenStyles, text, style);
    return style;
}

int ReadDrawStyle(const Containers::IConstNamedAttributes& attributes) {
    // The result for a missing attribute and for any word outside the table, "solid" included.
    int style = 2;
    FindWord(kDrawStyles, attributes.GetAttribute("draw_style"), style);
    return style;
}

int GetPixelAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
    return std::clamp(GetIntAttribute(attributes, name, defaultValue), -kMaxLayoutPixels, kMaxLayoutPixels);
}

// -1 passes through as the mark for "no size given", which OnView3D tests for; other negative
// numbers become 0.
int GetSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
    const int size = GetIntAttribute(attributes, name, defaultValue);
    return size == -1 ? -1 : std::clamp(size, 0, kMaxLayoutPixels);
}

// Accepts only text whose last character is the percent sign: "50%" gives 0.5, while "50" is
// refused. `fraction` is written only when the result is true.
bool ReadPercentAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float& fraction) {
    const char* value = attributes.GetAttribute(name);
    if (value == nullptr)
        return false;
    const std::size_t length = std::strlen(value);
    if (length == 0 || value[length - 1] != '%')
        return false;
    // NaN as the fallback tells unreadable text from a genuine "0%".
    const float percent = ParseFloat(std::numeric_limits<float>::quiet_NaN(), value);
    if (std::isnan(percent))
        return false;
    // The range is not limited here: "150%" gives 1.5.
    fraction = percent * 0.01f;
    return true;
}

} // namespace Orvik::SkinEngine
