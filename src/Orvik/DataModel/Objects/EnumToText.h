// The enumeration formatter: shows the name of the rounded value among a list of names given as
// one ';'-separated text, and "Out Of Bounds" outside the list.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

namespace Orvik::DataModel::Objects {

class CEnumToText : public IParamValueToText {
public:
    CEnumToText(const char* enumValues, int firstValue);
    CEnumToText(const CEnumToText& other) = default;
    CEnumToText& operator=(const CEnumToText&) = delete;

    // The names become the parts of enumValues between ';' separators, empty parts included
    // ("a;;b;" gives four); null or "" gives no names. `firstValue` shows the first name. Silent.
    void SetEnumValues(const char* enumValues, int firstValue);

    int GetNamesCount() const { return m_names.size; }
    const char* GetName(int index) const { return m_names.data[index].GetText(); }
    int GetFirstValue() const { return m_firstValue; }

    // The name of the value rounded half away from zero, less the first value; "Out Of Bounds"
    // outside the names and for NaN and infinities.
    void ValueToText(float value, char** outText) const override;
    IParamValueToText* Clone() const override;

private:
    Core::TDynamicVector<Core::CCharString> m_names;
    int m_firstValue = 0;
};

} // namespace Orvik::DataModel::Objects
