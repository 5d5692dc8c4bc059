// The observable description of a font (face name, width, height, quality, weight, italic,
// underline, strike-out, angle), and its mapping onto GDI fonts both ways.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Graphics/IFont.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

// Setters compare before they store and notify the changed event only on a change. Skins supply
// descriptions: a face name is cut to 31 characters and a non-finite angle is stored as 0 (NaN
// never equals itself, so it would notify at every call and no lookup would find it again).
class CFontDescription : public virtual IFontDescription {
public:
    CFontDescription() = default;
    // All nine values; the changed event is a fresh one without listeners.
    CFontDescription(const CFontDescription& other);
    explicit CFontDescription(const IFontDescription& other);
    CFontDescription& operator=(const CFontDescription&) = delete;

    // Nothing for null or an equal description; otherwise copies the nine values and notifies once.
    virtual void Assign(const CFontDescription* source);
    virtual void Assign(const IFontDescription& source);

    void SetName(const char* name) override;
    const char* GetName() const override { return m_name.GetText(); }
    void SetWidth(int width) override { SetValue(m_width, width); }
    int GetWidth() const override { return m_width; }
    void SetHeight(int height) override { SetValue(m_height, height); }
    int GetHeight() const override { return m_height; }
    void SetQuality(int quality) override { SetValue(m_quality, quality); }
    int GetQuality() const override { return m_quality; }
    void SetWeight(int weight) override { SetValue(m_weight, weight); }
    int GetWeight() const override { return m_weight; }
    void SetItalic(bool italic) override { SetValue(m_italic, italic); }
    bool IsItalic() const override { return m_italic; }
    void SetUnderline(bool underline) override { SetValue(m_underline, underline); }
    bool IsUnderline() const override { return m_underline; }
    void SetStrikeOut(bool strikeOut) override { SetValue(m_strikeOut, strikeOut); }
    bool IsStrikeOut() const override { return m_strikeOut; }
    void SetAngle(float angle) override;
    float GetAngle() const override { return m_angle; }

    void ResetToDefaults();
    Core::CEventProvider& GetChangedEvent() { return m_changedEvent; }

private:
    template <class T> void SetValue(T& field, T value) {
        if (field == value)
            return;
        field = value;
        m_changedEvent.Notify();
    }
    // Stores the nine values without notifying.
    void CopyValues(const IFontDescription& source);

    Core::CCharString m_name;
    int m_width = 0;
    int m_height = 0;
    int m_quality = 1;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    float m_angle = 0.0f;
    Core::CEventProvider m_changedEvent;
};

// True when all nine values are equal (the name byte by byte).
bool IsSameDescription(const IFontDescription& a, const IFontDescription& b);
// A GDI font made from the description; null when GDI fails.
HFONT CreateFontHandle(const IFontDescription& description);
// Fills the description from the font through its setters; nothing when the font cannot be read.
void ReadFontDescription(HFONT font, IFontDescription& description);
// The escapement and orientation of an angle in degrees: tenths of a degree, rounded half up and
// then truncated toward zero.
int AngleToEscapement(float angle);

} // namespace Orvik::Graphics
