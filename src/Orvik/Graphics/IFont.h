// The nine values that describe a font, and a font that adds its GDI handle.
#pragma once

#include "Platform/Win32.h"

namespace Orvik::Graphics {

class IFontDescription {
public:
    // A null name counts as the empty text.
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() const = 0;
    // 0 default, 1 anti-aliased, 2 ClearType, 3 not anti-aliased.
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual bool IsStrikeOut() const = 0;
    // Degrees, counter-clockwise.
    virtual void SetAngle(float angle) = 0;
    virtual float GetAngle() const = 0;
    virtual ~IFontDescription() = default;
};

class IFont : public virtual IFontDescription {
public:
    // A new font of the same class and description, owned by the caller.
    virtual IFont* CreateCopy() const = 0;
    virtual HFONT GetHandle() = 0;
    virtual HFONT GetHandle() const = 0;
};

} // namespace Orvik::Graphics
