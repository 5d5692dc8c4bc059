// The text-format attributes of a param shown as text ("value_format", "content", "value_suffix",
// "significant_digits"), read into a value-to-text converter by the model reader's param-to-string
// links and by the skin's text widgets.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

namespace Orvik::SkinEngine {

// A "value_format" is a printf conversion without its "%" and "f": flags, width and precision
// only, so every character must be one of ".+- 0123456789"; the empty text is none.
bool IsValueFormatText(const char* text);

// Applies the four attributes that are present. An invalid "value_format" is logged as the warning
// `messagePrefix` + ", 'TEXT' : Invalid value format. Using default." and the target keeps its
// format. "value_suffix" is on only for exactly "true"; "significant_digits" without a readable
// number is -1 (off). The target announces only real changes. Always true.
bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& target,
                               const Containers::IConstNamedAttributes& attributes, const char* messagePrefix,
                               Core::IMessageLog* log);

} // namespace Orvik::SkinEngine
