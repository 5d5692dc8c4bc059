// The reader of the text-format attributes.
#include "Orvik/SkinEngine/ModelValueFormat.h"

#include "Orvik/SkinEngine/AttributeValues.h"

#include <cstring>

namespace Orvik::SkinEngine {

bool IsValueFormatText(const char* text) {
    if (text == nullptr || text[0] == '\0')
        return false;
    // strspn gives the length of the leading run of allowed characters, which equals the whole
    // length only when no other character occurs: ".2" gives 2 and 2, "5d" gives 1 and 2 and is
    // refused. Letters, "%" and "*" therefore never reach the format built below.
    return std::strspn(text, ".+- 0123456789") == std::strlen(text);
}

bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& target,
                               const Containers::IConstNamedAttributes& attributes, const char* messagePrefix,
                               Core::IMessageLog* log) {
    if (const char* format = attributes.GetAttribute("value_format"); format != nullptr) {
        if (IsValueFormatText(format)) {
            // A "value_format" of ".2" becomes "%.2f".
            Core::CCharString conversion("%");
            conversion.Append(format, false);
            conversion.Append("f", false);
            target.SetValueFormat(conversion.GetText());
        } else if (log != nullptr) {
            Core::CCharString text(messagePrefix);
            text.Append(", '", false);
            text.Append(format, false);
            text.Append("' : Invalid value format. Using default.", false);
            log->LogMessage(Core::IMessageLog::kWarning, text.GetText(), 0);
        }
    }
    if (const char* content = attributes.GetAttribute("content"); content != nullptr)
        target.SetContent(content);
    // Unlike the format and the content, these two are set on every call, so a target that is read
    // into again loses its earlier suffix and digits settings when the attributes are absent.
    target.SetValueSuffix(IsAttributeEqual(attributes, "value_suffix", "true"));
    target.SetSignificantDigits(GetIntAttribute(attributes, "significant_digits", -1));
    return true;
}

} // namespace Orvik::SkinEngine
