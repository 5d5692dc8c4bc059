// The multiple string link.
#include "Orvik/DataModel/Objects/MultipleCaptureStringLink.h"

namespace Orvik::DataModel::Objects {

// Joins the source texts anew on every run, whichever source changed, and keeps only the separator
// between runs. A new separator therefore needs a full run to reach the destinations.
void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
    if (m_separator.EqualsText(separator))
        return;
    m_separator.SetText(separator, true);
    if (IsEnabled() && !IsModifyOnly())
        RunUpdate(nullptr);
}

void CMultipleCaptureStringLink::Update(const IConstCaptureString* /*changedSource*/) {
    Core::CCharString text;
    const int sourcesCount = GetSourcesCount();
    for (int index = 0; index < sourcesCount; ++index) {
        text.Append(GetSource(index)->GetValue(), false);
        // No separator follows the last text: "a", "" and "b" joined with "-" give "a--b".
        if (index + 1 < sourcesCount)
            text.AppendString(m_separator);
    }
    for (int index = 0; index < GetDestinationsCount(); ++index)
        GetDestination(index)->SetValue(text.GetText());
}

} // namespace Orvik::DataModel::Objects
