// The description-aware template formatter.
#include "Orvik/DataModel/Objects/ParamDataToText.h"

#include <memory>

namespace Orvik::DataModel::Objects {

// Expands the tokens that draw on a param description and passes the others to the base formatter.
// The default template relies on this, since its value text comes from the description's own
// formatter and its unit from the description.
CParamDataToText::CParamDataToText() : CParamValueToText("%.1f", "{text_value} {unit}") {}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : CParamValueToText(other) {}

IParamValueToText* CParamDataToText::Clone() const { return new CParamDataToText(*this); }

bool CParamDataToText::AppendToken(std::string_view token, float value, Core::CCharString& out) const {
    const auto appendText = [&out](const char* text) {
        // A null text adds nothing, yet its token still counts as handled.
        if (text != nullptr)
            out.Append(text, false);
    };
    if (token == "{unit}") {
        appendText(m_description.GetUnit());
    } else if (token == "{min}") {
        // Bounds and default use the inherited value formatting, not the description's formatter,
        // so they may look different from {text_value}.
        AppendFormattedValue(m_description.GetMin(), out);
    } else if (token == "{max}") {
        AppendFormattedValue(m_description.GetMax(), out);
    } else if (token == "{default}") {
        AppendFormattedValue(m_description.GetDefault(), out);
    } else if (token == "{comment}") {
        appendText(m_description.GetComment());
    } else if (token == "{name}") {
        appendText(m_description.GetName());
    } else if (token == "{text_value}") {
        char* text = nullptr;
        m_description.GetValueToText().ValueToText(value, &text);
        // The returned text is an array the caller must free; owning it here releases it even if
        // the append throws.
        const std::unique_ptr<char[]> owned(text);
        appendText(text);
    } else {
        return CParamValueToText::AppendToken(token, value, out);
    }
    return true;
}

} // namespace Orvik::DataModel::Objects
