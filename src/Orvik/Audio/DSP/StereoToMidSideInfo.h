// The descriptions of a stereo filter as a mid/side filter shows them: copies whose channel marks
// "(L)" and "(R)" are replaced by a mid text and a side text.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

namespace Orvik::Audio::DSP {

// The channel marks that the stereo adapters put after a blank at the end of a name.
inline constexpr const char* kLeftMark = "(L)";
inline constexpr const char* kRightMark = "(R)";

// Replaces the first "(L)" of `name` with `midText`, or, without one, the first "(R)" with
// `sideText`: one replacement at most, "(L)" first. Other names stay as they are.
void RenameStereoToMidSide(Core::CCharString& name, const char* midText, const char* sideText);

// D is a description class (CParamInfo, CStringInfo, CCurveInfo, CSurfaceInfo) and I its
// read-only interface. The items are copies of the source's, made when the collection is built.
template <class D, class I> class TStereoToMidSideInfo : public CoreUtilities::TDynamicCollection<D, I> {
public:
    // Texts copied; null counts as the empty text. Every item is renamed through SetName, also
    // when its name did not change, so each announces its new name.
    TStereoToMidSideInfo(const Containers::IConstVector<I>& source, const char* midText, const char* sideText)
        : m_midText(midText), m_sideText(sideText) {
        this->CopyFrom(source);
        auto& items = this->GetItems();
        for (int i = 0; i < items.size; ++i) {
            Core::CCharString name(items.data[i].GetName());
            RenameStereoToMidSide(name, m_midText.GetText(), m_sideText.GetText());
            items.data[i].SetName(name.GetText());
        }
    }

    TStereoToMidSideInfo(const TStereoToMidSideInfo&) = default;
    TStereoToMidSideInfo& operator=(const TStereoToMidSideInfo&) = delete;

    const char* GetMidText() const { return m_midText.GetText(); }
    const char* GetSideText() const { return m_sideText.GetText(); }

private:
    Core::CCharString m_midText;
    Core::CCharString m_sideText;
};

} // namespace Orvik::Audio::DSP
