// The enumeration builder string.
#include "Orvik/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Math/FunctionsLibrary.h"

namespace Orvik::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* description)
    : m_description(description), m_enumFormatter(nullptr, 0) {}

void CParamTextEnumValueBuilderString::StoreValue(const char* text) {
    CCaptureString::StoreValue(text);
    if (m_description == nullptr)
        return;
    // The formatter rounds values half away from zero, so the minimum is rounded the same way:
    // the minimum itself then shows the first name.
    const int firstValue = Core::TruncateToInt(Math::FunctionsLibrary::Round(m_description->GetMin()));
    m_enumFormatter.SetEnumValues(GetValue(), firstValue);
    m_description->SetValueToText(m_enumFormatter.Clone(), true);
}

} // namespace Orvik::DataModel::Objects
