// Value to text: the formatter interface every param description owns, and the template formatter
// that expands "{value}" in a content text with a printf value format, an optional SI prefix
// letter and optional rounding to significant digits, always in the classic locale.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"

#include <string_view>

namespace Orvik::DataModel::Objects {

class IParamValueToText {
public:
    // Stores in outText a new NUL-terminated text (array new) that the caller deletes with delete[].
    virtual void ValueToText(float value, char** outText) const = 0;
    // A new heap copy owned by the caller.
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

// Rounds x to `digits` significant digits (at least 1; more than 9 act as 9) in double precision.
// Zero, NaN and infinities come back unchanged; a negative x rounds as its magnitude does.
float RoundToSignificantDigits(float x, int digits);

// Whether a value format may be handed to printf with one double: literal text ("%%" allowed)
// around at most one conversion %[flags][width][.precision]C with flags from "-+ #0", a width and
// a precision of at most three decimal digits each, and C one of f F e E g G a A. Anything else
// could read an argument that is not passed (%s, %n, '*', two conversions ...) or keep printf
// busy for a long time (a ten-digit width), so the formatters print "%.2f" instead.
bool IsSafeValueFormat(const char* format);

class CParamValueToText : public IParamValueToText {
public:
    // Both texts copied; null gives the empty text.
    CParamValueToText(const char* valueFormat, const char* content);
    // Copies the four settings; the copy has its own event, without listeners.
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;

    // Each setter raises the changed event only when the setting really changes; a null text
    // counts as the empty text.
    void SetValueFormat(const char* valueFormat);
    void SetContent(const char* content);
    void SetValueSuffix(bool valueSuffix);
    void SetSignificantDigits(int significantDigits);

    const char* GetValueFormat() const { return m_valueFormat.GetText(); }
    const char* GetContent() const { return m_content.GetText(); }
    bool GetValueSuffix() const { return m_valueSuffix; }
    int GetSignificantDigits() const { return m_significantDigits; }
    Core::IEventProvider& GetChangedEvent() { return m_changedEvent; }
    // Raises the changed event for an owner that changed something else the text depends on
    // (the description of a CParamDataToText).
    void NotifyChanged() { m_changedEvent.Notify(); }

    void ValueToText(float value, char** outText) const override;
    IParamValueToText* Clone() const override;

protected:
    // Appends the replacement text of a recognised token (braces included in `token`) and
    // returns true; an unrecognised token returns false and is copied as written.
    virtual bool AppendToken(std::string_view token, float value, Core::CCharString& out) const;

    // The number with the value format, the SI letter and the significant digits of this formatter.
    void AppendFormattedValue(float value, Core::CCharString& out) const;

    // Expands the content for `value` into a new array-new text.
    char* ExpandContent(float value) const;

private:
    Core::CCharString m_content;
    Core::CCharString m_valueFormat;
    bool m_valueSuffix = false;
    Core::CEventProvider m_changedEvent;
    int m_significantDigits = -1; // below 1: off
};

} // namespace Orvik::DataModel::Objects
