// The descriptions of a stereo pair of mono filters: each chosen description of the mono filter
// shown twice, once with " (L)" and once with " (R)" after its name, the others once.
#pragma once

#include "Orvik/Audio/DSP/StereoParamsSplit.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

namespace Orvik::Audio::DSP {

// The name suffixes of the two channels; each begins with a blank.
inline constexpr const char* kLeftSuffix = " (L)";
inline constexpr const char* kRightSuffix = " (R)";

// D is a description class (CParamInfo, CStringInfo, CCurveInfo, CSurfaceInfo) and I its
// read-only interface. The items are copies made when the collection is built: later changes of
// the source descriptions do not reach them. With the range [first, last] of source items that
// are doubled, the items are the source items before the range, the range with " (L)", the range
// with " (R)", then the source items after it; last -1 stands for the source's last item.
template <class D, class I> class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<D, I> {
    using Base = CoreUtilities::TDynamicCollection<D, I>;

public:
    explicit TMonoToStereoInfo(const Containers::IConstVector<I>& source, int first = 0, int last = -1)
        : m_first(first), m_last(last) {
        const int count = source.GetCount();
        const CStereoParamsRange range = ResolveStereoParamsRange(count, first, last);
        const int width = range.GetWidth();
        auto& items = this->GetItems();
        items.SetSize(count + width, false);
        int item = 0;
        for (int i = 0; i < range.first; ++i)
            items.data[item++].CopyFrom(*source.GetAt(i));
        for (const char* suffix : {kLeftSuffix, kRightSuffix})
            for (int i = range.first; i <= range.last; ++i)
                CopySuffixed(*source.GetAt(i), suffix, items.data[item++]);
        for (int i = range.last + 1; i < count; ++i)
            items.data[item++].CopyFrom(*source.GetAt(i));
    }

    // Copies the items and the range.
    TMonoToStereoInfo(const TMonoToStereoInfo& other) = default;
    TMonoToStereoInfo& operator=(const TMonoToStereoInfo&) = delete;

    // The range as given: last may be -1, the source's last item.
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }

private:
    // The item takes everything from the source description but its name, which gets the suffix;
    // it is filled in one CopyFrom, so it announces the change once.
    static void CopySuffixed(const I& source, const char* suffix, D& item) {
        D suffixed(source);
        Core::CCharString name(source.GetName());
        name.Append(suffix, false);
        suffixed.SetName(name.GetText());
        item.CopyFrom(suffixed);
    }

    int m_first;
    int m_last;
};

} // namespace Orvik::Audio::DSP
