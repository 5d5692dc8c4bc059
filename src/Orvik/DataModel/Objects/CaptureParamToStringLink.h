// The param-to-string link: a param's value written as text into a string, through a template
// formatter that knows the source param's description (its unit, range and own value texts).
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectLink.h"
#include "Orvik/DataModel/Objects/ParamDataToText.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

namespace Orvik::DataModel::Objects {

class CCaptureParamToStringLink : public TBaseCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                                TICaptureObject<const char*, IConstStringInfo>> {
public:
    // No source, no destination, disabled; the formatter shows "{text_value} {unit}" with "%.1f".
    CCaptureParamToStringLink();
    ~CCaptureParamToStringLink() override;

    // For configuration ("value_format", "content", "value_suffix", "significant_digits"): a
    // change of a setting rewrites the destination at once unless modify-only.
    CParamDataToText& GetFormatter() { return m_formatter; }

protected:
    // The formatter's text of the source value into the destination ("" when there is none).
    void Transfer() override;
    // The formatter takes the source's description (a blank one without a source), then its
    // changed event fires, so the destination is rewritten unless modify-only.
    void OnSourceConnected() override;

private:
    void OnFormatterChanged();

    CParamDataToText m_formatter;
    Core::TCommand<CCaptureParamToStringLink> m_formatterListener{this, &CCaptureParamToStringLink::OnFormatterChanged};
};

} // namespace Orvik::DataModel::Objects
