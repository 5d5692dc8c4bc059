// The enumeration formatter.
#include "Orvik/DataModel/Objects/EnumToText.h"

#include "Orvik/Core/Value.h"
#include "Orvik/Math/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::DataModel::Objects {

namespace {
constexpr const char* kOutOfBounds = "Out Of Bounds";
// Every float below this in magnitude rounds to an int without leaving the int range.
constexpr float kIntRangeMagnitude = 2147483648.0f;
} // namespace

CEnumToText::CEnumToText(const char* enumValues, int firstValue) { SetEnumValues(enumValues, firstValue); }

void CEnumToText::SetEnumValues(const char* enumValues, int firstValue) {
    m_firstValue = firstValue;
    m_names.SetSize(0, true);
    if (enumValues == nullptr || *enumValues == '\0')
        return;
    // Sized once: growing by one name at a time copies the list over and over, which a list of
    // many thousand names from a skin turns into minutes. The names are found with plain scans
    // over the known length: a string search from each name would read the rest of the list every
    // time, which checked builds do.
    const char* const end = enumValues + std::strlen(enumValues);
    m_names.SetSize(static_cast<int>(std::count(enumValues, end, ';')) + 1, false);
    int index = 0;
    for (const char* part = enumValues;; ++index) {
        const char* const separator = std::find(part, end, ';');
        Core::CCharString& name = m_names.data[index];
        name.Clear(true);
        name.AppendChars(part, static_cast<int>(separator - part), true);
        if (separator == end)
            break;
        part = separator + 1;
    }
}

void CEnumToText::ValueToText(float value, char** outText) const {
    const char* text = kOutOfBounds;
    if (std::fabs(value) < kIntRangeMagnitude) { // false for NaN and infinities
        const long long index = static_cast<long long>(Math::FunctionsLibrary::Round(value)) - m_firstValue;
        if (index >= 0 && index < m_names.size)
            text = m_names.data[index].GetText();
    }
    *outText = Core::DuplicateText(text);
}

IParamValueToText* CEnumToText::Clone() const { return new CEnumToText(*this); }

} // namespace Orvik::DataModel::Objects
