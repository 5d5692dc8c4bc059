// The multiple string link: the texts of several source strings joined with a separator and
// written to several destination strings.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/MultipleCaptureObjectLink.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

namespace Orvik::DataModel::Objects {

class CMultipleCaptureStringLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                        TICaptureObject<const char*, IConstStringInfo>> {
public:
    using IConstCaptureString = TIConstCaptureObject<const char*, IConstStringInfo>;

    // An empty separator.
    CMultipleCaptureStringLink() = default;

    // Null counts as empty. A different separator is stored and, when enabled and not
    // modify-only, every destination is written again.
    void SetSeparator(const char* separator);
    const char* GetSeparator() const { return m_separator.GetText(); }

protected:
    // Joins the sources' texts in list order, the separator between each two (also around empty
    // texts), and writes the result to every destination, a changed source among them too.
    void Update(const IConstCaptureString* changedSource) override;

private:
    Core::CCharString m_separator;
};

} // namespace Orvik::DataModel::Objects
