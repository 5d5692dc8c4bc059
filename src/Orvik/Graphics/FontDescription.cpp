// Font descriptions and their mapping onto GDI fonts.
#include "Orvik/Graphics/FontDescription.h"

#include "Orvik/Core/FloatToInt.h"

#include <cmath>
#include <cstring>

namespace Orvik::Graphics {

namespace {

// The longest face name a LOGFONTA holds with its terminating NUL.
constexpr int kMaxFaceName = LF_FACESIZE - 1;

// Holds the values of a font and translates them to and from LOGFONTA. SetName and Assign compare
// first and notify the changed event on a difference, which is what makes a CFont renew its
// handle. CreateFontHandle and ReadFontDescription map in opposite directions, so a change to one,
// such as a new quality code, needs its counterpart in the other. Angles that are not finite
// become 0, since a stored NaN would not equal itself and would make an unchanged description look
// changed.
float FiniteAngle(float angle) { return std::isfinite(angle) ? angle : 0.0f; }

} // namespace

CFontDescription::CFontDescription(const CFontDescription& other) : IFontDescription() { CopyValues(other); }

CFontDescription::CFontDescription(const IFontDescription& other) { Assign(other); }

// Sets the fields without notifying, so constructors can use it and Assign can notify once, after
// the last value is in place.
void CFontDescription::CopyValues(const IFontDescription& source) {
    m_angle = FiniteAngle(source.GetAngle());
    const char* name = source.GetName();
    m_name.SetText(nullptr, true);
    m_name.AppendChars(name, name != nullptr ? static_cast<int>(strnlen(name, kMaxFaceName)) : 0, true);
    m_height = source.GetHeight();
    m_italic = source.IsItalic();
    m_quality = source.GetQuality();
    m_strikeOut = source.IsStrikeOut();
    m_underline = source.IsUnderline();
    m_weight = source.GetWeight();
    m_width = source.GetWidth();
}

void CFontDescription::Assign(const CFontDescription* source) {
    if (source != nullptr)
        Assign(static_cast<const IFontDescription&>(*source));
}

void CFontDescription::Assign(const IFontDescription& source) {
    if (IsSameDescription(*this, source))
        return;
    CopyValues(source);
    m_changedEvent.Notify();
}

void CFontDescription::SetName(const char* name) {
    // The name is cut to 31 characters before the comparison, so setting the same 40-character
    // name twice notifies at most once.
    const int length = name != nullptr ? static_cast<int>(strnlen(name, kMaxFaceName)) : 0;
    if (m_name.GetLength() == length && std::memcmp(m_name.GetText(), name == nullptr ? "" : name, length) == 0)
        return;
    m_name.SetText(nullptr, true);
    m_name.AppendChars(name, length, true);
    m_changedEvent.Notify();
}

void CFontDescription::SetAngle(float angle) { SetValue(m_angle, FiniteAngle(angle)); }

void CFontDescription::ResetToDefaults() { Assign(CFontDescription()); }

bool IsSameDescription(const IFontDescription& a, const IFontDescription& b) {
    // A null name counts as empty, because strcmp must not be given null.
    const char* nameA = a.GetName() != nullptr ? a.GetName() : "";
    const char* nameB = b.GetName() != nullptr ? b.GetName() : "";
    return a.GetAngle() == b.GetAngle() && std::strcmp(nameA, nameB) == 0 && a.GetHeight() == b.GetHeight() &&
           a.GetWeight() == b.GetWeight() && a.GetQuality() == b.GetQuality() && a.GetWidth() == b.GetWidth() &&
           a.IsStrikeOut() == b.IsStrikeOut() && a.IsUnderline() == b.IsUnderline() && a.IsItalic() == b.IsItalic();
}

// GDI measures angles in tenths of a degree: 45 gives 450, and 12.34 gives 123.4 + 0.5, truncated
// to 123.
int AngleToEscapement(float angle) { return Core::TruncateToInt(FiniteAngle(angle) * 10.0f + 0.5f); }

HFONT CreateFontHandle(const IFontDescription& description) {
    LOGFONTA font{};
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    const char* name = description.GetName();
    if (name != nullptr)
        std::memcpy(font.lfFaceName, name, strnlen(name, kMaxFaceName));
    font.lfWidth = description.GetWidth();
    font.lfHeight = description.GetHeight();
    switch (description.GetQuality()) {
    case 1:
        font.lfQuality = ANTIALIASED_QUALITY;
        break;
    case 2:
        font.lfQuality = CLEARTYPE_QUALITY;
        break;
    case 3:
        font.lfQuality = NONANTIALIASED_QUALITY;
        break;
    default:
        font.lfQuality = DEFAULT_QUALITY;
        break;
    }
    font.lfWeight = description.GetWeight();
    font.lfItalic = description.IsItalic() ? 1 : 0;
    font.lfUnderline = description.IsUnderline() ? 1 : 0;
    font.lfStrikeOut = description.IsStrikeOut() ? 1 : 0;
    font.lfEscapement = AngleToEscapement(description.GetAngle());
    // In GDI's default compatible graphics mode, escapement and orientation must have the same
    // value.
    font.lfOrientation = font.lfEscapement;
    return CreateFontIndirectA(&font);
}

void ReadFontDescription(HFONT handle, IFontDescription& description) {
    LOGFONTA font{};
    // For a null or unreadable handle the description keeps the values it had.
    if (handle == nullptr || GetObject(handle, sizeof(font), &font) != sizeof(font))
        return;
    font.lfFaceName[kMaxFaceName] = '\0';
    // SetName can notify before the remaining values are set, so a listener may see a description
    // that is still partly the old one.
    description.SetName(font.lfFaceName);
    description.SetWidth(font.lfWidth);
    description.SetHeight(font.lfHeight);
    int quality = 0;
    if (font.lfQuality == NONANTIALIASED_QUALITY)
        quality = 3;
    else if (font.lfQuality == ANTIALIASED_QUALITY)
        quality = 1;
    else if (font.lfQuality == CLEARTYPE_QUALITY)
        quality = 2;
    description.SetQuality(quality);
    description.SetWeight(font.lfWeight);
    description.SetItalic(font.lfItalic == 1);
    description.SetUnderline(font.lfUnderline == 1);
    description.SetStrikeOut(font.lfStrikeOut == 1);
    description.SetAngle(static_cast<float>(font.lfEscapement * 0.1));
}

} // namespace Orvik::Graphics
